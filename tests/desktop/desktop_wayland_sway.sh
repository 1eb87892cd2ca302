#!/usr/bin/env bash
# sway on 1 May 2011, with neither the session's type nor its desktop naming sway: the
# program, an Xwayland client, sets sway's background through sway's IPC, and the swaybg
# that sway starts shows the marked May picture from our copy, whose path must survive
# sway's command syntax. A minimized start keeps the window in sway's scratchpad, out of
# sight; a second start brings it back.
source "$(dirname "$0")/desktop_wayland_lib.sh"

use_ordinary_user
start_wayland_folders ""
export XDG_SESSION_TYPE=x11  # as a session started from a display manager's X11 entry may say
use_unusual_data_home
# sway's command syntax on top: a second command after ";" and ",", a command substitution
# when sway expands the path; none may run.
export XDG_DATA_HOME="$XDG_DATA_HOME; exec touch $e2e_tmp/owned-1, exec touch $e2e_tmp/owned-2 \$(touch $e2e_tmp/owned-3)"
month_picture 5 5
start_sway

run_until_installed '2011-05-01 12:00:00'
hide_main_window
screen_shows_wallpaper 1370 70 1407 95
shown=$(test_swaybgs)
[ "$(wc -l <<<"$shown")" = 1 ] || fail "not one swaybg runs: $shown"
picture=$(sed -n 's/.* -i \(.*\) -m stretch .*/\1/p' <<<"$shown")
is_our_copy "$picture" || fail "sway's swaybg does not show our copy stretched: $shown"
owned=$(find "$e2e_tmp" -maxdepth 1 -name "owned-*")
[ -z "$owned" ] || fail "a command in the picture's path ran: $owned"
stop_program

# Minimized: the window waits in the scratchpad, and the screen shows the whole picture.
"${fake_clock[@]}" FAKETIME='@2011-05-01 12:00:00' setsid "$prog/calendar-tevorin" --minimized \
  >"$e2e_tmp/program.out" 2>"$e2e_tmp/program.err" &
program_pid=$!
has_main_window() { [ -n "$(main_window)" ]; }
wait_for 30 "the main window" has_main_window
window=$(main_window)
in_scratchpad() { [ "$(sway_window_place "$window")" = "__i3_scratch false" ]; }
wait_for 30 "the window to go to sway's scratchpad" in_scratchpad
screen_shows_wallpaper 1370 70 1407 95

# A second start brings it back and ends.
"${as_user[@]}" "$prog/calendar-tevorin" >>"$e2e_tmp/program.out" 2>>"$e2e_tmp/program.err" \
  || fail "the second start failed"
shown_again() { [ "$(sway_window_place "$window")" = "1 true" ]; }
wait_for 10 "the window to come back from the scratchpad" shown_again
kill -0 "$program_pid" || fail "the first program ended"
echo PASS
