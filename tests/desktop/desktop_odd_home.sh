#!/usr/bin/env bash
# desktop_odd_home.sh xfce|mate|lxqt: the session's home folder is named with bytes that
# are not UTF-8 (H\xff\xfe), which these desktops' settings, held as text, cannot name.
# Run without a runtime folder, the program hands the desktop nothing, says why naming
# the path, and sets the root window instead; run with one, it gives the desktop its copy
# there, and the screen shows the calendar. Either way the desktop's own programs run on
# as the same processes.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/desktop_odd_home_lib.sh"

desktop=${1:?which desktop: xfce, mate or lxqt}
case "$desktop" in
  xfce) start_desktop_x XFCE 1440x900 ;;
  mate) start_desktop_x MATE 1440x900 ;;
  lxqt) start_desktop_x LXQt 1440x900 ;;
  *) fail "no such desktop: $desktop" ;;
esac
use_home $'H\xff\xfe'
printed='/H\xff\xfe/.local/share/calendar-tevorin is not UTF-8 text'
month_picture 5 5

# The desktop's programs, and its setting of the picture: the path it names (read after
# each run), and the processes that must outlive both runs.
case "$desktop" in
  xfce)
    source "$(dirname "$0")/desktop_xfce_lib.sh"
    start_bus_service org.xfce.Xfconf
    start_window_manager xfwm4 xfwm4 --compositor=off --sm-client-disable
    start_xfdesktop
    wait_for 60 "xfdesktop to draw its backdrop" xfdesktop_drawn
    name=XFCE
    pids=("xfdesktop=$xfdesktop_pid" "xfconfd=$(bus_pid org.xfce.Xfconf)")
    shown_picture() { xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitorVNC-0/workspace0/last-image; }
    ;;
  mate)
    source "$(dirname "$0")/gsettings_lib.sh"
    start_bus_service ca.desrt.dconf
    start_desktop desktop_window 20 caja --force-desktop -n
    name=MATE
    pids=("caja=$!")
    shown_picture() { setting_path org.mate.background picture-filename; }
    ;;
  lxqt)
    export QT_QPA_PLATFORM=xcb
    start_desktop pcmanfm-qt 20 pcmanfm-qt --desktop
    name=LXQt
    pids=("pcmanfm-qt=$(bus_pid org.pcmanfm.PCManFM)")
    # pcmanfm-qt's settings are Qt's: \xHH stands for a character that is not ASCII.
    # Qt reads the home's name as text, in which the bytes that are not UTF-8 become
    # other characters, so its settings are in a folder of that name.
    shown_picture() {
      local settings
      settings=$(find "$e2e_tmp" -path '*/pcmanfm-qt/default/settings.conf' | head -1)
      [ -n "$settings" ] || return 0
      sed -n 's/^Wallpaper=//p' "$settings" |
        perl -CO -pe 's/\\(x([0-9a-fA-F]{1,4})|.)/defined $2 ? chr(hex $2) : $1/ge'
    }
    ;;
esac
before=$(shown_picture || true)

refused_without_runtime_folder "$name" "$printed"
[ "$(shown_picture || true)" = "$before" ] || fail "$name was handed a picture: $(shown_picture)"
for entry in "${pids[@]}"; do still_running "${entry%%=*}" "${entry#*=}"; done

run_until_installed '2011-05-01 12:00:00'
hide_main_window
screen_shows_wallpaper 1370 70 1407 95
is_runtime_copy "$(shown_picture)" || fail "$name does not show the program's copy in the runtime folder"
for entry in "${pids[@]}"; do still_running "${entry%%=*}" "${entry#*=}"; done
[ "$desktop" != xfce ] || xfdesktop_survived
echo PASS
