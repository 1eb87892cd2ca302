#!/usr/bin/env bash
# GNOME under Wayland with two virtual monitors of different layouts, 1440 x 900 and
# 1280 x 1024, on 1 May 2011: the shell is given one picture of the whole screen, shown
# spanned, that holds each monitor's card at that monitor's place, and shows it.
source "$(dirname "$0")/desktop_wayland_lib.sh"

start_wayland_folders GNOME
use_unusual_data_home
for layout in 4 5; do month_picture "$layout" 5; done
start_system_bus
# Banners (that the shell runs as root, that it cannot lock the screen) would lie over
# the background.
gsettings set org.gnome.desktop.notifications show-banners false
export WAYLAND_DISPLAY=tevorin-wayland
share_environment
session_program gnome-shell gnome-shell --headless --wayland --virtual-monitor 1440x900 --virtual-monitor 1280x1024 \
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
