#!/usr/bin/env bash
# An upgrade replaces the program's module while the program runs, before the program has
# loaded it: the program goes on with the module of its own build, the file it found at its
# start, and never loads the new one. The X server is held stopped meanwhile, so that the
# program waits for its connection, with its module not loaded yet, until the file has
# been replaced.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 5
module="$prog/lib/calendar-tevorin-services.so"
kill -STOP "$xvnc_pid"
x_stopped=1
resume_x() { if [ -n "$x_stopped" ]; then kill -CONT "$xvnc_pid"; x_stopped=""; fi; }
# A test that fails while the server is stopped lets it go first, so that it can be ended.
e2e_stop() { resume_x; fail "$@"; }

run_program '2011-05-01 12:00:00'
holds_module() {
  local fd
  for fd in "/proc/$program_pid/fd/"*; do
    [ "$(readlink "$fd" 2>/dev/null)" = "$module" ] && return 0
  done
  return 1
}
deadline=$((SECONDS + $(scaled 20)))
until holds_module; do
  [ "$SECONDS" -lt "$deadline" ] || e2e_stop "the program did not open its module"
  sleep 0.05
done
grep -qF "$module" "/proc/$program_pid/maps" && e2e_stop "the program loaded its module before it needed it"

# As a package's upgrade does it: the new file is written beside, then renamed over the old.
cp "$TEVORIN_FAKE_MODULES/other_build.so" "$module.new"
mv -f "$module.new" "$module"
resume_x

# The window's drawing needs the module: once the window is shown, the module is loaded.
program_ended() { [ ! -e "/proc/$program_pid" ] || [ "$(cut -d' ' -f3 "/proc/$program_pid/stat")" = Z ]; }
shown_or_ended() { main_window_viewable || program_ended; }
wait_for 20 "the main window" shown_or_ended
program_ended && { wait_program; fail "the program ended with status $status"; }
loaded_own() { grep -qF "$module (deleted)" "/proc/$program_pid/maps"; }
wait_for 10 "the program to load the module it opened at its start" loaded_own
[ -s "$docs/currwall.bmp" ] || fail "currwall.bmp was not saved"
[ ! -s "$e2e_tmp/program.err" ] || fail "standard error is not empty: $(cat "$e2e_tmp/program.err")"
echo PASS
