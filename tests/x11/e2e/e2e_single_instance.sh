#!/usr/bin/env bash
# Under a window manager: --minimized starts the window as an icon after the first
# refresh; a second start brings that window forward, restored, and ends with status 0
# without a refresh of its own, leaving one program; once the first program has crashed,
# a new start runs as usual.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
start_wm
month_picture 5 5
"${fake_clock[@]}" FAKETIME='@2011-05-01 12:00:00' setsid "$prog/calendar-tevorin" --minimized \
  >"$e2e_tmp/program.out" 2>"$e2e_tmp/program.err" &
program_pid=$!

wait_for 15 "the wallpaper to be recorded in the store" wallpaper_recorded
expect_minimized_main_window
is_viewable "$window" && fail "the minimized window is on the screen"

written=$(stat -c %Y.%s "$docs/currwall.bmp")
store_before=$(cat "$store")
second_status=0
timeout 10 "${fake_clock[@]}" FAKETIME='@2011-05-01 12:00:00' "$prog/calendar-tevorin" \
  >"$e2e_tmp/second.out" 2>"$e2e_tmp/second.err" || second_status=$?
[ "$second_status" = 0 ] || fail "the second start ended with status $second_status: $(cat "$e2e_tmp/second.err")"
wait_for 10 "the first window to be restored" window_restored
wait_for 10 "the first window to be on the screen" is_viewable "$window"
[ "$(xdotool search --name '^Calendar Tevorin$' | wc -l)" = 1 ] || fail "more than one main window"
kill -0 "$program_pid" || fail "the first program ended"
[ "$(stat -c %Y.%s "$docs/currwall.bmp")" = "$written" ] || fail "the second start wrote currwall.bmp"
[ "$(cat "$store")" = "$store_before" ] || fail "the second start changed the store"

# A crashed program holds nothing: the next start runs its own refresh and shows its window.
kill -KILL -- "-$program_pid"
wait_program
rm "$docs/currwall.bmp"
run_program '2011-05-01 12:00:00'
wait_for 15 "currwall.bmp from the start after the crash" test -f "$docs/currwall.bmp"
wait_for 10 "the new main window" main_window_viewable
echo "PASS"
