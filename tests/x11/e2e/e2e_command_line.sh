#!/usr/bin/env bash
# The command line: --help and --version answer without a display, and a start without
# one says why it cannot start; what it echoes of its arguments and names is escaped; an argument the program does not understand gets the
# usage on standard error and status 2, and no window is ever made on the display (a
# watcher of the root window sees none, and sees the window of a normal start).
source "$(dirname "$0")/e2e_lib.sh"

start_x 1024x768
month_picture 2 5
program=$prog/calendar-tevorin

# run_args ARGS...: runs the program without waiting for a window; status in $status.
run_args() {
  status=0
  timeout 10 "$program" "$@" >"$e2e_tmp/out" 2>"$e2e_tmp/err" || status=$?
}

DISPLAY= run_args --help
[ "$status" = 0 ] || fail "--help ended with status $status"
grep -q '^Usage: calendar-tevorin \[--minimized\]' "$e2e_tmp/out" || fail "--help printed: $(cat "$e2e_tmp/out")"
for option in --minimized --help --version; do
  grep -q -- "^  $option " "$e2e_tmp/out" || fail "--help does not describe $option"
done
[ ! -s "$e2e_tmp/err" ] || fail "--help wrote to standard error: $(cat "$e2e_tmp/err")"
usage=$(cat "$e2e_tmp/out")

DISPLAY= run_args --version
[ "$status" = 0 ] || fail "--version ended with status $status"
[ "$(cat "$e2e_tmp/out")" = "calendar-tevorin $TEVORIN_VERSION" ] || fail "--version printed: $(cat "$e2e_tmp/out")"

# Without an X display to reach, the program says why and ends with status 1.
for display in unset :$((${DISPLAY#:} + 1000)); do
  if [ "$display" = unset ]; then
    env -u DISPLAY WAYLAND_DISPLAY=wayland-0 timeout 10 "$program" >"$e2e_tmp/out" 2>"$e2e_tmp/err" && status=0 || status=$?
    expected="Calendar Tevorin: cannot start: this program needs an X display (under Wayland, the compositor's Xwayland), and DISPLAY is not set"
  else
    DISPLAY=$display run_args
    expected="Calendar Tevorin: cannot open the X display $display that DISPLAY names"
  fi
  [ "$status" = 1 ] || fail "with DISPLAY $display the program ended with status $status"
  [ "$(cat "$e2e_tmp/err")" = "$expected" ] || fail "with DISPLAY $display the error reads: $(cat "$e2e_tmp/err")"
done

# Text from outside reaches the terminal escaped: an argument that would set its title,
# a display name with a colour in it.
run_args $'--x\e]0;PWNED\a'
[ "$status" = 2 ] || fail "an argument with control characters ended with status $status"
[ "$(head -1 "$e2e_tmp/err")" = "calendar-tevorin: unknown option '--x\\x1b]0;PWNED\\x07'" ] ||
  fail "the error reads: $(head -1 "$e2e_tmp/err" | od -c | head -3)"
DISPLAY=$':1\e[31m' run_args
[ "$status" = 1 ] || fail "with a display name holding an escape the program ended with status $status"
[ "$(cat "$e2e_tmp/err")" = "Calendar Tevorin: cannot open the X display :1\\x1b[31m that DISPLAY names" ] ||
  fail "the error reads: $(od -c "$e2e_tmp/err" | head -3)"

# The watcher reports each window made on the screen. A marker window that it reports
# shows that it is watching; the marker's end that it reports, that it has reported every
# window made before.
stdbuf -oL xev -root -event substructure >"$e2e_tmp/root-events" 2>&1 &
watcher=$!
created() { grep -c CreateNotify "$e2e_tmp/root-events" || true; }
created_more_than() { [ "$(created)" -gt "$1" ]; }
destroyed_more_than() { [ "$(grep -c DestroyNotify "$e2e_tmp/root-events" || true)" -gt "$1" ]; }
# marker_seen: the watcher has reported a window; until it has, a marker is made, one at
# a time, so that no marker comes after the one it reports.
marker=""
marker_seen() {
  created_more_than 0 && return 0
  if [ -z "$marker" ] || ! kill -0 "$marker" 2>/dev/null; then
    xmessage -timeout 1 marker >/dev/null 2>&1 &
    marker=$!
  fi
  return 1
}
wait_for 20 "the watcher to see a marker window" marker_seen
wait "$marker" || true
wait_for 20 "the watcher to see the marker end" destroyed_more_than 0
marker_windows=$(created)
before=$(created)
run_args --minimized --frob
[ "$status" = 2 ] || fail "an unknown option ended with status $status"
[ "$(head -1 "$e2e_tmp/err")" = "calendar-tevorin: unknown option '--frob'" ] || fail "the error reads: $(cat "$e2e_tmp/err")"
[ "$(tail -n +2 "$e2e_tmp/err")" = "$usage" ] || fail "the usage after the error differs from --help's"
[ ! -s "$e2e_tmp/out" ] || fail "an unknown option wrote to standard output"
# The program has ended: once a marker's end is reported, so is any window it made.
ended=$(grep -c DestroyNotify "$e2e_tmp/root-events" || true)
xmessage -timeout 1 marker >/dev/null 2>&1 || true
wait_for 20 "the watcher to see the marker end" destroyed_more_than "$ended"
[ "$(created)" = $((before + marker_windows)) ] || fail "an unknown option made a window"
before=$(created)

# The same watcher sees the window of a start that is meant to make one.
run_program '2011-05-01 12:00:00'
wait_for 10 "the watcher to see the program's window" created_more_than "$before"
kill "$watcher"
echo "PASS"
