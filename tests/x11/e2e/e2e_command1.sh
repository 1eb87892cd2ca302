#!/usr/bin/env bash
# Command1 runs the guide tool: grid1440.bmp beside the program, the guide picture with
# the widescreen grid's lines. By mouse (released inside), then by keyboard.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
picture grid1440.jpg 1440x900
# start_with_button: the program, with no refresh to wait for, and its button in $button.
start_with_button() {
  run_program '2012-06-01 09:00:00'
  wait_for 10 "the main window" main_window_viewable
  button=$(xdotool search --name '^Command1$' | head -1)
  [ -n "$button" ] || fail "no Command1 button"
}
start_with_button

# Pressing and leaving the button before the release does not click it. The close comes
# after the release, and the program handles its events in order, running a click's
# guide tool before the next: had the release clicked, grid1440.bmp is there once the
# program has ended.
xdotool mousemove --window "$button" 40 8 mousedown 1 mousemove --window "$button" 200 8 mouseup 1
"$X11_PROBE" close "$(main_window)"
wait_program
[ "$status" = 0 ] || fail "closing the window ended the program with status $status"
[ ! -e "$prog/grid1440.bmp" ] || fail "a release outside the button clicked it"

start_with_button
xdotool mousemove --window "$button" 40 8 click 1
wait_for 10 "grid1440.bmp" test -s "$prog/grid1440.bmp"

guide_expected "$e2e_tmp/expected.png"
same_pixels "$e2e_tmp/expected.png" "$prog/grid1440.bmp" || fail "grid1440.bmp is not the guide picture with the grid"

# Focus moved to Command1 with the click; Tab goes to pic01 and back, Space clicks.
rm "$prog/grid1440.bmp"
xdotool key Tab Tab space
wait_for 10 "grid1440.bmp from the keyboard" test -s "$prog/grid1440.bmp"
same_pixels "$e2e_tmp/expected.png" "$prog/grid1440.bmp" || fail "the second run differs"
[ ! -e "$docs/currwall.bmp" ] || fail "the guide tool caused a refresh"
echo "PASS"
