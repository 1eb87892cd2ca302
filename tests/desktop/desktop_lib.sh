# Shared steps of the desktop tests: the end-to-end tests' own X server, home, XDG
# folders, program folder copy and faked clock (e2e_lib.sh), plus a private session bus,
# the desktop's programs started as its session would start them, and a screenshot of
# the screen with the program's window hidden compared with currwall.bmp. Everything the
# test started, the programs the bus started for it included, is stopped when it ends,
# whether it passed or not.
#
# The test's environment names the built program (TEVORIN_PROGRAM), its folder
# (TEVORIN_PROGRAM_DIR), the probe tool (X11_PROBE) and, optionally, a folder that keeps
# the screenshots for a person to look at (TEVORIN_SCREENSHOT_DIR).

# A private session bus: the test runs again inside dbus-run-session. Every process
# started from here on, those the bus starts on demand included, carries the tag, so
# that the clean-up finds them all.
# The bus and the programs it starts write to a log of their own, shown when the test
# fails.
if [ -z "${TEVORIN_DESKTOP_RUN:-}" ]; then
  TEVORIN_DESKTOP_RUN="$$-$(date +%s%N)"
  TEVORIN_BUS_LOG=$(mktemp "${TMPDIR:-/tmp}/tevorin-bus.XXXXXX")
  export TEVORIN_DESKTOP_RUN TEVORIN_BUS_LOG
  exec 9>&2 2>"$TEVORIN_BUS_LOG"
  exec dbus-run-session -- bash -c 'exec 2>&9 9>&-; exec bash "$0" "$@"' "$0" "$@"
fi

source "$(dirname "${BASH_SOURCE[0]}")/../x11/e2e_lib.sh"

test_name=$(basename "$0" .sh)

# The processes carrying this test's tag, except this shell and the bus with the
# dbus-run-session that owns it (which stops it when this shell ends).
tagged_processes() {
  local dir pid ppid
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    [ "$pid" != $$ ] && [ "$pid" != "$PPID" ] && [ "$pid" != "$BASHPID" ] || continue
    ppid=$(awk '/^PPid:/ {print $2}' "$dir/status" 2>/dev/null) || continue
    [ "$ppid" != "$PPID" ] || continue
    { tr '\0' '\n' <"$dir/environ"; } 2>/dev/null | grep -qxF "TEVORIN_DESKTOP_RUN=$TEVORIN_DESKTOP_RUN" && echo "$pid"
  done
  return 0
}

desktop_cleanup() {
  local status=$?
  local pids tries=0
  pids=$(tagged_processes)
  if [ -n "$pids" ]; then
    # shellcheck disable=SC2086
    kill -TERM $pids 2>/dev/null || true
    while [ -n "$(tagged_processes)" ] && [ "$tries" -lt 30 ]; do
      sleep 0.1
      tries=$((tries + 1))
    done
    pids=$(tagged_processes)
    # shellcheck disable=SC2086
    [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
  fi
  if [ "$status" -ne 0 ]; then
    local log
    for log in "$TEVORIN_BUS_LOG" "$e2e_tmp"/session-*.log; do
      [ -f "$log" ] || continue
      echo "--- $(basename "$log"):" >&2
      tail -n 30 "$log" >&2
    done
  fi
  rm -f "$TEVORIN_BUS_LOG"
  (exit "$status")
  e2e_cleanup
}
trap desktop_cleanup EXIT

# start_desktop_x NAME WxH: the X server and folders of e2e_lib.sh for a session whose
# XDG_CURRENT_DESKTOP is NAME, with a runtime folder of its own; the bus starts its
# programs in the same environment.
start_desktop_x() {
  start_x "$2"
  export XDG_CURRENT_DESKTOP="$1"
  export XDG_RUNTIME_DIR="$e2e_tmp/runtime"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  export XDG_SESSION_TYPE=x11
  # No accessibility bus: nothing here needs it, and it would be one more process.
  export NO_AT_BRIDGE=1
  dbus-update-activation-environment --all >/dev/null 2>&1 \
    || fail "cannot give the session bus the test's environment"
}

# session_program NAME COMMAND...: starts one of the desktop's programs in the
# background, its output in session-NAME.log.
session_program() {
  local name=$1
  shift
  "$@" >"$e2e_tmp/session-$name.log" 2>&1 &
}

# desktop_window CLASS: the viewable window of type _NET_WM_WINDOW_TYPE_DESKTOP whose
# WM_CLASS (instance or class, any case) is CLASS.
desktop_window() {
  local w
  for w in $(xdotool search --classname "^$1\$" 2>/dev/null) $(xdotool search --class "^$1\$" 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_DESKTOP' || continue
    is_viewable "$w" || continue
    echo "$w"
    return 0
  done
  return 1
}

# start_desktop CLASS SECONDS COMMAND...: starts the desktop program and waits until its
# desktop window is mapped.
start_desktop() {
  local class=$1 seconds=$2
  shift 2
  session_program "$class" "$@"
  wait_for "$seconds" "the desktop window of $class" desktop_window "$class"
}

# run_until_installed 'YYYY-MM-DD HH:MM:SS': runs the program on the faked clock and waits
# until its first refresh has installed the wallpaper and shown the window.
run_until_installed() {
  run_program "$1"
  wait_for 15 "the wallpaper to be recorded in the store" wallpaper_recorded
  wait_for 10 "the main window" main_window_viewable
}

# The program's window is hidden, so that the screen shows only the desktop.
hide_main_window() {
  local w
  w=$(main_window)
  [ -n "$w" ] || fail "the program has no window to hide"
  xdotool windowunmap --sync "$w"
}

# pixels_differing A B: how many pixels of the two pictures differ by more than a small
# tolerance (the desktops' colour handling rounds).
pixels_differing() {
  local count
  count=$(compare -metric AE -fuzz 6% "$1" "$2" null: 2>&1) || true
  # Large counts come in floating-point notation.
  printf '%.0f' "$count" 2>/dev/null || echo "$count"
}

# red_outline SHOT X1 Y1 X2 Y2: the 2-pixel outline of the rectangle in the screenshot is
# red.
red_outline() {
  local shot=$1 x1=$2 y1=$3 x2=$4 y2=$5 w h geometry count
  w=$((x2 - x1 + 1))
  h=$((y2 - y1 + 1))
  for geometry in "${w}x2+$x1+$y1" "${w}x2+$x1+$((y2 - 1))" "2x${h}+$x1+$y1" "2x${h}+$((x2 - 1))+$y1"; do
    convert "$shot" -crop "$geometry" +repage "$e2e_tmp/edge.png"
    count=$(compare -metric AE -fuzz 10% "$e2e_tmp/edge.png" -size "${geometry%%+*}" xc:'#FF0000' null: 2>&1 || true)
    [ "$count" = 0 ] || return 1
  done
}

# screen_shows_wallpaper X1 Y1 X2 Y2: a screenshot of the screen shows currwall.bmp
# (all but a few pixels, which the desktop's icons may cover) with the box's outline red.
# The desktop repaints in its own time, so the screenshot is taken again for a while.
screen_shows_wallpaper() {
  local shot="$e2e_tmp/screen.png" deadline=$((SECONDS + 15)) differing total width height
  read -r width height < <(identify -format '%w %h\n' "$docs/currwall.bmp")
  total=$((width * height))
  while :; do
    import -window root "$shot"
    differing=$(pixels_differing "$shot" "$docs/currwall.bmp")
    if [[ "$differing" =~ ^[0-9]+$ ]] && [ $((differing * 100)) -le $((total * 3)) ] && red_outline "$shot" "$@"; then
      break
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      keep_screenshot "$shot"
      fail "the screen does not show currwall.bmp with its box: $differing of $total pixels differ"
    fi
    sleep 0.5
  done
  echo "the screen shows currwall.bmp: $differing of $total pixels differ"
  keep_screenshot "$shot"
}

keep_screenshot() {
  [ -n "${TEVORIN_SCREENSHOT_DIR:-}" ] || return 0
  mkdir -p "$TEVORIN_SCREENSHOT_DIR"
  cp "$1" "$TEVORIN_SCREENSHOT_DIR/$test_name.png"
}

# The folder where the program keeps the desktop's copies of the picture.
copies_dir() { echo "${XDG_DATA_HOME:-$HOME/.local/share}/calendar-tevorin"; }

# is_our_copy PATH: the path names a copy in the program's folder that holds exactly
# the picture of currwall.bmp.
is_our_copy() {
  case "$1" in
    "$(copies_dir)"/*) ;;
    *) echo "$1 is not in $(copies_dir)" >&2; return 1 ;;
  esac
  cmp -s "$1" "$docs/currwall.bmp" || { echo "$1 is not the picture of currwall.bmp" >&2; return 1; }
}

# The program keeps its data in a folder whose name holds quotes, a backslash, a dollar
# sign, spaces and a non-ASCII letter, so that a path that reaches the desktop as text of
# some syntax (GVariant, JavaScript, a URI, a command line) has to be quoted right.
use_unusual_data_home() {
  export XDG_DATA_HOME="$HOME/data it's \"quoted\" \\ \$HOME ü"
}
