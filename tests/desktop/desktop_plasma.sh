#!/usr/bin/env bash
# KDE Plasma on 1 May 2011: plasmashell's desktop shows the marked May picture, and every
# desktop's image wallpaper names the program's copy, stretched.
source "$(dirname "$0")/desktop_lib.sh"

start_desktop_x KDE 1440x900
month_picture 5 5
start_plasma
use_unusual_data_home

run_until_installed '2011-05-01 12:00:00'
hide_main_window
screen_shows_wallpaper 1370 70 1407 95

images=$(plasma_images) || fail "Plasma's desktops do not hold a stretched image wallpaper"
[ -n "$images" ] || fail "Plasma reports no desktop"
while read -r image; do
  is_our_copy "$image" || fail "a Plasma desktop's Image does not name the program's copy"
done <<<"$images"
echo PASS
