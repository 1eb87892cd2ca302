#!/usr/bin/env bash
# A resolution change while the program runs: the next refresh uses the new layout's
# picture and box, and the previous wallpaper pixmap is freed.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 1
month_picture 2 1
run_program '2011-01-31 10:00:00'
wait_for 10 "the first wallpaper" wallpaper_recorded
wait_for 10 "the main window" main_window_viewable
first_pixmap=$(root_pixmap _XROOTPMAP_ID)
expected_picture "$prog/5/1.jpg" "$e2e_tmp/expected5.png" 1070 227 1107 252  # row 6, Monday
same_pixels "$e2e_tmp/expected5.png" "$docs/currwall.bmp" || fail "the first refresh is not layout 5's January 31"

cp "$store" "$e2e_tmp/store-before"
xrandr -s 1024x768
currwall_is_1024() { [ "$(identify -format '%w' "$docs/currwall.bmp" 2>/dev/null)" = 1024 ]; }
wait_for 10 "a refresh for 1024 x 768" currwall_is_1024
new_pixmap() { [ "$(root_pixmap _XROOTPMAP_ID)" != "$first_pixmap" ]; }
wait_for 10 "the new wallpaper on the root window" new_pixmap

expected_picture "$prog/2/1.jpg" "$e2e_tmp/expected2.png" 727 179 757 197
same_pixels "$e2e_tmp/expected2.png" "$docs/currwall.bmp" || fail "the refresh after the change is not layout 2's January 31"
[ "$(root_pixmap ESETROOT_PMAP_ID)" = "$(root_pixmap _XROOTPMAP_ID)" ] || fail "the root properties disagree"
if "$X11_PROBE" pixmap-alive "$first_pixmap"; then fail "the previous wallpaper pixmap was not freed"; fi
# Stretched over the smaller screen, the root shows the picture below the window.
import -window root "$e2e_tmp/screen.png"
[ "$(identify -format '%wx%h' "$e2e_tmp/screen.png")" = 1024x768 ] || fail "the screen did not change size"
convert "$e2e_tmp/screen.png" -crop 1024x30+0+738 +repage "$e2e_tmp/screen-bottom.png"
convert "$docs/currwall.bmp" -crop 1024x30+0+738 +repage "$e2e_tmp/wall-bottom.png"
same_pixels "$e2e_tmp/wall-bottom.png" "$e2e_tmp/screen-bottom.png" || fail "the root window does not show the new wallpaper"
echo "PASS"
