#!/usr/bin/env bash
# sway headless with two outputs of different layouts, a 1440 x 900 one beside a
# 1280 x 1024 one, on 1 May 2011: each output shows the card of its own layout with
# today's box, the second output's new mode gets its card, and so does an output added
# while the program runs.
source "$(dirname "$0")/desktop_wayland_lib.sh"

use_ordinary_user
start_wayland_folders ""
for layout in 2 4 5; do month_picture "$layout" 5; done
export WLR_HEADLESS_OUTPUTS=2
start_sway 'output HEADLESS-1 position 0 0
output HEADLESS-2 resolution 1280x1024 position 1440 0'
cards=$(copies_dir)

# output_shows OUTPUT CARD [X1 Y1 X2 Y2]: the output alone shows the card, with its box.
output_shows() {
  local output=$1
  shift
  take_screenshot() { "${as_user[@]}" grim -o "$output" "$1"; }
  screen_shows "$@"
}

run_until_installed '2011-05-01 12:00:00'
hide_main_window
[ "$(identify -format '%wx%h' "$cards/card-4.bmp")" = 1280x1024 ] || fail "the second output's card is not layout 4's"
output_shows HEADLESS-1 "$docs/currwall.bmp" 1370 70 1407 95
output_shows HEADLESS-2 "$cards/card-4.bmp" 1193 82 1226 105

# The second output's mode changes: its card follows.
"${as_user[@]}" swaymsg -q output HEADLESS-2 resolution 1024x768
has_card_2() { [ -s "$cards/card-2.bmp" ]; }
wait_for 10 "the card for the 1024 x 768 output" has_card_2
output_shows HEADLESS-2 "$cards/card-2.bmp"
output_shows HEADLESS-1 "$docs/currwall.bmp"

# An output added while the program runs gets the card of its layout: 1280 x 1024 is
# layout 4's again, which it gets on its own, not through every output's picture.
"${as_user[@]}" swaymsg -q create_output
"${as_user[@]}" swaymsg -q output HEADLESS-3 resolution 1280x1024 position 2464 0
third_output_named() {
  "${as_user[@]}" swaymsg -t get_outputs -r | jq -e '.[] | select(.name == "HEADLESS-3" and .active)' >/dev/null
}
wait_for 10 "sway's third output" third_output_named
has_card_4_again() {
  "${as_user[@]}" swaymsg -t get_outputs -r >/dev/null
  [ -s "$cards/card-4.bmp" ] && [ "$cards/card-4.bmp" -nt "$cards/card-2.bmp" ]
}
wait_for 10 "a layout-4 card for the added output" has_card_4_again
output_shows HEADLESS-3 "$cards/card-4.bmp" 1193 82 1226 105
output_shows HEADLESS-2 "$cards/card-2.bmp"
stop_program
echo PASS
