#!/usr/bin/env bash
# A date outside 2011: nothing is written, the wallpaper is left alone, the window
# appears at once, one line on standard error names the year the build draws; closing it
# ends the program with status 0.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 3
run_program '2012-03-01 09:00:00'
started=$SECONDS
wait_for 10 "the main window" main_window_viewable
hold_for 1.7  # the span is the check: two ticks of the timer, which must not refresh either
[ ! -e "$docs/currwall.bmp" ] || fail "currwall.bmp was written"
[ ! -e "$store" ] || fail "the settings store was written"
[ -z "$(root_pixmap _XROOTPMAP_ID)" ] || fail "the root window got a wallpaper"
expected_line="Calendar Tevorin: this build draws the calendar of 2011 only; on dates of 2012 the wallpaper is left as it is"
[ "$(cat "$e2e_tmp/program.err")" = "$expected_line" ] ||
  fail "standard error is not the one line naming the year covered: $(cat "$e2e_tmp/program.err")"
"$X11_PROBE" close "$(main_window)"
wait_program
[ "$status" = 0 ] || fail "closing the window ended the program with status $status"
echo "PASS after $((SECONDS - started))s"
