#!/usr/bin/env bash
# GNOME remembers the calendar: after the program installed it and ended, a gnome-shell
# started afresh (as at the next login; here it replaces the running one) shows the
# marked picture.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/gsettings_lib.sh"

start_desktop_x GNOME 1440x900
month_picture 5 5
start_system_bus
gsettings set org.gnome.desktop.notifications show-banners false

# start_shell NAME: a gnome-shell that replaces any running one, out of its overview.
start_shell() {
  shell_log=$e2e_tmp/session-$1.log
  session_program "$1" gnome-shell --x11 --replace --sm-disable
  shell_started() { grep -q 'GNOME Shell started' "$shell_log"; }
  wait_for 30 "gnome-shell to start" shell_started
  overview() {
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
      --method org.freedesktop.DBus.Properties."$1" org.gnome.Shell OverviewActive "${@:2}"
  }
  overview_left() { overview Set '<false>' && overview Get | grep -q false; }
  wait_for 15 "the shell to leave its overview" overview_left
}
start_shell gnome-shell
run_until_installed '2011-05-01 12:00:00'
"$X11_PROBE" close "$(main_window)"
wait_program
[ "$status" = 0 ] || fail "the program ended with status $status"

start_shell gnome-shell-again
screen_shows_wallpaper 1370 70 1407 95
echo PASS
