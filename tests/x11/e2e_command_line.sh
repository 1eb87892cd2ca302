#!/usr/bin/env bash
# The command line: --help and --version answer without a display; an argument the
# program does not understand gets the usage on standard error and status 2, and no
# window is ever made on the display (a watcher of the root window sees none, and sees
# the window of a normal start).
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

# The watcher reports each window made on the screen; a marker window shows it is ready.
stdbuf -oL xev -root -event substructure >"$e2e_tmp/root-events" 2>&1 &
watcher=$!
created() { grep -c CreateNotify "$e2e_tmp/root-events" || true; }
created_more_than() { [ "$(created)" -gt "$1" ]; }
sleep 0.2
xmessage -timeout 1 marker >/dev/null 2>&1 &
wait_for 10 "the watcher to see the marker window" created_more_than 0
before=$(created)
run_args --minimized --frob
[ "$status" = 2 ] || fail "an unknown option ended with status $status"
[ "$(head -1 "$e2e_tmp/err")" = "calendar-tevorin: unknown option '--frob'" ] || fail "the error reads: $(cat "$e2e_tmp/err")"
[ "$(tail -n +2 "$e2e_tmp/err")" = "$usage" ] || fail "the usage after the error differs from --help's"
[ ! -s "$e2e_tmp/out" ] || fail "an unknown option wrote to standard output"
sleep 0.5
[ "$(created)" = "$before" ] || fail "an unknown option made a window"

# The same watcher sees the window of a start that is meant to make one.
run_program '2011-05-01 12:00:00'
wait_for 10 "the watcher to see the program's window" created_more_than "$before"
kill "$watcher"
echo "PASS"
