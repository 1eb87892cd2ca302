#!/usr/bin/env bash
# LXDE remembers the calendar: after the program installed it and ended, a pcmanfm
# started afresh shows the marked picture on its desktop.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/restart_lib.sh"

start_desktop_x LXDE 1440x900
month_picture 5 5
start_desktop pcmanfm 20 pcmanfm --desktop
desktop_pid=$!
run_and_close '2011-05-01 12:00:00'

stop_desktop_program "$desktop_pid"
start_desktop pcmanfm 20 pcmanfm --desktop
screen_shows_wallpaper 1370 70 1407 95
echo PASS
