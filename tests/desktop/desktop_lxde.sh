#!/usr/bin/env bash
# LXDE on 1 May 2011: pcmanfm's desktop shows the marked May picture, and its desktop
# settings name the program's copy, stretched.
source "$(dirname "$0")/desktop_lib.sh"

start_desktop_x LXDE 1440x900
month_picture 5 5
start_desktop pcmanfm 20 pcmanfm --desktop
use_unusual_data_home

run_until_installed '2011-05-01 12:00:00'
hide_main_window
screen_shows_wallpaper 1370 70 1407 95

# pcmanfm writes its settings as they are, unquoted.
settings="$XDG_CONFIG_HOME/pcmanfm/default/desktop-items-0.conf"
image=$(sed -n 's/^wallpaper=//p' "$settings")
is_our_copy "$image" || fail "pcmanfm's wallpaper does not name the program's copy: $(cat "$settings")"
grep -qx 'wallpaper_mode=stretch' "$settings" || fail "pcmanfm's wallpaper is not stretched: $(cat "$settings")"
echo PASS
