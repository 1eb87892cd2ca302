#!/usr/bin/env bash
# Cinnamon on 1 May 2011, its whole session started: the screen shows the marked May
# picture, which org.cinnamon.desktop.background names by the file:// URI of our copy,
# stretched. The program is started without the session's XDG_CURRENT_DESKTOP, and finds
# Cinnamon by its signs (nemo's desktop window, the shell's bus name).
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/gsettings_lib.sh"

start_desktop_x X-Cinnamon 1440x900
use_unusual_data_home
month_picture 5 5
start_cinnamon

unset XDG_CURRENT_DESKTOP
run_until_installed '2011-05-01 12:00:00'
names_our_copy org.cinnamon.desktop.background picture-uri
hide_main_window
screen_shows_wallpaper 1370 70 1407 95
echo PASS
