#!/usr/bin/env bash
# Two displays of one user, 1440 x 900 and 1024 x 768, each with a session bus and an
# LXQt desktop of its own, and one home folder: each display's program gives its desktop
# a copy of its own, and the other's clean-up leaves it alone, so each desktop shows the
# picture of its own size although both programs save the same currwall.bmp.
source "$(dirname "$0")/desktop_lib.sh"

start_desktop_x LXQt 1440x900
month_picture 5 5
month_picture 2 5
export QT_QPA_PLATFORM=xcb
start_desktop pcmanfm-qt 20 pcmanfm-qt --desktop
first_display=$DISPLAY

# The second display: an X server and a session bus of its own.
fifo="$e2e_tmp/second-displayfd"
mkfifo "$fifo"
Xvnc -displayfd 3 -geometry 1024x768 -depth 24 -SecurityTypes None -rfbport -1 -noreset \
  3>"$fifo" >"$e2e_tmp/session-second-xvnc.log" 2>&1 &
read -r -t "$(scaled 20)" number <"$fifo" || fail "the second X server did not start: $(cat "$e2e_tmp/session-second-xvnc.log")"
second_display=":$number"
dbus-daemon --session --nofork --print-address=1 >"$e2e_tmp/second-bus-address" 2>"$e2e_tmp/session-second-bus.log" &
has_address() { [ -s "$e2e_tmp/second-bus-address" ]; }
wait_for 10 "the second session bus" has_address
second_bus=$(head -1 "$e2e_tmp/second-bus-address")

# on_second COMMAND...: runs the command on the second display and its bus.
on_second() { DISPLAY=$second_display DBUS_SESSION_BUS_ADDRESS=$second_bus "$@"; }
on_second dbus-update-activation-environment --all >/dev/null 2>&1 || fail "cannot give the second bus the test's environment"
on_second session_program second-pcmanfm-qt pcmanfm-qt --desktop
on_second wait_for 20 "the desktop window of pcmanfm-qt on the second display" desktop_window pcmanfm-qt

# The first display's program installs, and its picture is kept before the second's
# replaces currwall.bmp.
run_until_installed '2011-05-01 12:00:00'
cp "$docs/currwall.bmp" "$e2e_tmp/first.bmp"
on_second "${fake_clock[@]}" FAKETIME='@2011-05-01 12:00:00' \
  setsid "$prog/calendar-tevorin" >"$e2e_tmp/session-second-program.log" 2>&1 &
on_second wait_for 30 "the main window on the second display" main_window_viewable
cp "$docs/currwall.bmp" "$e2e_tmp/second.bmp"
[ "$(identify -format '%wx%h' "$e2e_tmp/first.bmp")" = 1440x900 ] || fail "the first display's picture is not 1440 x 900"
[ "$(identify -format '%wx%h' "$e2e_tmp/second.bmp")" = 1024x768 ] || fail "the second display's picture is not 1024 x 768"

# One copy for each display, holding that display's picture.
copies=$(copies_dir)
for display in "$first_display" "$second_display"; do
  owner="${display#:}.0"
  found=("$copies/wallpaper-$owner-"*.bmp)
  [ ${#found[@]} = 1 ] && [ -f "${found[0]}" ] || fail "not one copy for display $display: $(ls "$copies")"
  [ "$display" = "$first_display" ] && picture="$e2e_tmp/first.bmp" || picture="$e2e_tmp/second.bmp"
  cmp -s "${found[0]}" "$picture" || fail "the copy for display $display is not its picture"
done

hide_main_window
screen_shows "$e2e_tmp/first.bmp" 1370 70 1407 95
(
  export DISPLAY=$second_display
  hide_main_window
  screen_shows "$e2e_tmp/second.bmp" 967 54 997 72
) || fail "the second display does not show its own picture"
echo PASS
