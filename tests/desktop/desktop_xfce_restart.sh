#!/usr/bin/env bash
# XFCE remembers the calendar: after the program installed it and ended, an xfdesktop
# started afresh shows the marked picture.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/desktop_xfce_lib.sh"
source "$(dirname "$0")/restart_lib.sh"

start_desktop_x XFCE 1440x900
month_picture 5 5
start_window_manager xfwm4 xfwm4 --compositor=off --sm-client-disable
start_xfdesktop
wait_for 60 "xfdesktop to draw its backdrop" xfdesktop_drawn
run_and_close '2011-05-01 12:00:00'

stop_desktop_program "$xfdesktop_pid"
start_xfdesktop
screen_shows_wallpaper 1370 70 1407 95
echo PASS
