#!/usr/bin/env bash
# The program built for 2027, on a 1440 x 900 screen. On 1 March 2011 it only shows its
# window: its calendar is 2027's. On 1 March 2027, a Monday in the first week row, it saves
# its own March picture with the box of layout 5, row 1, Monday ((1070, 70) - (1107, 95)
# in the marker table) and installs it.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 3

run_program '2011-03-01 09:00:00'
wait_for 10 "the main window" main_window_viewable
hold_for 1.7  # the span is the check: two ticks of the timer, which must not refresh either
[ ! -e "$docs/currwall.bmp" ] || fail "the 2027 build wrote currwall.bmp on 1 March 2011"
[ ! -e "$store" ] || fail "the 2027 build wrote the settings store on 1 March 2011"
[ -z "$(root_pixmap _XROOTPMAP_ID)" ] || fail "the 2027 build set a wallpaper on 1 March 2011"
"$X11_PROBE" close "$(main_window)"
wait_program
[ "$status" = 0 ] || fail "closing the window ended the program with status $status"

run_program '2027-03-01 12:00:00'
wait_for 10 "currwall.bmp" test -f "$docs/currwall.bmp"
wait_for 10 "the wallpaper to be recorded in the store" wallpaper_recorded
wait_for 10 "the main window" main_window_viewable
expected_picture "$prog/5/3.jpg" "$e2e_tmp/expected.png" 1070 70 1107 95
same_pixels "$e2e_tmp/expected.png" "$docs/currwall.bmp" ||
  fail "currwall.bmp is not March 2027's picture with the box of 1 March"
[ -n "$(root_pixmap _XROOTPMAP_ID)" ] || fail "no wallpaper on the root window"
"$X11_PROBE" close "$(main_window)"
wait_program
[ "$status" = 0 ] || fail "closing the window ended the program with status $status"
echo "PASS"
