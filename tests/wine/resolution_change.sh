#!/usr/bin/env bash
# A change of the screen's resolution runs a refresh at the tick it brings: on 1 May 2011 the
# wallpaper is made for 1440 x 900 (layout 5), and once the screen is 1280 x 1024 it is
# remade from layout 4's picture with its box for row 1, Sunday. Setting the same size
# again changes nothing.
# Use: resolution_change.sh PROGRAM.exe PICTURES_DIR WORKDIR
source "$(dirname "$0")/session.sh"
session_start "$3" "$1" "$2" 1440x900 xvnc

log "starting the program on 1 May 2011 at 1440 x 900"
session_spawn sh -c "env LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 FAKETIME='@2011-05-01 10:00:00' wine '$program_win'; echo \$? >'$session_dir/status'"
wallpaper=$documents/currwall.bmp
wait_for 60 "the main window" window_viewable '^Calendar Tevorin$'
expect_marked_picture "$wallpaper" "$program_dir/5/5.jpg" 1370 70 1407 95

# The first refresh has installed its file (the window is shown only then). Its name is
# taken from the registry, so that the next installation shows as its return.
wine reg delete 'HKCU\Control Panel\Desktop' /v Wallpaper /f >/dev/null 2>&1 ||
  fail "cannot remove the wallpaper from the registry"
wallpaper_installed() {
  wine reg query 'HKCU\Control Panel\Desktop' /v Wallpaper 2>/dev/null | grep -q 'currwall\.bmp'
}

log "changing the resolution to 1280 x 1024"
xrandr -s 1280x1024
# Windows tells the program of the change (WM_DISPLAYCHANGE) and it ticks at once. Wine on
# this X server does not hear of a size set from outside, so there it is Timer1's quiet
# tick, at most a minute later, that sees the new size; the refresh then saves the file
# and installs it after its 3 s wait.
wait_for 90 "the wallpaper for 1280 x 1024" sh -c \
  "[ \"\$(identify -format '%w %h' '$wallpaper' 2>/dev/null)\" = '1280 1024' ]"
expect_marked_picture "$wallpaper" "$program_dir/4/5.jpg" 1193 82 1226 105
# Installing is the refresh's last step: once the registry names the file again, the
# refresh is over.
wait_for 30 "the wallpaper for 1280 x 1024 to be installed" wallpaper_installed

log "setting 1280 x 1024 again"
touch "$session_dir/same-size"
xrandr -s 1280x1024
# A span in which nothing may happen: the ticks during it see the size already recorded
# and must not refresh. A refresh that does not come has no event to wait for.
hold_for 3
[ ! "$wallpaper" -nt "$session_dir/same-size" ] || fail "the same resolution ran a refresh"

log "closing the program"
wine taskkill /im calendar-tevorin.exe >/dev/null 2>&1
wait_for 30 "the program to end" test -s "$session_dir/status"
[ "$(cat "$session_dir/status")" = 0 ] || fail "the program ended with status $(cat "$session_dir/status")"
