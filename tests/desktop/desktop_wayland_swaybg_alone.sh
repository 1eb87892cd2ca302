#!/usr/bin/env bash
# The swaybg the program starts (under labwc, sway's socket hidden from the program) is on
# its own: the program's output piped to cat ends when the program ends, while swaybg
# goes on drawing; and a program started with the data folder and the Wayland display
# written otherwise ends that swaybg once its own draws, so that one swaybg runs.
source "$(dirname "$0")/desktop_wayland_lib.sh"

use_ordinary_user
start_wayland_folders labwc
month_picture 5 5
start_sway
unset SWAYSOCK
hand_over

"${fake_clock[@]}" FAKETIME='@2011-05-01 12:00:00' "$prog/calendar-tevorin" 2>&1 | cat >"$e2e_tmp/piped.out" &
reader=$!
one_swaybg() { [ "$(test_swaybgs | wc -l)" = 1 ]; }
wait_for 60 "the program's swaybg" one_swaybg
# Its refresh done: the swaybg has drawn and is recorded as the program's, which the
# second program's end of it goes by.
wait_for 60 "the wallpaper to be recorded in the store" wallpaper_recorded
first=$(test_swaybgs)
program=""
for pid in $(tagged_processes); do
  [ "$(readlink "/proc/$pid/exe")" = "$prog/calendar-tevorin" ] && program=$pid
done
[ -n "$program" ] || fail "the program is not found among the test's processes"
kill -TERM "$program"
reader_ended() { ! kill -0 "$reader" 2>/dev/null; }
wait_for 10 "the pipe of the program's output to end" reader_ended
[ -d "/proc/${first%% *}" ] || fail "the swaybg ended with the program"

# The same folder and display, written otherwise: a trailing slash, the socket's path.
XDG_DATA_HOME="$XDG_DATA_HOME/" WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" \
  XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR/" run_program '2011-05-01 12:00:00'
another_alone() {
  local shown
  shown=$(test_swaybgs)
  [ "$(wc -l <<<"$shown")" = 1 ] && [ "${shown%% *}" != "${first%% *}" ]
}
wait_for 60 "one swaybg, the second program's" another_alone
wait_for 60 "the main window" main_window_viewable
hide_main_window
screen_shows_wallpaper 1370 70 1407 95
echo PASS
