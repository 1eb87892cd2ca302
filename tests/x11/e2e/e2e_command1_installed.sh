#!/usr/bin/env bash
# Command1 in an installed program: an ordinary user cannot write the program folder, so
# the guide tool saves grid1440.bmp beside currwall.bmp in the documents folder and a
# message names the file; the program goes on running. Without its reference picture the
# guide tool's error is shown at each click, and the program goes on running.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
picture grid1440.jpg 1440x900
as_ordinary_user
run_program '2012-06-01 09:00:00'  # no refresh to wait for
wait_for 10 "the main window" main_window_viewable
button=$(xdotool search --name '^Command1$' | head -1)
[ -n "$button" ] || fail "no Command1 button"
xdotool mousemove --window "$button" 40 8 click 1

wait_for 10 "the message" message_viewable
[ -s "$docs/grid1440.bmp" ] || fail "grid1440.bmp is not in the documents folder"
[ ! -e "$prog/grid1440.bmp" ] || fail "grid1440.bmp was written beside the program"
grep -F "$docs/grid1440.bmp" "$e2e_tmp/program.err" | grep -q 'cannot be written' ||
  fail "no message names the file: $(cat "$e2e_tmp/program.err")"
[ "$(stat -c %U "$docs/grid1440.bmp")" = nobody ] || fail "grid1440.bmp is not the user's"

guide_expected "$e2e_tmp/expected.png"
same_pixels "$e2e_tmp/expected.png" "$docs/grid1440.bmp" || fail "grid1440.bmp is not the guide picture with the grid"

xdotool key Return
has_no_message() { ! message_viewable; }
wait_for 10 "the message to go" has_no_message
kill -0 "$program_pid" || fail "the program ended after the guide tool"

rm "$prog/grid1440.jpg"
for click in 1 2; do
  xdotool mousemove --window "$button" 40 8 click 1
  wait_for 10 "the error message of click $click" message_viewable
  errors=$(grep -cF "$prog/grid1440.jpg" "$e2e_tmp/program.err" || true)
  [ "$errors" = "$click" ] || fail "standard error names grid1440.jpg $errors times after click $click"
  xdotool key Return
  wait_for 10 "the message to go" has_no_message
  kill -0 "$program_pid" || fail "the program ended after the guide tool's error"
done
echo "PASS"
