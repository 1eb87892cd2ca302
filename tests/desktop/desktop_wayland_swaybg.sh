#!/usr/bin/env bash
# A wlroots compositor with no IPC of ours (here sway, its socket hidden from the program
# and the session naming labwc) across midnight: the program starts a swaybg of its own
# for the 1 May picture, then one for the 2 May picture, and ends the first once the
# second draws. The screen shows each day's picture in turn.
source "$(dirname "$0")/desktop_wayland_lib.sh"

use_ordinary_user
start_wayland_folders labwc
use_unusual_data_home
month_picture 5 5
start_sway
unset SWAYSOCK
expected_picture "$prog/5/5.jpg" "$e2e_tmp/may-1.png" 1370 70 1407 95    # row 1, Sunday
expected_picture "$prog/5/5.jpg" "$e2e_tmp/may-2.png" 1070 101 1107 126  # row 2, Monday
hand_over

# Started 8 s before midnight, the first refresh installs the 1 May picture a few seconds
# before the day changes.
run_until_installed '2011-05-01 23:59:52'
hide_main_window
screen_shows "$e2e_tmp/may-1.png" 1370 70 1407 95
first=$(test_swaybgs)
[ "$(wc -l <<<"$first")" = 1 ] || fail "not one swaybg runs: $first"
first_pid=${first%% *}
recorded=$(cat "$XDG_RUNTIME_DIR/calendar-tevorin/swaybg-$WAYLAND_DISPLAY.pid")
[ "$recorded" = "$first_pid" ] || fail "the runtime folder records $recorded, not the swaybg $first"
picture=$(sed -n 's/.* -i \(.*\) -m stretch .*/\1/p' <<<"$first")
is_our_copy "$picture" || fail "the swaybg does not show our copy stretched: $first"

screen_shows "$e2e_tmp/may-2.png" 1070 101 1107 126
first_ended() { [ ! -d "/proc/$first_pid" ] || grep -q '^State:[[:space:]]*Z' "/proc/$first_pid/status"; }
wait_for 10 "the 1 May swaybg to end" first_ended
second=$(test_swaybgs)
[ "$(wc -l <<<"$second")" = 1 ] || fail "not one swaybg runs: $second"
[ "$(cat "$XDG_RUNTIME_DIR/calendar-tevorin/swaybg-$WAYLAND_DISPLAY.pid")" = "${second%% *}" ] \
  || fail "the runtime folder does not record the swaybg $second"
echo PASS
