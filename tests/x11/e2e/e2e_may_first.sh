#!/usr/bin/env bash
# 1 May 2011 on a 1440 x 900 screen: the month picture of layout 5 with the box of row 1,
# Sunday, becomes currwall.bmp and the stretched wallpaper; the store holds the style and
# the path; the window appears only after that first refresh; closing it ends the
# program with status 0 and the wallpaper stays.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 5
run_program '2011-05-01 12:00:00'

wait_for 10 "currwall.bmp" test -f "$docs/currwall.bmp"
# Saved, and the 3-second wait has begun: the window is not shown yet.
if main_window_viewable; then fail "the window was shown before the first refresh ended"; fi
wait_for 10 "the wallpaper to be recorded in the store" wallpaper_recorded
wait_for 10 "the main window" main_window_viewable

expected_picture "$prog/5/5.jpg" "$e2e_tmp/expected.png" 1370 70 1407 95
same_pixels "$e2e_tmp/expected.png" "$docs/currwall.bmp" || fail "currwall.bmp is not the picture with the May 1 box"
[ "$(identify -format '%m %[compression]' "$docs/currwall.bmp")" = "BMP3 None" ] || fail "not an uncompressed bitmap"

grep -qF '"TileWallpaper"="0"' "$store" || fail "TileWallpaper is not 0: $(cat "$store")"
grep -qF '"WallpaperStyle"="2"' "$store" || fail "WallpaperStyle is not 2: $(cat "$store")"
head -1 "$store" | grep -q '^Windows Registry Editor Version 5.00' || fail "the store has no .reg header"

root_id=$(root_pixmap _XROOTPMAP_ID)
[ -n "$root_id" ] || fail "no _XROOTPMAP_ID on the root window"
[ "$root_id" = "$(root_pixmap ESETROOT_PMAP_ID)" ] || fail "ESETROOT_PMAP_ID differs from _XROOTPMAP_ID"

# The root shows the picture below the window, which covers the top of the screen.
import -window root "$e2e_tmp/screen.png"
convert "$e2e_tmp/screen.png" -crop 1440x160+0+740 +repage "$e2e_tmp/screen-bottom.png"
convert "$docs/currwall.bmp" -crop 1440x160+0+740 +repage "$e2e_tmp/wall-bottom.png"
same_pixels "$e2e_tmp/wall-bottom.png" "$e2e_tmp/screen-bottom.png" || fail "the root window does not show the wallpaper"

"$X11_PROBE" close "$(main_window)"
wait_program
[ "$status" = 0 ] || fail "closing the window ended the program with status $status"

# The pixmap outlives the program: the whole screen is now the wallpaper.
"$X11_PROBE" pixmap-alive "$root_id" || fail "the wallpaper pixmap went with the program"
import -window root "$e2e_tmp/screen-after.png"
same_pixels "$docs/currwall.bmp" "$e2e_tmp/screen-after.png" || fail "the screen is not the wallpaper after the program ended"
echo "PASS"
