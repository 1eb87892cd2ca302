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

draw=()
for y in 70 95 101 126 132 157 163 188 195 220 227 252; do
  draw+=(-draw "rectangle 0,$y 1440,$((y + 1))")
done
for x in 1070 1107 1120 1157 1170 1207 1220 1257 1270 1307 1320 1357 1370 1407; do
  draw+=(-draw "rectangle $x,0 $((x + 1)),900")
done
djpeg -bmp "$prog/grid1440.jpg" >"$e2e_tmp/decoded.bmp"
convert "$e2e_tmp/decoded.bmp" +antialias -fill '#FF0000' -stroke none "${draw[@]}" "$e2e_tmp/expected.png"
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
