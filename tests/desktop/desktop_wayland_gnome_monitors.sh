#!/usr/bin/env bash
# GNOME under Wayland with two virtual monitors of different layouts, 1440 x 900 and
# 1280 x 1024, on 1 May 2011: the shell is given one picture of the whole screen, shown
# spanned, that holds each monitor's card at that monitor's place, and shows it.
source "$(dirname "$0")/desktop_wayland_lib.sh"

start_wayland_folders GNOME
use_unusual_data_home
for layout in 4 5; do month_picture "$layout" 5; done
start_gnome_shell 1440x900 1280x1024

run_until_installed '2011-05-01 12:00:00'
options=$(setting org.gnome.desktop.background picture-options)
[ "$options" = "'spanned'" ] || fail "picture-options is $options, not 'spanned'"
copy=$(setting_path org.gnome.desktop.background picture-uri)
case "$copy" in "$(copies_dir)"/wallpaper-*) ;; *) fail "picture-uri does not name our copy: $copy" ;; esac
[ "$(setting_path org.gnome.desktop.background picture-uri-dark)" = "$copy" ] || fail "picture-uri-dark names another picture"
# Each monitor's rectangle of the spanned picture is the card of that monitor's layout:
# currwall.bmp for the primary one (the one the screen metrics give), its layout's card in
# the data folder for the other.
primary_size=$(identify -format '%wx%h' "$docs/currwall.bmp")
monitors=$(xrandr --listmonitors | sed -n 's|^ *[0-9]*: [+*]*[^ ]* \([0-9]*\)/[0-9]*x\([0-9]*\)/[0-9]*+\([0-9]*\)+\([0-9]*\).*|\1 \2 \3 \4|p')
[ "$(wc -l <<<"$monitors")" = 2 ] || fail "the X screen has not two monitors: $monitors"
while read -r w h x y; do
  if [ "${w}x$h" = "$primary_size" ]; then card="$docs/currwall.bmp"; else
    case "${w}x$h" in 1440x900) card="$(copies_dir)/card-5.bmp" ;; 1280x1024) card="$(copies_dir)/card-4.bmp" ;; esac
  fi
  convert "$copy" -crop "${w}x$h+$x+$y" +repage "$e2e_tmp/part.png"
  same_pixels "$card" "$e2e_tmp/part.png" || fail "the spanned picture's ${w}x$h+$x+$y is not $(basename "$card")"
done <<<"$monitors"
hide_main_window
screen_shows "$copy"
echo PASS
