#!/usr/bin/env bash
# A wlroots compositor with no IPC of ours (sway, its socket hidden from the program and
# the session naming labwc) with two outputs of different layouts, a 1440 x 900 one beside
# a 1280 x 1024 one: the program's swaybg gives each output the card of its own layout,
# naming the outputs as the compositor does, and a new mode of the second output gets its
# card from the next swaybg.
source "$(dirname "$0")/desktop_wayland_lib.sh"

use_ordinary_user
start_wayland_folders labwc
for layout in 2 4 5; do month_picture "$layout" 5; done
export WLR_HEADLESS_OUTPUTS=2
start_sway 'output HEADLESS-1 position 0 0
output HEADLESS-2 resolution 1280x1024 position 1440 0'
# The compositor is asked through the test's own connection for the output's mode, and
# through sway's socket, which the program is not given.
sway_socket=$SWAYSOCK
unset SWAYSOCK
cards=$(copies_dir)
hand_over

output_shows() {
  local output=$1
  shift
  take_screenshot() { "${as_user[@]}" grim -o "$output" "$1"; }
  screen_shows "$@"
}
# the_swaybg_gives OUTPUT CARD: the one swaybg running gives the output a copy of the card.
the_swaybg_gives() {
  local shown picture
  shown=$(test_swaybgs)
  [ "$(wc -l <<<"$shown")" = 1 ] || return 1
  picture=$(sed -n "s/.* -o $1 -i \\(.*\\) -m stretch.*/\\1/p" <<<"$shown")
  case "$picture" in "$cards"/wallpaper-*) ;; *) return 1 ;; esac
  cmp -s "$picture" "$2"
}

run_until_installed '2011-05-01 12:00:00'
hide_main_window
[ "$(identify -format '%wx%h' "$cards/card-4.bmp")" = 1280x1024 ] || fail "the second output's card is not layout 4's"
the_swaybg_gives HEADLESS-2 "$cards/card-4.bmp" || fail "the swaybg does not give HEADLESS-2 its card: $(test_swaybgs)"
output_shows HEADLESS-1 "$docs/currwall.bmp" 1370 70 1407 95
output_shows HEADLESS-2 "$cards/card-4.bmp" 1193 82 1226 105

"${as_user[@]}" env SWAYSOCK="$sway_socket" swaymsg -q output HEADLESS-2 resolution 1024x768
gives_card_2() { [ -s "$cards/card-2.bmp" ] && the_swaybg_gives HEADLESS-2 "$cards/card-2.bmp"; }
wait_for 15 "a swaybg giving HEADLESS-2 the layout-2 card" gives_card_2
output_shows HEADLESS-2 "$cards/card-2.bmp"
output_shows HEADLESS-1 "$docs/currwall.bmp"
stop_program
echo PASS
