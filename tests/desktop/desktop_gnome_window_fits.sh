#!/usr/bin/env bash
# GNOME, on a screen of the size given (WxH): the window's frame lies inside the work area
# below the top bar and its close button ends the program. (mutter puts back its own
# monitor configuration after an xrandr change, so each size is a session of its own.)
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/gsettings_lib.sh"
source "$(dirname "$0")/window_fits_lib.sh"

size=$1
start_desktop_x GNOME "$size"
month_picture 5 5
month_picture 2 5
start_system_bus
gsettings set org.gnome.desktop.notifications show-banners false
start_gnome_shell gnome-shell
leave_overview
# The compositor draws the screen; the root window does not show it.
take_screenshot() { /usr/bin/python3 "$(dirname "$0")/gnome_screenshot.py" "$1"; }
window_fits_test "$size"
echo PASS
