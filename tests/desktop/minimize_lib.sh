# Shared steps of the tests of the program's minimized start: the program started as its
# autostart entry starts it, and the window manager's view of its window.

# run_minimized 'YYYY-MM-DD HH:MM:SS': starts the program with --minimized on the faked
# clock and waits until it has installed the wallpaper and the window manager has taken
# its window; the window's id is left in $window.
run_minimized() {
  "${fake_clock[@]}" FAKETIME="@$1" \
    setsid "$prog/calendar-tevorin" --minimized >"$e2e_tmp/program.out" 2>"$e2e_tmp/program.err" &
  program_pid=$!
  wait_for 60 "the wallpaper to be recorded in the store" wallpaper_recorded
  # This start's own window, known by its process: the window of a program that ended just
  # before stays until the server has seen that program go. (After an earlier start the
  # store already names the wallpaper; the window is shown only once this start has
  # installed it, so the window manager's taking it is the wait for both.)
  own_window() {
    window=$(xdotool search --all --pid "$program_pid" --name '^Calendar Tevorin$' 2>/dev/null | head -1)
    [ -n "$window" ]
  }
  wait_for 30 "the main window" own_window
  managed() { [ -n "$(wm_state "$window")" ]; }
  # A desktop that is still starting can keep its window manager busy for a while.
  wait_for 60 "the window manager to take the window" managed
}

# expect_iconic WHEN: the window manager keeps the window as an icon, hidden (GNOME's and
# Cinnamon's keep it mapped for their previews).
expect_iconic() {
  iconic() { [ "$(wm_state "$window")" = Iconic ]; }
  wait_for 30 "the window to be minimized $1" iconic
  hidden() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
  wait_for 30 "the window to be hidden $1" hidden
}

# expect_minimize_allowed: the window manager offers the user to minimize the window.
expect_minimize_allowed() {
  xprop -id "$window" _NET_WM_ALLOWED_ACTIONS | grep -q '_NET_WM_ACTION_MINIMIZE' ||
    fail "the window manager does not allow minimizing: $(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)"
}

# restore_and_minimize: the window brought forward (by starting the program again, which
# brings the running one's window up and ends), then put away as Super+H does.
restore_and_minimize() {
  "$prog/calendar-tevorin" >"$e2e_tmp/second.out" 2>&1 || fail "the second start failed: $(cat "$e2e_tmp/second.out")"
  restored() { [ "$(wm_state "$window")" = Normal ] && is_viewable "$window" &&
    ! xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
  wait_for 30 "the window to be restored" restored
  xdotool windowminimize "$window"
  expect_iconic "after xdotool windowminimize"
  kill -0 "$program_pid" || fail "the program ended"
}
