#!/usr/bin/env bash
# MATE remembers the calendar: after the program installed it and ended, a caja started
# afresh shows the marked picture on its desktop.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/gsettings_lib.sh"
source "$(dirname "$0")/restart_lib.sh"

start_desktop_x MATE 1440x900
month_picture 5 5
start_desktop desktop_window 20 caja --force-desktop -n
caja_pid=$!
run_and_close '2011-05-01 12:00:00'

stop_desktop_program "$caja_pid"
start_desktop desktop_window 20 caja --force-desktop -n
screen_shows_wallpaper 1370 70 1407 95
echo PASS
