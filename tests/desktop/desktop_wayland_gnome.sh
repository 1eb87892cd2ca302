#!/usr/bin/env bash
# GNOME under Wayland on 1 May 2011: the program, an Xwayland client of gnome-shell,
# sets org.gnome.desktop.background to our copy, and the shell shows the marked May
# picture, stretched, for the light and the dark style.
source "$(dirname "$0")/desktop_wayland_lib.sh"

start_wayland_folders GNOME
use_unusual_data_home
month_picture 5 5
start_system_bus
# Banners (that the shell runs as root, that it cannot lock the screen) would lie over
# the background.
gsettings set org.gnome.desktop.notifications show-banners false
export WAYLAND_DISPLAY=tevorin-wayland
share_environment
session_program gnome-shell gnome-shell --headless --wayland --virtual-monitor 1440x900 \
  --wayland-display "$WAYLAND_DISPLAY" --sm-disable
shell_started() { grep -q 'GNOME Shell started' "$e2e_tmp/session-gnome-shell.log"; }
wait_for 60 "gnome-shell to start" shell_started

# Mutter takes the first free X display for its Xwayland (the clients' one; the next is
# for its own services), with an authority file of its own.
public_display() { sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$e2e_tmp/session-gnome-shell.log"; }
services_display() { sed -n 's/.*using \(:[0-9]*\) for managed services.*/\1/p' "$e2e_tmp/session-gnome-shell.log"; }
xwayland_ready() { [ -n "$(public_display)" ] && compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*"; }
wait_for 30 "mutter's Xwayland" xwayland_ready
DISPLAY=$(public_display)
export DISPLAY
e2e_finally="remove_stale_x_locks $DISPLAY $(services_display)"
XAUTHORITY=$(compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*" | head -1)
export XAUTHORITY

# The shell starts in its overview, which hides the background.
overview() {
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties."$1" org.gnome.Shell OverviewActive "${@:2}"
}
overview_left() { overview Set '<false>' && overview Get | grep -q false; }
wait_for 15 "the shell to leave its overview" overview_left

take_screenshot() { /usr/bin/python3 "$(dirname "$0")/gnome_screenshot.py" "$1"; }

run_until_installed '2011-05-01 12:00:00'
names_our_copy org.gnome.desktop.background picture-uri
names_our_copy org.gnome.desktop.background picture-uri-dark
hide_main_window
screen_shows_wallpaper 1370 70 1407 95
echo PASS
