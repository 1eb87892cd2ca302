#!/usr/bin/env bash
# XFCE on 1 May 2011: xfdesktop's window shows the marked May picture. For now the
# picture is given to xfdesktop with its own tool, xfconf-query.
source "$(dirname "$0")/desktop_lib.sh"

start_desktop_x XFCE 1440x900
month_picture 5 5
session_program xfwm4 xfwm4 --compositor=off --sm-client-disable
start_desktop xfdesktop 20 xfdesktop --sm-client-disable

run_until_installed '2011-05-01 12:00:00'
for ws in 0 1 2 3; do
  xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitorVNC-0/workspace$ws/last-image -n -t string -s "$docs/currwall.bmp"
  xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitorVNC-0/workspace$ws/image-style -n -t int -s 3
done
hide_main_window
screen_shows_wallpaper 1370 70 1407 95
echo PASS
