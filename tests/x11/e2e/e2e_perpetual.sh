#!/usr/bin/env bash
# The perpetual program on dates of three years, each at another layout: on each, the
# month's card stamped for that year becomes currwall.bmp with today's box, from the
# marker table, and is installed. On a date of 2100 it only shows its window and says on
# standard error which years it draws.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
for rel in 2/2.jpg 2/sheet.jpg 4/12.jpg 4/sheet.jpg 5/12.jpg 5/sheet.jpg 5/1.jpg; do
  picture "$rel"
done

# run_day 'DATE TIME' WxH LAYOUT YEAR MONTH X1 Y1 X2 Y2: the program on that date and screen
# size marks the cell X1,Y1 - X2,Y2 on the month's card of that year.
run_day() {
  local when=$1 size=$2 layout=$3 year=$4 month=$5
  shift 5
  xrandr -s "$size"
  rm -f "$docs/currwall.bmp" "$store"
  run_program "$when"
  wait_for 10 "currwall.bmp on $when" test -f "$docs/currwall.bmp"
  wait_for 10 "the wallpaper to be recorded in the store" wallpaper_recorded
  wait_for 10 "the main window" main_window_viewable
  "$STAMPED_PICTURE" "$prog" "$layout" "$year" "$month" "$e2e_tmp/stamped.bmp" ||
    fail "cannot compose the stamped card of $year-$month"
  expected_picture "$e2e_tmp/stamped.bmp" "$e2e_tmp/expected.png" "$@"
  same_pixels "$e2e_tmp/expected.png" "$docs/currwall.bmp" ||
    fail "currwall.bmp on $when is not the card of $year-$month stamped with today's box"
  [ ! -s "$e2e_tmp/program.err" ] || fail "the program wrote on standard error: $(cat "$e2e_tmp/program.err")"
  "$X11_PROBE" close "$(main_window)"
  wait_program
  [ "$status" = 0 ] || fail "closing the window ended the program with status $status"
}

# Saturday 19 December 2026: row 3, Saturday of layout 4.
run_day '2026-12-19 10:00:00' 1280x1024 4 2026 12 1145 140 1180 163
# Tuesday 29 February 2028: row 5, Tuesday of layout 2.
run_day '2028-02-29 10:00:00' 1024x768 2 2028 2 767 154 797 172
# Thursday 31 December 2099, the last day covered: row 5, Thursday of layout 5.
run_day '2099-12-31 10:00:00' 1440x900 5 2099 12 1220 195 1257 220

rm -f "$docs/currwall.bmp" "$store"
run_program '2100-01-01 10:00:00'
wait_for 10 "the main window" main_window_viewable
hold_for 1.7  # the span is the check: two ticks of the timer, which must not refresh either, nor say it again
[ ! -e "$docs/currwall.bmp" ] || fail "currwall.bmp was written on 1 January 2100"
[ ! -e "$store" ] || fail "the settings store was written on 1 January 2100"
expected_line="Calendar Tevorin: this build draws the calendars of 1901 to 2099; on dates of 2100 the wallpaper is left as it is"
[ "$(cat "$e2e_tmp/program.err")" = "$expected_line" ] ||
  fail "standard error is not the one line naming the years covered: $(cat "$e2e_tmp/program.err")"
"$X11_PROBE" close "$(main_window)"
wait_program
[ "$status" = 0 ] || fail "closing the window ended the program with status $status"
echo "PASS"
