#!/usr/bin/env bash
# GNOME, with the program started where XDG_CONFIG_HOME differs from the session's (a
# terminal that exports another): its own view of the dconf files is not the session's,
# but the write reaches GNOME through the session's settings service. The screen shows
# the calendar, the background's setting names the program's copy, and that copy is
# there, with nothing on stderr.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/gsettings_lib.sh"

start_desktop_x GNOME 1440x900
month_picture 5 5
start_system_bus
gsettings set org.gnome.desktop.notifications show-banners false
start_gnome_shell gnome-shell
leave_overview

# The program's own configuration folder: its settings store goes there too, and its
# documents folder is named there as in the session's.
own_config="$HOME/terminal-config"
mkdir -p "$own_config"
cp "$XDG_CONFIG_HOME/user-dirs.dirs" "$own_config/"
store="$own_config/calendar-tevorin/user.reg"
program_as=(env XDG_CONFIG_HOME="$own_config")

run_until_installed '2011-05-01 12:00:00'
names_our_copy org.gnome.desktop.background picture-uri
hide_main_window
screen_shows_wallpaper 1370 70 1407 95
[ ! -s "$e2e_tmp/program.err" ] || fail "the program wrote to stderr: $(cat "$e2e_tmp/program.err")"
echo PASS
