#!/usr/bin/env bash
# A save that takes longer than the retry's minute, as on a slow network folder: the
# first rename the program makes (currwall.bmp's) is held for 61 s. The ticks in the wait
# that follows find the refresh more than a minute old, and must not take it for a failed
# one: one refresh runs at a time, currwall.bmp is saved once, the wallpaper installed
# once, and the program goes on running.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 5
trace=$e2e_tmp/renames.log
# Only the program gets the faked clock: strace times the held rename with its own. The
# sanitizers' leak check cannot run under a tracer, and would end a traced program with a
# failure of its own.
setsid strace -f -qq -o "$trace" -e trace=rename,renameat,renameat2 \
  -e inject=rename,renameat,renameat2:delay_exit=61000000:when=1 \
  -E "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  -E NO_FAKE_STAT=1 -E LD_PRELOAD="/usr/\$LIB/faketime/libfaketime.so.1" \
  -E FAKETIME='@2011-05-02 12:00:00' \
  "$prog/calendar-tevorin" >"$e2e_tmp/program.out" 2>"$e2e_tmp/program.err" &
program_pid=$!
wait_for 100 "the wallpaper after the slow save" wallpaper_recorded
# Ticks come every 0.8 s; a refresh begun by one of them would save within this span.
hold_for 5
renames_of() { grep -c "rename.*$1\"" "$trace" || true; }
[ "$(renames_of currwall.bmp)" = 1 ] || fail "currwall.bmp was saved $(renames_of currwall.bmp) times: $(cat "$trace")"
[ "$(renames_of user.reg)" = 1 ] || fail "the wallpaper was recorded $(renames_of user.reg) times: $(cat "$trace")"
[ -n "$(root_pixmap _XROOTPMAP_ID)" ] || fail "no wallpaper on the root window"
kill -0 "$program_pid" || fail "the program ended"
[ -z "$(message)" ] || fail "a message was shown"

"$X11_PROBE" close "$(main_window)"
wait_program
[ "$status" = 0 ] || fail "the program ended with status $status"
echo "PASS"
