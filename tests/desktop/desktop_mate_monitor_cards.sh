#!/usr/bin/env bash
# MATE with two monitors of different layouts, a 1440 x 900 LEFT beside a 1280 x 1024
# RIGHT on one 2720 x 1024 screen: org.mate.background names our copy of one picture of
# the whole screen, spanned, that holds each monitor's card at its place, and caja's
# desktop shows it.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/gsettings_lib.sh"

start_desktop_x MATE 1440x900
xrandr --fb 2720x1024
xrandr --setmonitor '*LEFT' 1440/381x900/238+0+0 VNC-0 >/dev/null
xrandr --setmonitor RIGHT 1280/339x1024/271+1440+0 none >/dev/null
for layout in 4 5; do month_picture "$layout" 5; done
start_desktop desktop_window 20 caja --force-desktop -n
cards=$(copies_dir)

run_until_installed '2011-05-01 12:00:00'
options=$(setting org.mate.background picture-options)
[ "$options" = "'spanned'" ] || fail "picture-options is $options, not 'spanned'"
copy=$(setting_path org.mate.background picture-filename)
case "$copy" in "$cards"/wallpaper-*) ;; *) fail "picture-filename does not name our copy: $copy" ;; esac
[ "$(identify -format '%wx%h' "$copy")" = 2720x1024 ] || fail "the spanned picture is not the screen's size"
convert "$copy" -crop 1440x900+0+0 +repage "$e2e_tmp/left.png"
same_pixels "$docs/currwall.bmp" "$e2e_tmp/left.png" || fail "the spanned picture's left part is not currwall.bmp"
convert "$copy" -crop 1280x1024+1440+0 +repage "$e2e_tmp/right.png"
same_pixels "$cards/card-4.bmp" "$e2e_tmp/right.png" || fail "the spanned picture's right part is not the layout-4 card"
hide_main_window
screen_shows "$copy"
echo PASS
