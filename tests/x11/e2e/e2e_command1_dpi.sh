#!/usr/bin/env bash
# A desktop at 144 DPI (Xft.dpi): Command1 is 1.5 times the form's 81 x 17, and its
# caption, drawn 1.5 times as high, lies inside it, off its raised edge. With no DPI set
# the button keeps the form's size.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
# button_geometry: "W H X Y" of Command1 once the program's window is shown.
button_geometry() {
  run_program '2012-06-01 09:00:00'
  wait_for 10 "the main window" main_window_viewable
  local button
  button=$(xdotool search --name '^Command1$' | head -1)
  [ -n "$button" ] || fail "no Command1 button"
  xwininfo -id "$button" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h, x, y}'
}
stop_program() {
  "$X11_PROBE" close "$(main_window)"
  wait_program
}

read -r w h _ < <(button_geometry)
[ "$w $h" = "81 17" ] || fail "with no DPI set Command1 is $w x $h, not the form's 81 x 17"
stop_program

echo 'Xft.dpi: 144' | xrdb -merge
read -r w h x y < <(button_geometry)
[ "$w $h" = "122 26" ] || fail "at 144 DPI Command1 is $w x $h, not 122 x 26"
# The caption as the screen shows it: inside the raised edge (two pixels), what differs
# from the button's face. A caption cut by the button reaches the edge.
wait_for 10 "Command1 to be painted" sh -c "import -window root '$e2e_tmp/screen.png' &&
  [ \"\$(convert '$e2e_tmp/screen.png' -crop $((w - 4))x$((h - 4))+$((x + 2))+$((y + 2)) +repage -fuzz 25% -trim -format '%w' info:)\" -gt 10 ]"
convert "$e2e_tmp/screen.png" -crop "$((w - 4))x$((h - 4))+$((x + 2))+$((y + 2))" +repage "$e2e_tmp/face.png"
read -r text_w text_h text_x text_y < <(convert "$e2e_tmp/face.png" -fuzz 25% -trim -format '%w %h %X %Y\n' info: | tr -d +)
[ "$text_x" -ge 1 ] && [ "$text_y" -ge 1 ] && [ $((text_x + text_w)) -lt $((w - 4)) ] &&
  [ $((text_y + text_h)) -lt $((h - 4)) ] ||
  fail "Command1's caption ($text_w x $text_h at $text_x, $text_y) does not fit inside the button"
# Letters of an 11-pixel font stand 8 pixels from a capital's top to the baseline; at 144
# DPI they are half as tall again.
echo "caption $text_w x $text_h at $text_x, $text_y inside $((w - 4)) x $((h - 4))"
[ "$text_h" -ge 11 ] || fail "Command1's caption is $text_h pixels tall, as at 96 DPI"
stop_program
echo "PASS"
