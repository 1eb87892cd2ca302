#!/usr/bin/env bash
# On a date outside 2011 the program records date and screen size and goes no further: it
# writes no file and leaves the registry as it was, also over the ticks that follow. On a
# screen larger than the window, its client area (an X window of its own when the program
# runs straight on the X server) has its full size.
# Use: year_gate.sh PROGRAM.exe PICTURES_DIR WORKDIR
source "$(dirname "$0")/session.sh"
session_start "$3" "$1" "$2" 1920x1080

desktop_values >"$session_dir/registry-before.txt"
log "starting the program on 1 May 2012"
session_spawn sh -c "env LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 FAKETIME='@2012-05-01 10:00:00' wine '$program_win'; echo \$? >'$session_dir/status'"
wait_for 60 "the main window" window_viewable '^Calendar Tevorin$'
[[ $window_geometry == 1520x732+* ]] || fail "the client area is $window_geometry, not 1520x732"
# A span in which nothing may happen: a few ticks of Timer1, none of which may write a
# file or the registry. What must not come has no event to wait for.
hold_for 3

log "closing the program"
wine taskkill /im calendar-tevorin.exe >/dev/null 2>&1
wait_for 30 "the program to end" test -s "$session_dir/status"
[ "$(cat "$session_dir/status")" = 0 ] || fail "the program ended with status $(cat "$session_dir/status")"

[ ! -e "$documents/currwall.bmp" ] || fail "currwall.bmp was written"
leftovers=$(find "$documents" "$program_dir" -newer "$session_dir/registry-before.txt" -type f)
[ -z "$leftovers" ] || fail "files were written: $leftovers"
desktop_values >"$session_dir/registry-after.txt"
diff -u "$session_dir/registry-before.txt" "$session_dir/registry-after.txt" ||
  fail "the desktop settings in the registry changed"
