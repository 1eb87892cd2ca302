# Shared steps of the tests in which a desktop's own program starts afresh after the
# program has ended, as at the next login, and shows the calendar it was given.

# run_and_close 'YYYY-MM-DD HH:MM:SS': the program's first refresh installs the wallpaper,
# then the program is closed and ends.
run_and_close() {
  run_until_installed "$1"
  "$X11_PROBE" close "$(main_window)"
  wait_program
  [ "$status" = 0 ] || fail "the program ended with status $status"
}

# stop_desktop_program PID: ends the desktop program this test started, as the end of the
# session does.
stop_desktop_program() {
  local pid=$1
  kill -TERM "$pid"
  stopped() { ! kill -0 "$pid" 2>/dev/null; }
  wait_for 15 "the desktop program to end" stopped
}
