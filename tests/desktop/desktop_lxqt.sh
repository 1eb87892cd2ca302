#!/usr/bin/env bash
# LXQt on 1 May 2011: pcmanfm-qt's desktop shows the marked May picture, and its
# settings name the program's copy. Those settings do not record the mode, so the
# stretch is seen on a larger screen: the 1440 x 900 picture then fills it.
source "$(dirname "$0")/desktop_lib.sh"

start_desktop_x LXQt 1440x900
month_picture 5 5
export QT_QPA_PLATFORM=xcb
start_desktop pcmanfm-qt 20 pcmanfm-qt --desktop
use_unusual_data_home

run_until_installed '2011-05-01 12:00:00'
hide_main_window
screen_shows_wallpaper 1370 70 1407 95

# pcmanfm-qt's settings are Qt's: a backslash escapes a quote or a backslash, and \xHH a
# character that is not ASCII. (They do not record the mode it was given.)
settings="$XDG_CONFIG_HOME/pcmanfm-qt/default/settings.conf"
image=$(sed -n 's/^Wallpaper=//p' "$settings" |
  perl -CO -pe 's/\\(x([0-9a-fA-F]{1,4})|.)/defined $2 ? chr(hex $2) : $1/ge')
is_our_copy "$image" || fail "pcmanfm-qt's wallpaper does not name the program's copy: $(grep Wallpaper "$settings")"

# 1680 x 1050 has the same layout: the program installs the same picture again, which
# pcmanfm-qt stretches over the screen (centred, it would leave black bands around it).
xrandr -s 1680x1050
convert "$docs/currwall.bmp" -resize '1680x1050!' "$e2e_tmp/stretched.png"
screen_shows "$e2e_tmp/stretched.png"
echo PASS
