#!/usr/bin/env bash
# GNOME under Wayland on 1 May 2011: the program, an Xwayland client of gnome-shell,
# sets org.gnome.desktop.background to our copy, and the shell shows the marked May
# picture, stretched, for the light and the dark style.
source "$(dirname "$0")/desktop_wayland_lib.sh"

start_wayland_folders GNOME
use_unusual_data_home
month_picture 5 5
start_gnome_shell 1440x900

run_until_installed '2011-05-01 12:00:00'
names_our_copy org.gnome.desktop.background picture-uri
names_our_copy org.gnome.desktop.background picture-uri-dark
hide_main_window
screen_shows_wallpaper 1370 70 1407 95
echo PASS
