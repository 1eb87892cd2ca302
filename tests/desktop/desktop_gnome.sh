#!/usr/bin/env bash
# GNOME on 1 May 2011: gnome-shell shows the marked May picture, which
# org.gnome.desktop.background names by the file:// URI of our copy, for the light and
# the dark style, stretched.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/gsettings_lib.sh"

start_desktop_x GNOME 1440x900
use_unusual_data_home
month_picture 5 5
start_system_bus
# The shell's notifications (as root, that it should not run so; without a display
# manager, that it cannot lock the screen) would show as banners over the background.
gsettings set org.gnome.desktop.notifications show-banners false
start_gnome_shell gnome-shell
leave_overview

run_until_installed '2011-05-01 12:00:00'
names_our_copy org.gnome.desktop.background picture-uri
names_our_copy org.gnome.desktop.background picture-uri-dark
hide_main_window
screen_shows_wallpaper 1370 70 1407 95
echo PASS
