#!/usr/bin/env bash
# XFCE with two monitors made with xrandr --setmonitor, LEFT shown by the output VNC-0
# and RIGHT by none: xfdesktop knows the left one by its output's name, and shows the
# marked May picture there; every monitor's backdrop, by either name, names the copy.
# xfdesktop starts with a stretched backdrop whose picture takes long to load (it comes
# through a pipe that the test fills a few seconds after the program has started): the
# program sets the other backdrops at once, leaves the shown one alone until xfdesktop has
# drawn it, and then changes only its picture, which xfdesktop draws once.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/desktop_xfce_lib.sh"

start_desktop_x XFCE 1440x900
xrandr --fb 2880x900
xrandr --setmonitor LEFT 1440/381x900/238+0+0 VNC-0 >/dev/null
xrandr --setmonitor '*RIGHT' 1440/381x900/238+1440+0 none >/dev/null
month_picture 5 5
start_window_manager xfwm4 xfwm4 --compositor=off --sm-client-disable
# xfdesktop shows the first workspace's backdrops on every workspace unless told otherwise.
shown=/backdrop/screen0/monitorVNC-0/workspace0
mkfifo "$e2e_tmp/slow.bmp"
xfconf-query -c xfce4-desktop -p "$shown/last-image" -n -t string -s "$e2e_tmp/slow.bmp"
xfconf-query -c xfce4-desktop -p "$shown/image-style" -n -t int -s 3
watch_redraws
start_xfdesktop
# xfdesktop is in its start-up load once it waits for the pipe's other end; only then does
# the program start, so that it meets the load (on a busy machine xfdesktop gets there
# late, and the program waits for its first drawing only so long).
loading_slow_picture() { grep -qx wait_for_partner /proc/"$xfdesktop_pid"/task/*/wchan; }
wait_for 60 "xfdesktop to open its start-up picture" loading_slow_picture

run_program '2011-05-01 12:00:00'
left_backdrop_set() { is_our_copy "$(xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitorLEFT/workspace0/last-image)"; }
wait_for 30 "the program to set the backdrops xfdesktop does not show" left_backdrop_set
# A span in which nothing may happen: the program, having set the other backdrops, must
# leave the shown one alone while xfdesktop is still loading it, and xfdesktop must not
# draw. There is no event to wait for in a change that must not come.
hold_for 1
[ "$(redraws)" = 0 ] || fail "xfdesktop drew before its start-up picture was read: the shown backdrop changed during the load"
[ "$(xfconf-query -c xfce4-desktop -p "$shown/last-image")" = "$e2e_tmp/slow.bmp" ] ||
  fail "the program changed the backdrop xfdesktop shows while xfdesktop was still loading it"
convert -size 1440x900 xc:'#204060' BMP3:"$e2e_tmp/start.bmp"
# Opening the pipe waits for xfdesktop to open its end, so the opening lies inside the limit
# too: a redirection of this shell's would wait for it with no limit at all.
timeout "$(scaled 30)" sh -c 'exec cat -- "$1" >"$2"' feed "$e2e_tmp/start.bmp" "$e2e_tmp/slow.bmp" ||
  fail "xfdesktop did not read its picture"
wait_for 60 "the wallpaper to be recorded in the store" wallpaper_recorded
wait_for 30 "the main window" main_window_viewable
hide_main_window
wait_for 30 "the left monitor to show currwall.bmp" left_monitor_shows_wallpaper
keep_screenshot "$e2e_tmp/screen.png" "$docs/currwall.bmp"
xfdesktop_survived
# Its start-up picture, then the program's.
[ "$(redraws)" = 2 ] || fail "xfdesktop drew the backdrop it shows $(redraws) times, not twice"

for monitor in VNC-0 LEFT RIGHT; do
  backdrop=/backdrop/screen0/monitor$monitor/workspace0
  is_our_copy "$(xfconf-query -c xfce4-desktop -p "$backdrop/last-image")" ||
    fail "$backdrop/last-image does not name the program's copy"
done
echo PASS
