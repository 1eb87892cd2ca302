#!/usr/bin/env bash
# An error in a refresh that runs inside another refresh's wait, before the window was
# ever shown: the resolution changes during the first refresh's wait and the new
# layout's picture is missing. The message appears and holds everything up: neither
# refresh installs anything while it is shown. Once it is dismissed the waiting refresh
# installs its own file, and the program goes on running.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 1
run_program '2011-01-31 10:00:00'
wait_for 10 "currwall.bmp" test -f "$docs/currwall.bmp"
saved=$(date +%s%N)  # the first refresh starts its 3 s wait as it saves currwall.bmp
xrandr -s 1024x768  # layout 2, whose folder is missing
wait_for 10 "the error message" message_viewable
grep -qF "$prog/2/1.jpg" "$e2e_tmp/program.err" || fail "standard error does not name the picture"
# Past the end of the first refresh's wait, with 0.2 s to spare: it waits for the message.
first_wait_over() { [ $(($(date +%s%N) - saved)) -ge 3200000000 ]; }
wait_for 10 "the end of the first refresh's wait" first_wait_over
[ -z "$(root_pixmap _XROOTPMAP_ID)" ] || fail "a wallpaper was installed behind the message"
wallpaper_recorded && fail "the store records a wallpaper behind the message"
kill -0 "$program_pid" || fail "the program ended before the message was dismissed"
if main_window_viewable; then fail "the main window was shown"; fi

xdotool key Return  # the message holds the keyboard focus
wait_for 10 "the waiting refresh's wallpaper" wallpaper_recorded
[ -n "$(root_pixmap _XROOTPMAP_ID)" ] || fail "no wallpaper on the root window"
expected_picture "$prog/5/1.jpg" "$e2e_tmp/expected.png" 1070 227 1107 252  # 31 January: row 6, Monday
same_pixels "$e2e_tmp/expected.png" "$docs/currwall.bmp" || fail "currwall.bmp is not the first refresh's picture"
wait_for 10 "the main window" main_window_viewable
kill -0 "$program_pid" || fail "the program ended after the error"
echo "PASS"
