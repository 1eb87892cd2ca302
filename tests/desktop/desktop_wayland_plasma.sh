#!/usr/bin/env bash
# KDE Plasma under Wayland on 1 May 2011: the program, an Xwayland client of
# kwin_wayland, has plasmashell show the marked May picture, and every desktop's image
# wallpaper names our copy, stretched.
source "$(dirname "$0")/desktop_wayland_lib.sh"

start_wayland_folders KDE
use_unusual_data_home
month_picture 5 5
export WAYLAND_DISPLAY=tevorin-wayland KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1
share_environment

# The session KWin runs: it hands the bus the displays KWin made (kactivitymanagerd ends
# without them), tells the test about them and runs the shell.
cat >"$e2e_tmp/plasma-session.sh" <<SESSION
#!/bin/bash
dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY XAUTHORITY QT_QPA_PLATFORM=wayland XDG_CURRENT_DESKTOP
printf '%s\n%s\n' "\$DISPLAY" "\${XAUTHORITY:-}" >"$e2e_tmp/plasma-displays.tmp"
mv "$e2e_tmp/plasma-displays.tmp" "$e2e_tmp/plasma-displays"
QT_QPA_PLATFORM=wayland exec plasmashell
SESSION
chmod +x "$e2e_tmp/plasma-session.sh"
# The installed kwin_wayland carries a file capability that a container may refuse to
# grant; a copy carries none.
cp /usr/bin/kwin_wayland "$e2e_tmp/kwin_wayland"
session_program kwin_wayland "$e2e_tmp/kwin_wayland" --virtual --width 1440 --height 900 --xwayland \
  --no-lockscreen --socket "$WAYLAND_DISPLAY" --exit-with-session "$e2e_tmp/plasma-session.sh"
session_ready() { [ -s "$e2e_tmp/plasma-displays" ]; }
wait_for 60 "kwin_wayland to start the session" session_ready
{ read -r DISPLAY; read -r XAUTHORITY; } <"$e2e_tmp/plasma-displays"
export DISPLAY XAUTHORITY
[ -n "$XAUTHORITY" ] || unset XAUTHORITY
shell_on_bus() { dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetNameOwner string:org.kde.plasmashell; }
wait_for 60 "plasmashell on the session bus" shell_on_bus

take_screenshot() { /usr/bin/python3 "$(dirname "$0")/kwin_screenshot.py" "$1" 1440 900; }

run_until_installed '2011-05-01 12:00:00'
hide_main_window
screen_shows_wallpaper 1370 70 1407 95

images=$(plasma_images) || fail "Plasma's desktops do not hold a stretched image wallpaper"
[ -n "$images" ] || fail "Plasma reports no desktop"
while read -r image; do
  is_our_copy "$image" || fail "a Plasma desktop's Image does not name the program's copy"
done <<<"$images"
echo PASS
