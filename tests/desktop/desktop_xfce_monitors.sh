#!/usr/bin/env bash
# XFCE with two monitors made with xrandr --setmonitor, LEFT shown by the output VNC-0
# and RIGHT by none: xfdesktop knows the left one by its output's name, and shows the
# marked May picture there; every monitor's backdrop, by either name, names the copy.
# The backdrop xfdesktop shows is stretched already, so that only its picture changes:
# xfdesktop draws it once.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/desktop_xfce_lib.sh"

start_desktop_x XFCE 1440x900
xrandr --fb 2880x900
xrandr --setmonitor LEFT 1440/381x900/238+0+0 VNC-0 >/dev/null
xrandr --setmonitor '*RIGHT' 1440/381x900/238+1440+0 none >/dev/null
month_picture 5 5
start_window_manager xfwm4 xfwm4 --compositor=off --sm-client-disable
start_xfdesktop
# xfdesktop shows the first workspace's backdrops on every workspace unless told otherwise.
wait_for 20 "xfdesktop to draw its backdrop" xfdesktop_drawn
watch_redraws
xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitorVNC-0/workspace0/image-style -s 3
wait_for 10 "xfdesktop to redraw its backdrop stretched" redrawn 1
before=$(redraws)

run_until_installed '2011-05-01 12:00:00'
hide_main_window
total=$((1440 * 900))
left_monitor_shows_wallpaper() {
  import -window root "$e2e_tmp/screen.png"
  convert "$e2e_tmp/screen.png" -crop 1440x900+0+0 +repage "$e2e_tmp/left.png"
  differing=$(pixels_differing "$e2e_tmp/left.png" "$docs/currwall.bmp")
  [[ "$differing" =~ ^[0-9]+$ ]] && [ $((differing * 100)) -le $((total * 3)) ] &&
    red_outline "$e2e_tmp/left.png" 1370 70 1407 95
}
wait_for 15 "the left monitor to show currwall.bmp" left_monitor_shows_wallpaper
keep_screenshot "$e2e_tmp/screen.png" "$docs/currwall.bmp"
xfdesktop_survived
drawn=$(($(redraws) - before))
[ "$drawn" = 1 ] || fail "xfdesktop drew the backdrop it shows $drawn times, not once"

for monitor in VNC-0 LEFT RIGHT; do
  backdrop=/backdrop/screen0/monitor$monitor/workspace0
  is_our_copy "$(xfconf-query -c xfce4-desktop -p "$backdrop/last-image")" ||
    fail "$backdrop/last-image does not name the program's copy"
done
echo PASS
