#!/usr/bin/env bash
# KDE Plasma across midnight: the program starts at 23:59:52 on 1 May 2011 and installs
# the 1 May picture; at midnight it installs the 2 May one. Plasma keeps the picture it
# loaded for a path, so the screen shows the new day only because the program hands it
# a copy under a new name.
source "$(dirname "$0")/desktop_lib.sh"

start_desktop_x KDE 1440x900
month_picture 5 5
start_plasma
expected_picture "$prog/5/5.jpg" "$e2e_tmp/may-1.png" 1370 70 1407 95    # row 1, Sunday
expected_picture "$prog/5/5.jpg" "$e2e_tmp/may-2.png" 1070 101 1107 126  # row 2, Monday

# Started 8 s before midnight, the first refresh (with its 3-second wait) installs the
# 1 May picture a few seconds before the day changes.
run_until_installed '2011-05-01 23:59:52'
first=$(plasma_images) || fail "Plasma's desktops do not hold a stretched image wallpaper"
hide_main_window
screen_shows "$e2e_tmp/may-1.png" 1370 70 1407 95

screen_shows "$e2e_tmp/may-2.png" 1070 101 1107 126
second=$(plasma_images) || fail "Plasma's desktops do not hold a stretched image wallpaper"
while read -r image; do
  is_our_copy "$image" || fail "a Plasma desktop's Image does not name the program's copy for 2 May"
  if grep -qxF "$image" <<<"$first"; then fail "the 2 May picture has the path of the 1 May one: $image"; fi
done <<<"$second"
while read -r image; do
  [ ! -e "$image" ] || fail "the 1 May copy $image is still there"
done <<<"$first"
echo PASS
