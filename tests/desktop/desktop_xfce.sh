#!/usr/bin/env bash
# XFCE on 1 May 2011: xfdesktop's window shows the marked May picture, and every
# workspace's backdrop of the monitor names the program's copy, stretched. The backdrop
# xfdesktop shows gets two changes, the picture and then the style, and xfdesktop has
# drawn the first before the second reaches it.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/desktop_xfce_lib.sh"

start_desktop_x XFCE 1440x900
month_picture 5 5
start_window_manager xfwm4 xfwm4 --compositor=off --sm-client-disable
start_xfdesktop
use_unusual_data_home
wait_for 60 "xfdesktop to draw its backdrop" xfdesktop_drawn
watch_redraws

run_until_installed '2011-05-01 12:00:00'
hide_main_window
screen_shows_wallpaper 1370 70 1407 95
xfdesktop_survived
# A change that reached xfdesktop during the other's load would have cancelled it.
[ "$(redraws)" = 2 ] || fail "xfdesktop drew the backdrop it shows $(redraws) times, not twice"

workspaces=$(xprop -root _NET_NUMBER_OF_DESKTOPS | awk '{print $NF}')
[ "$workspaces" -ge 2 ] || fail "xfwm4 keeps $workspaces workspaces; the test needs several"
for ((ws = 0; ws < workspaces; ws++)); do
  backdrop=/backdrop/screen0/monitorVNC-0/workspace$ws
  image=$(xfconf-query -c xfce4-desktop -p "$backdrop/last-image") || fail "no $backdrop/last-image"
  is_our_copy "$image" || fail "$backdrop/last-image does not name the program's copy"
  style=$(xfconf-query -c xfce4-desktop -p "$backdrop/image-style")
  [ "$style" = 3 ] || fail "$backdrop/image-style is $style, not 3 (stretched)"
done
echo PASS
