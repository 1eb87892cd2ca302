#!/usr/bin/env bash
# sway's reload on 1 May 2011: sway's configuration gives the outputs a background of its
# own, which a reload of the configuration (`swaymsg reload`, $mod+Shift+c) puts back
# over the calendar. Within 5 s of the reload a new swaybg shows our copy again, and so
# does the screen.
source "$(dirname "$0")/desktop_wayland_lib.sh"

use_ordinary_user
start_wayland_folders sway
month_picture 5 5
start_sway 'output * bg #3a6f2a solid_color'

run_until_installed '2011-05-01 12:00:00'
hide_main_window
screen_shows_wallpaper 1370 70 1407 95
before=$(test_swaybgs)
[ "$(wc -l <<<"$before")" = 1 ] || fail "not one swaybg runs: $before"

for reload in 1 2; do
  started=$(date +%s%N)
  "${as_user[@]}" swaymsg reload >/dev/null || fail "swaymsg reload $reload failed"
  # sway ends the swaybg that drew and starts one for each background it is given: the
  # configuration's, and then ours.
  ours_again() {
    local shown
    shown=$(test_swaybgs)
    [ "$(wc -l <<<"$shown")" = 1 ] && [ "${shown%% *}" != "${before%% *}" ] || return 1
    is_our_copy "$(sed -n 's/.* -i \(.*\) -m stretch .*/\1/p' <<<"$shown")"
  }
  wait_for 5 "a swaybg started after reload $reload to show our copy" ours_again
  screen_seconds=5 screen_shows_wallpaper 1370 70 1407 95
  took=$((($(date +%s%N) - started) / 1000000))
  [ "$took" -le "$(scaled 5)000" ] || fail "the calendar came back $took ms after reload $reload"
  echo "reload $reload: the calendar is back after $took ms"
  before=$(test_swaybgs)
done
grep -v '^$' "$e2e_tmp/program.err" && fail "the program reported errors"
echo PASS
