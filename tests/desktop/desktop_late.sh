#!/usr/bin/env bash
# desktop_late.sh xfce|lxde|lxqt: the desktop's own program comes 10 s after the
# program, as at a login where the autostart entries race, in a home whose desktop
# settings still name an earlier day's copy (as after yesterday's session). Until it
# comes the root window shows the calendar; once its desktop window is up, the calendar
# reaches it within 5 s, and not the earlier day's picture, with nothing on stderr.
source "$(dirname "$0")/desktop_lib.sh"

desktop=${1:?which desktop: xfce, lxde or lxqt}
case "$desktop" in
  xfce) start_desktop_x XFCE 1440x900 ;;
  lxde) start_desktop_x LXDE 1440x900 ;;
  lxqt) start_desktop_x LXQt 1440x900 ;;
  *) fail "no such desktop: $desktop" ;;
esac
month_picture 5 5

# Yesterday's copy, a picture plainly not the calendar, named as the program names its
# copies for this display, and named in the desktop's settings.
owner=${DISPLAY#:}
earlier="$(copies_dir)/wallpaper-${owner%%.*}.0-1-1.bmp"
mkdir -p "$(copies_dir)"
convert -size 1440x900 xc:'#2080C0' -type TrueColor "BMP3:$earlier"
case "$desktop" in
  xfce)
    source "$(dirname "$0")/desktop_xfce_lib.sh"
    backdrop=/backdrop/screen0/monitorVNC-0/workspace0
    xfconf-query -c xfce4-desktop -p "$backdrop/last-image" -n -t string -s "$earlier"
    xfconf-query -c xfce4-desktop -p "$backdrop/image-style" -n -t int -s 3
    start_window_manager xfwm4 xfwm4 --compositor=off --sm-client-disable
    # xfdesktop maps its window once it has drawn a backdrop, and names the picture.
    start_late() {
      start_xfdesktop
      wait_for 60 "xfdesktop to draw its backdrop" xfdesktop_drawn
      wait_for 10 "the desktop window of xfdesktop" desktop_window xfdesktop
    }
    ;;
  lxde)
    mkdir -p "$XDG_CONFIG_HOME/pcmanfm/default"
    printf '[*]\nwallpaper_mode=stretch\nwallpaper=%s\n' "$earlier" >"$XDG_CONFIG_HOME/pcmanfm/default/desktop-items-0.conf"
    start_late() { start_desktop pcmanfm 20 pcmanfm --desktop; }
    ;;
  lxqt)
    export QT_QPA_PLATFORM=xcb
    dbus-update-activation-environment QT_QPA_PLATFORM >/dev/null 2>&1 || fail "cannot update the bus's environment"
    mkdir -p "$XDG_CONFIG_HOME/pcmanfm-qt/default"
    printf '[Desktop]\nWallpaper=%s\nWallpaperMode=stretch\n' "$earlier" >"$XDG_CONFIG_HOME/pcmanfm-qt/default/settings.conf"
    start_late() { start_desktop pcmanfm-qt 20 pcmanfm-qt --desktop; }
    ;;
esac

started=$SECONDS
run_until_installed '2011-05-01 12:00:00'
hide_main_window
# Meanwhile the root window shows it.
screen_shows_wallpaper 1370 70 1407 95

# The desktop comes 10 s after the program: this is the scenario, not a wait for a state.
while [ $((SECONDS - started)) -lt 10 ]; do sleep 0.2; done
start_late
up=$(date +%s%N)
screen_shows_wallpaper 1370 70 1407 95
took=$((($(date +%s%N) - up) / 1000000))
echo "the calendar was on the desktop's window ${took} ms after it came"
[ "$took" -le $(($(scaled 5) * 1000)) ] || fail "the calendar reached the desktop only ${took} ms after it came"
[ ! -s "$e2e_tmp/program.err" ] || fail "the program wrote to stderr: $(cat "$e2e_tmp/program.err")"
echo PASS
