#!/usr/bin/env bash
# XFCE: on screens smaller than the window, its frame lies inside the work area, also
# after a change of the screen's size, and its close button ends the program.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/desktop_xfce_lib.sh"
source "$(dirname "$0")/window_fits_lib.sh"

start_desktop_x XFCE 1440x900
month_picture 5 5
month_picture 2 5
start_window_manager xfwm4 xfwm4 --compositor=off --sm-client-disable
start_xfdesktop
window_fits_test 1440x900 1024x768
echo PASS
