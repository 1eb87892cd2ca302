#!/usr/bin/env bash
# Under a window manager: a --minimized start whose first refresh fails (no month picture)
# has its window there, as an icon, while its message waits for someone. A second
# --minimized start leaves that icon as it is; a plain second start brings it forward.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
start_wm
"${fake_clock[@]}" FAKETIME='@2011-05-01 12:00:00' setsid "$prog/calendar-tevorin" --minimized \
  >"$e2e_tmp/program.out" 2>"$e2e_tmp/program.err" &
program_pid=$!

wait_for 15 "the error message" message_viewable
grep -qF "$prog/5/5.jpg" "$e2e_tmp/program.err" || fail "standard error does not name the picture: $(cat "$e2e_tmp/program.err")"
# The program's own window, known by the pid it declares (_NET_WM_PID).
own_window() {
  window=$(xdotool search --all --pid "$program_pid" --name '^Calendar Tevorin$' 2>/dev/null | head -1)
  [ -n "$window" ]
}
wait_for 10 "a main window with the program's pid" own_window
iconic() { [ "$(wm_state "$window")" = Iconic ]; }
wait_for 10 "the window to be an icon" iconic
is_viewable "$window" && fail "the minimized window is on the screen"

second_start() {
  local status=0
  timeout "$(scaled 10)" "${fake_clock[@]}" FAKETIME='@2011-05-01 12:00:00' "$prog/calendar-tevorin" "$@" \
    >"$e2e_tmp/second.out" 2>"$e2e_tmp/second.err" || status=$?
  [ "$status" = 0 ] || fail "the second start $* ended with status $status: $(cat "$e2e_tmp/second.err")"
}
second_start --minimized
# A request of our own to the window manager, after anything the second start asked of it:
# once it is done, that start's requests have been handled too.
"$X11_PROBE" keep-above "$window"
above() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
wait_for 10 "the window manager to handle a later request" above
[ "$(wm_state "$window")" = Iconic ] || fail "a --minimized second start restored the window: $(wm_state "$window")"

second_start
wait_for 10 "the window to be restored" window_restored
wait_for 10 "the window to be on the screen" is_viewable "$window"
kill -0 "$program_pid" || fail "the program ended"
echo "PASS"
