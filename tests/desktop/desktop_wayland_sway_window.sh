#!/usr/bin/env bash
# sway, headless, with a 1440 x 900 output beside a 1280 x 1024 one: the window, an
# Xwayland client, lies inside one output, and once that output's mode becomes 1024 x 768
# it is fitted again inside it. sway reports no work area and no frame to its X clients:
# the window takes the whole output, and sway places it.
source "$(dirname "$0")/desktop_wayland_lib.sh"

use_ordinary_user
start_wayland_folders ""
month_picture 5 5
month_picture 4 5
month_picture 2 5
start_sway
"${as_user[@]}" swaymsg -q create_output || fail "sway made no second output"
"${as_user[@]}" swaymsg -q output HEADLESS-1 position 0 0 ||
  fail "sway did not place the first output"
"${as_user[@]}" swaymsg -q output HEADLESS-2 mode 1280x1024 position 1440 0 ||
  fail "sway did not set the second output"
outputs() { "${as_user[@]}" swaymsg -t get_outputs | jq -r '.[] | "\(.name) \(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height)"'; }
two_outputs() { [ "$(outputs | sort | tr '\n' ' ')" = "HEADLESS-1 0 0 1440 900 HEADLESS-2 1440 0 1280 1024 " ]; }
wait_for 10 "two outputs side by side" two_outputs

run_until_installed '2011-05-01 12:00:00'
window=$(main_window)

# The window's place on the X screen, which is sway's layout: "X Y WIDTH HEIGHT".
window_place() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}
# inside_one_output: the window lies wholly inside one output; its name is left in $output.
inside_one_output() {
  local x y w h name ox oy ow oh
  read -r x y w h < <(window_place)
  while read -r name ox oy ow oh; do
    if [ "$x" -ge "$ox" ] && [ "$y" -ge "$oy" ] && [ $((x + w)) -le $((ox + ow)) ] && [ $((y + h)) -le $((oy + oh)) ]; then
      output=$name
      return 0
    fi
  done < <(outputs)
  return 1
}
expect_inside_one_output() {
  local deadline=$((SECONDS + $(scaled 10)))
  until inside_one_output; do
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "$1: the window (x y w h) $(window_place) is not inside one output: $(outputs | tr '\n' ';')"
    sleep 0.05
  done
  echo "$1: the window (x y w h) $(window_place) is inside $output"
}
expect_inside_one_output "at the start"

"${as_user[@]}" swaymsg -q output "$output" mode 1024x768 || fail "sway did not change the mode of $output"
shrunk=$output
output_shrunk() { outputs | grep -q "^$shrunk [0-9-]* [0-9-]* 1024 768$"; }
wait_for 10 "$shrunk at 1024 x 768" output_shrunk
expect_inside_one_output "after $shrunk became 1024 x 768"
[ "$output" = "$shrunk" ] || fail "the window went from $shrunk to $output"
stop_program
echo PASS
