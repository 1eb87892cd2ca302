#!/usr/bin/env bash
# Two monitors of different layouts on one 2720 x 1024 root window, a 1440 x 900 primary
# beside a 1280 x 1024 one: each monitor's part of the root is its own layout's card as it
# is, nothing stretched, and a monitor changed while the program runs gets its card.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
xrandr --fb 2720x1024
xrandr --setmonitor '*LEFT' 1440/381x900/238+0+0 VNC-0 >/dev/null
xrandr --setmonitor RIGHT 1280/339x1024/271+1440+0 none >/dev/null
for layout in 2 4 5; do month_picture "$layout" 5; done
cards="$XDG_DATA_HOME/calendar-tevorin"
run_program '2011-05-01 12:00:00'
wait_for 10 "the first wallpaper" wallpaper_recorded
wait_for 10 "the main window" main_window_viewable
[ "$(identify -format '%wx%h' "$docs/currwall.bmp")" = 1440x900 ] || fail "currwall.bmp is not the primary's layout 5"
[ "$(identify -format '%wx%h' "$cards/card-4.bmp")" = 1280x1024 ] || fail "the right monitor's card is not layout 4's"
# Today's box is on the layout-4 card where that layout has it (1 May 2011: row 1, Sunday).
[ "$(bmp_pixel "$cards/card-4.bmp" 1193 90)" = ff0000 ] || fail "the layout-4 card has no box on 1 May"

# card AREA FILE: the root's AREA holds the file's pixels at the same place in the card.
shows() {
  local area=$1 file=$2 offset=$3
  convert "$e2e_tmp/screen.png" -crop "$area" +repage "$e2e_tmp/part.png"
  convert "$file" -crop "$offset" +repage "$e2e_tmp/expected.png"
  same_pixels "$e2e_tmp/expected.png" "$e2e_tmp/part.png"
}
# The window covers the top left; the parts beside and below it are compared.
import -window root "$e2e_tmp/screen.png"
shows 1440x140+0+760 "$docs/currwall.bmp" 1440x140+0+760 || fail "the left monitor is not currwall.bmp"
shows 1080x1024+1640+0 "$cards/card-4.bmp" 1080x1024+200+0 || fail "the right monitor is not its layout-4 card"
convert "$e2e_tmp/screen.png" -crop 1440x124+0+900 +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info: \
  >"$e2e_tmp/brightest"
[ "$(cat "$e2e_tmp/brightest")" = 0 ] || fail "the root below the left monitor is not black"

# The right monitor becomes 1024 x 768, the primary staying as it was: a refresh follows,
# which gives the right monitor layout 2's card. The monitor is removed and added again,
# and the program may refresh for the one monitor between the two, so the test waits for
# the root that shows the changed monitor's card.
xrandr --delmonitor RIGHT >/dev/null
xrandr --setmonitor RIGHT 1024/271x768/203+1440+0 none >/dev/null
changed_monitor_shown() {
  [ -f "$cards/card-2.bmp" ] && import -window root "$e2e_tmp/screen.png" &&
    shows 824x768+1640+0 "$cards/card-2.bmp" 824x768+200+0
}
wait_for 15 "the changed monitor's layout-2 card on the root" changed_monitor_shown
[ "$(identify -format '%wx%h' "$cards/card-2.bmp")" = 1024x768 ] || fail "the changed monitor's card is not layout 2's"
shows 1440x140+0+760 "$docs/currwall.bmp" 1440x140+0+760 || fail "the left monitor changed"
"$X11_PROBE" close "$(main_window)"
wait_program
[ "$status" = 0 ] || fail "the program ended with status $status"
echo "PASS"
