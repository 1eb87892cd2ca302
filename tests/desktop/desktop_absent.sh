#!/usr/bin/env bash
# A session that names a desktop whose program is not running (yet): the program falls
# back to the root window, which then shows the picture, with nothing on stderr, since
# the desktop gets the picture when its program comes; and nothing of the desktop is
# started on the way (a file manager started to take the picture would stay, drawing
# nothing).
source "$(dirname "$0")/desktop_lib.sh"

start_desktop_x LXDE 1440x900
month_picture 5 5

# XDG_CURRENT_DESKTOP, and the programs that must not be running afterwards.
cases=(
  "XFCE|xfdesktop"
  "KDE|plasmashell plasma_waitforname"
  "LXQt|pcmanfm-qt"
  "LXDE|pcmanfm"
)
for case in "${cases[@]}"; do
  IFS='|' read -r current programs <<<"$case"
  export XDG_CURRENT_DESKTOP=$current
  run_program '2011-05-01 12:00:00'
  # The window shows once the first refresh, and with it the installation, has ended.
  wait_for 30 "the main window" main_window_viewable
  wait_for 30 "the wallpaper to be recorded in the store" wallpaper_recorded
  [ ! -s "$e2e_tmp/program.err" ] || fail "$current: the program wrote to stderr: $(cat "$e2e_tmp/program.err")"
  hide_main_window
  screen_shows_wallpaper 1370 70 1407 95
  for program in $programs; do
    for pid in $(tagged_processes); do
      [ "$(cat "/proc/$pid/comm" 2>/dev/null)" != "$program" ] || fail "$current: $program was started"
    done
  done
  "$X11_PROBE" close "$(main_window)"
  wait_program
  echo "$current: nothing on stderr, and the root window shows the picture"
done
echo PASS
