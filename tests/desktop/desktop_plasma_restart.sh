#!/usr/bin/env bash
# KDE Plasma remembers the calendar: after the program installed it and ended, a
# plasmashell started afresh shows the marked picture.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/restart_lib.sh"

start_desktop_x KDE 1440x900
month_picture 5 5
start_plasma
shell_pid=$!
run_and_close '2011-05-01 12:00:00'

stop_desktop_program "$shell_pid"
start_desktop plasmashell 60 plasmashell
screen_shows_wallpaper 1370 70 1407 95
echo PASS
