#!/usr/bin/env bash
# MATE on 1 May 2011: caja's desktop window shows the marked May picture, which
# org.mate.background names by the path of our copy, stretched; caja lives on when its
# desktop is exposed, during the program and after it.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/gsettings_lib.sh"

start_desktop_x MATE 1440x900
use_unusual_data_home
month_picture 5 5
start_desktop desktop_window 20 caja --force-desktop -n
caja_pid=$!

run_until_installed '2011-05-01 12:00:00'
names_our_copy org.mate.background picture-filename
hide_main_window
screen_shows_wallpaper 1370 70 1407 95

# caja_lives WHEN: a black window over the whole screen, mapped and unmapped, exposes the
# desktop; the server keeps no background of its own for caja's desktop window, so the
# screen shows the wallpaper again only once caja has drawn it.
caja_lives() {
  "$X11_PROBE" cover-screen 0.5 || fail "cannot map a window over the desktop ($1)"
  (screen_shows_wallpaper 1370 70 1407 95) || fail "caja did not draw its desktop again once it was exposed ($1)"
  kill -0 "$caja_pid" 2>/dev/null || fail "caja died after the desktop was exposed ($1)"
  desktop_window desktop_window >/dev/null || fail "caja's desktop window is gone ($1)"
}
caja_lives "the program running"
"$X11_PROBE" close "$(main_window)"
wait_program
[ "$status" = 0 ] || fail "closing the window ended the program with status $status"
caja_lives "the program ended"
echo PASS
