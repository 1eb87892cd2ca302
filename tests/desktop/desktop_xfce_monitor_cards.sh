#!/usr/bin/env bash
# XFCE with two monitors of different layouts, a 1440 x 900 LEFT shown by the output VNC-0
# beside a 1280 x 1024 RIGHT: each monitor's backdrop names the desktop's copy of its own
# card, stretched, and the left monitor shows currwall.bmp; a change of the right monitor
# gives its backdrop the new card.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/desktop_xfce_lib.sh"

start_desktop_x XFCE 1440x900
xrandr --fb 2720x1024
xrandr --setmonitor '*LEFT' 1440/381x900/238+0+0 VNC-0 >/dev/null
xrandr --setmonitor RIGHT 1280/339x1024/271+1440+0 none >/dev/null
for layout in 2 4 5; do month_picture "$layout" 5; done
start_window_manager xfwm4 xfwm4 --compositor=off --sm-client-disable
start_xfdesktop
cards=$(copies_dir)

run_until_installed '2011-05-01 12:00:00'
hide_main_window
backdrop() { xfconf-query -c xfce4-desktop -p "/backdrop/screen0/monitor$1/workspace0/$2"; }
# backdrop_is MONITOR CARD: the monitor's backdrop is a copy of the card, stretched.
backdrop_is() {
  local image
  image=$(backdrop "$1" last-image) || return 1
  case "$image" in "$cards"/wallpaper-*) ;; *) return 1 ;; esac
  cmp -s "$image" "$2" && [ "$(backdrop "$1" image-style)" = 3 ]
}
for monitor in VNC-0 LEFT; do
  backdrop_is "$monitor" "$docs/currwall.bmp" || fail "monitor $monitor's backdrop is not currwall.bmp's copy"
done
[ "$(identify -format '%wx%h' "$cards/card-4.bmp")" = 1280x1024 ] || fail "the right monitor's card is not layout 4's"
backdrop_is RIGHT "$cards/card-4.bmp" || fail "monitor RIGHT's backdrop is not its layout-4 card's copy"
[ "$(backdrop VNC-0 last-image)" != "$(backdrop RIGHT last-image)" ] || fail "both monitors name one copy"
wait_for 30 "the left monitor to show currwall.bmp" left_monitor_shows_wallpaper
keep_screenshot "$e2e_tmp/screen.png" "$docs/currwall.bmp"

# The right monitor becomes 1024 x 768: its backdrop gets layout 2's card.
xrandr --delmonitor RIGHT >/dev/null
xrandr --setmonitor RIGHT 1024/271x768/203+1440+0 none >/dev/null
right_has_card_2() { [ -s "$cards/card-2.bmp" ] && backdrop_is RIGHT "$cards/card-2.bmp"; }
wait_for 15 "the right monitor's backdrop to be layout 2's card" right_has_card_2
backdrop_is VNC-0 "$docs/currwall.bmp" || fail "the left monitor's backdrop changed"
xfdesktop_survived
echo PASS
