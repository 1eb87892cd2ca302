#!/usr/bin/env bash
# A change that falls due during a refresh's wait, whose refresh then fails: the
# resolution changes during the first refresh's wait and the new layout's picture is
# missing. One refresh runs at a time: the first installs its own file once its wait is
# over, and only then the kept refresh runs and fails, with its message. The program goes
# on running behind the message.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 1
run_program '2011-01-31 10:00:00'
wait_for 10 "currwall.bmp" test -f "$docs/currwall.bmp"
xrandr -s 1024x768  # layout 2, whose folder is missing
wait_for 10 "the first refresh's wallpaper" wallpaper_recorded
[ -n "$(root_pixmap _XROOTPMAP_ID)" ] || fail "no wallpaper on the root window"
expected_picture "$prog/5/1.jpg" "$e2e_tmp/expected.png" 1070 227 1107 252  # 31 January: row 6, Monday
same_pixels "$e2e_tmp/expected.png" "$docs/currwall.bmp" || fail "currwall.bmp is not the first refresh's picture"
wait_for 10 "the error message" message_viewable
grep -qF "$prog/2/1.jpg" "$e2e_tmp/program.err" || fail "standard error does not name the picture"
same_pixels "$e2e_tmp/expected.png" "$docs/currwall.bmp" || fail "the failed refresh changed currwall.bmp"
wait_for 10 "the main window" main_window_viewable

xdotool key Return  # the message holds the keyboard focus
message_closed() { ! message_viewable; }
wait_for 10 "the message to close" message_closed
kill -0 "$program_pid" || fail "the program ended after the error"
echo "PASS"
