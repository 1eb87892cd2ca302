# Shared steps of the tests of the main window on a screen smaller than the window: its
# frame lies inside the work area the window manager reports, at 1440 x 900 and after a
# change to 1024 x 768, and a click on the frame's close button ends the program.

# frame_rectangle WINDOW: the frame's outer rectangle on the screen, "X1 Y1 X2 Y2", then
# the frame's top and right widths: the client area's absolute place widened by
# _NET_FRAME_EXTENTS.
frame_rectangle() {
  local extents x y w h left right top bottom
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | awk -F' = ' 'NF == 2 {print $2}' | tr -d ,)
  [ -n "$extents" ] || return 1
  read -r left right top bottom <<<"$extents"
  read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
  echo "$((x - left)) $((y - top)) $((x + w + right - 1)) $((y + h + bottom - 1)) $top $right"
}

# frame_inside_work_area WINDOW: the whole frame lies inside _NET_WORKAREA.
frame_inside_work_area() {
  local wx wy ww wh x1 y1 x2 y2
  read -r wx wy ww wh < <(xprop -root _NET_WORKAREA | awk -F'[=,]' 'NF >= 5 {print $2 + 0, $3 + 0, $4 + 0, $5 + 0}')
  read -r x1 y1 x2 y2 _ < <(frame_rectangle "$1") || return 1
  [ "$x1" -ge "$wx" ] && [ "$y1" -ge "$wy" ] && [ "$x2" -lt $((wx + ww)) ] && [ "$y2" -lt $((wy + wh)) ]
}

# expect_window_fits SIZE: the screen is SIZE, and the window's frame comes to lie inside
# the work area; a screenshot is kept for a person to look at.
expect_window_fits() {
  local window
  window=$(main_window)
  screen_is() { xwininfo -root | grep -q "geometry $1+0+0"; }
  wait_for 10 "the screen to be $1" screen_is "$1"
  local deadline=$((SECONDS + $(scaled 30)))
  until frame_inside_work_area "$window"; do
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "at $1 the frame (x1 y1 x2 y2 top right) $(frame_rectangle "$window") is not inside the work area: $(xprop -root _NET_WORKAREA)"
    sleep 0.1
  done
  take_screenshot "$e2e_tmp/window-$1.png"
  keep_screenshot "$e2e_tmp/window-$1.png" "window-$1"
}

# close_with_the_button: a click where the frame's close button is, at the title bar's
# right end, ends the program with status 0.
close_with_the_button() {
  local window x1 y1 x2 y2 top right
  window=$(main_window)
  read -r x1 y1 x2 y2 top right < <(frame_rectangle "$window")
  xdotool mousemove $((x2 - right - top / 2)) $((y1 + top / 2)) click 1
  ended() { ! kill -0 "$program_pid" 2>/dev/null; }
  wait_for 10 "the program to end after a click on the close button" ended
  wait_program
  [ "$status" = 0 ] || fail "the program ended with status $status"
}

# window_fits_test SIZE [NEW-SIZE]: the program on the desktop started, at the screen's
# SIZE, then, when given, after a change of the screen to NEW-SIZE.
window_fits_test() {
  run_until_installed '2011-05-01 12:00:00'
  expect_window_fits "$1"
  if [ -n "${2:-}" ]; then
    xrandr -s "$2"
    expect_window_fits "$2"
  fi
  close_with_the_button
}
