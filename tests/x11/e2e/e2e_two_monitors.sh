#!/usr/bin/env bash
# Two monitors side by side on one 2880 x 900 root window: each monitor's part of the root
# holds the whole picture, black where no monitor is; currwall.bmp's layout follows the
# primary monitor, also when only the primary one changes size, and the other monitor
# keeps the card of its own layout.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
xrandr --fb 2880x900
xrandr --setmonitor LEFT 1440/381x900/238+0+0 VNC-0 >/dev/null
xrandr --setmonitor '*RIGHT' 1440/381x900/238+1440+0 none >/dev/null
month_picture 5 5
month_picture 2 5
run_program '2011-05-01 12:00:00'
wait_for 10 "the first wallpaper" wallpaper_recorded
wait_for 10 "the main window" main_window_viewable
[ "$(identify -format '%wx%h' "$docs/currwall.bmp")" = 1440x900 ] || fail "the first picture is not layout 5's"

# The window covers the top left; below it, both halves show the same picture.
import -window root "$e2e_tmp/screen.png"
convert "$docs/currwall.bmp" -crop 1440x160+0+740 +repage "$e2e_tmp/wall-bottom.png"
for left in 0 1440; do
  convert "$e2e_tmp/screen.png" -crop 1440x160+$left+740 +repage "$e2e_tmp/half-bottom.png"
  same_pixels "$e2e_tmp/wall-bottom.png" "$e2e_tmp/half-bottom.png" || fail "the half at x=$left is not the whole picture"
done

# Only the primary monitor shrinks: the next refresh makes currwall.bmp of the 1024 x 768
# layout, which the right monitor shows as it is, and the left one its own layout-5 card
# from the data folder; the rest is black.
xrandr --delmonitor RIGHT >/dev/null
xrandr --setmonitor '*RIGHT' 1024/271x768/203+1440+0 none >/dev/null
currwall_is_1024() { [ "$(identify -format '%w' "$docs/currwall.bmp" 2>/dev/null)" = 1024 ]; }
wait_for 10 "a refresh for the 1024 x 768 primary monitor" currwall_is_1024
# The monitor is removed and added again, and the program may refresh for the one monitor
# between the two: the test waits for the root that shows the new currwall.bmp on the right
# monitor, beside the window's 1520 columns (the root's pixmap may come back under the
# same id, so the pixels tell).
new_pixmap_shown() {
  import -window root "$e2e_tmp/screen.png" &&
    convert "$e2e_tmp/screen.png" -crop 944x768+1520+0 +repage "$e2e_tmp/right.png" &&
    convert "$docs/currwall.bmp" -crop 944x768+80+0 +repage "$e2e_tmp/wall-right.png" &&
    same_pixels "$e2e_tmp/wall-right.png" "$e2e_tmp/right.png"
}
wait_for 10 "the new wallpaper on the root window" new_pixmap_shown
"$X11_PROBE" close "$(main_window)"
wait_program
[ "$status" = 0 ] || fail "the program ended with status $status"

import -window root "$e2e_tmp/screen.png"
[ "$(identify -format '%wx%h' "$e2e_tmp/screen.png")" = 2880x900 ] || fail "the root window changed size"
convert "$e2e_tmp/screen.png" -crop 1024x768+1440+0 +repage "$e2e_tmp/right.png"
same_pixels "$docs/currwall.bmp" "$e2e_tmp/right.png" || fail "the right monitor does not show the picture as it is"
convert "$e2e_tmp/screen.png" -crop 1440x900+0+0 +repage "$e2e_tmp/left.png"
same_pixels "$XDG_DATA_HOME/calendar-tevorin/card-5.bmp" "$e2e_tmp/left.png" || fail "the left monitor is not its layout-5 card"
for area in 1024x132+1440+768 416x900+2464+0; do
  convert "$e2e_tmp/screen.png" -crop "$area" +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info: \
    >"$e2e_tmp/brightest"
  [ "$(cat "$e2e_tmp/brightest")" = 0 ] || fail "the root outside the monitors is not black at $area"
done
echo "PASS"
