#!/usr/bin/env bash
# A session that names a desktop whose program is not running: the desktop's setter says
# what is missing, the program falls back to the root window, which then shows the
# picture, and nothing of the desktop is started on the way (a file manager started to
# take the picture would stay, drawing nothing).
source "$(dirname "$0")/desktop_lib.sh"

start_desktop_x LXDE 1440x900
month_picture 5 5

# XDG_CURRENT_DESKTOP, the desktop's name in messages, what its setter finds missing, and
# the programs that must not be running afterwards.
cases=(
  "XFCE|XFCE|no desktop window of xfdesktop is shown|xfdesktop"
  "KDE|KDE Plasma|Plasma's shell (org.kde.plasmashell) is not on the session bus|plasmashell plasma_waitforname"
  "LXQt|LXQt|pcmanfm-qt (org.pcmanfm.PCManFM) is not on the session bus|pcmanfm-qt"
  "LXDE|LXDE|no desktop window of pcmanfm is shown|pcmanfm"
)
for case in "${cases[@]}"; do
  IFS='|' read -r current name missing programs <<<"$case"
  export XDG_CURRENT_DESKTOP=$current
  run_program '2011-05-01 12:00:00'
  expected="cannot set the wallpaper on $name: $missing; set on the root window instead"
  # The window shows once the first refresh, and with it the installation, has ended.
  wait_for 30 "the main window" main_window_viewable
  grep -qF "$expected" "$e2e_tmp/program.err" || fail "$current: the program did not report: $expected"
  hide_main_window
  screen_shows_wallpaper 1370 70 1407 95
  for program in $programs; do
    for pid in $(tagged_processes); do
      [ "$(cat "/proc/$pid/comm" 2>/dev/null)" != "$program" ] || fail "$current: $program was started"
    done
  done
  "$X11_PROBE" close "$(main_window)"
  wait_program
  echo "$current: reported, and the root window shows the picture"
done
echo PASS
