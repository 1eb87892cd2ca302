# Shared steps of the tests whose home folder has an odd name (bytes that are not UTF-8,
# a line break), sourced after desktop_lib.sh.

# use_home NAME: the session's home becomes the folder NAME (any bytes but '/'), with
# the folders and settings that start_x made; the programs started from here on, the
# desktop's own among them, live in it. The bus's activation environment cannot hold a
# value that is not UTF-8, so what it starts keeps the earlier home: a service that
# keeps files in the home is started with start_bus_service.
use_home() {
  local old=$HOME
  export HOME="$e2e_tmp/$1"
  mkdir -p "$HOME"
  cp -a "$old/." "$HOME/"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
  docs="$HOME/Papers"
  store="$XDG_CONFIG_HOME/calendar-tevorin/user.reg"
  dbus-update-activation-environment HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME >/dev/null 2>&1 || true
}

# start_bus_service NAME: starts the session bus's service of that name, as its service
# file says, in the test's environment, the home included, and waits until it owns the
# name.
start_bus_service() {
  local name=$1 command
  command=$(sed -n 's/^Exec=//p' "/usr/share/dbus-1/services/$name.service")
  [ -n "$command" ] || fail "no service file for $name"
  # shellcheck disable=SC2086
  session_program "$name" $command
  owned() { [ -n "$(bus_pid "$1")" ]; }
  wait_for 10 "$name on the session bus" owned "$name"
}

# bus_pid NAME: the process that owns the name on the session bus.
bus_pid() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID "string:$1" 2>/dev/null | awk '{print $NF}'
}

# still_running NAME PID: the desktop's program still runs as the same process.
still_running() {
  [ -n "$2" ] || fail "no process id of $1 to check"
  kill -0 "$2" 2>/dev/null || fail "$1 (process $2) has ended"
}

# is_runtime_copy PATH: the path names a copy of currwall.bmp in the session's runtime
# folder.
is_runtime_copy() {
  case "$1" in
    "$XDG_RUNTIME_DIR/calendar-tevorin/"*) ;;
    *) echo "$1 is not in $XDG_RUNTIME_DIR/calendar-tevorin" >&2; return 1 ;;
  esac
  cmp -s "$1" "$docs/currwall.bmp" || { echo "$1 is not the picture of currwall.bmp" >&2; return 1; }
}

# refused_without_runtime_folder DESKTOP PATH: the program, run once with no runtime
# folder, says on standard error that it cannot set the wallpaper on DESKTOP (its name
# as the message gives it), naming the path as PATH, and that it turned to the root
# window instead (which leaves alone a root that the desktop's window hides); it is then
# closed.
refused_without_runtime_folder() {
  XDG_RUNTIME_DIR='' run_program '2011-05-01 12:00:00'
  said() { grep -qF "cannot set the wallpaper on $1" "$e2e_tmp/program.err"; }
  wait_for 30 "the program's message that $1 cannot be handed the path" said "$1"
  wait_for 30 "the main window" main_window_viewable
  grep -F "cannot set the wallpaper on $1" "$e2e_tmp/program.err" | grep -qF "$2" \
    || fail "the message does not name the path as $2: $(cat "$e2e_tmp/program.err")"
  grep -qE "; (set on|nor on) the root window" "$e2e_tmp/program.err" \
    || fail "the picture did not go to the root window: $(cat "$e2e_tmp/program.err")"
  echo "without a runtime folder: $(grep -F "cannot set the wallpaper on $1" "$e2e_tmp/program.err")"
  "$X11_PROBE" close "$(main_window)"
  wait_program
  [ "$status" = 0 ] || fail "closing the window ended the program with status $status"
}
