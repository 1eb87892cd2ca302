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
# that the clean-up finds them all. The bus and the programs it starts write to a log of
# their own, shown when the test fails.
if [ -z "${TEVORIN_DESKTOP_RUN:-}" ]; then
  TEVORIN_DESKTOP_RUN="$$-$(date +%s%N)"
  TEVORIN_BUS_LOG=$(mktemp "${TMPDIR:-/tmp}/tevorin-bus.XXXXXX")
  export TEVORIN_DESKTOP_RUN TEVORIN_BUS_LOG
  exec 9>&2 2>"$TEVORIN_BUS_LOG"
  exec dbus-run-session -- bash -c 'exec 2>&9 9>&-; exec bash "$0" "$@"' "$0" "$@"
fi

source "$(dirname "${BASH_SOURCE[0]}")/../x11/e2e/e2e_lib.sh"

test_name=$(basename "$0" .sh)

# The processes carrying this test's tag, except this shell and the bus with the
# dbus-run-session that owns it (which stops it when this shell ends).
tagged_processes() {
  local file pid key value
  for file in $(grep -lszxF "TEVORIN_DESKTOP_RUN=$TEVORIN_DESKTOP_RUN" /proc/[0-9]*/environ); do
    pid=${file#/proc/}
    pid=${pid%/environ}
    [ "$pid" != $$ ] && [ "$pid" != "$PPID" ] && [ "$pid" != "$BASHPID" ] || continue
    while read -r key value; do
      [ "$key" = PPid: ] && break
    done 2>/dev/null <"/proc/$pid/status" || continue
    [ "$value" != "$PPID" ] && echo "$pid"
  done
  return 0
}

desktop_cleanup() {
  local status=$?
  # Nothing here may end the clean-up early, and e2e_cleanup must see the test's status.
  set +e
  local pids deadline
  pids=$(tagged_processes)
  if [ -n "$pids" ]; then
    # shellcheck disable=SC2086
    kill -TERM $pids 2>/dev/null || true
    # What has not ended after a while of its own is killed.
    deadline=$((SECONDS + $(scaled 5)))
    while [ -n "$(tagged_processes)" ] && [ "$SECONDS" -lt "$deadline" ]; do
      sleep 0.1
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
  unset WAYLAND_DISPLAY SWAYSOCK
  # No accessibility bus: nothing here needs it, and it would be one more process.
  export NO_AT_BRIDGE=1
  # The compositing shells (Cinnamon, GNOME Shell, KWin) draw with Mesa's software
  # renderer here, whose rasterizer threads crashed Cinnamon now and then while several
  # desktops ran side by side; drawing in the shell's own thread avoids that.
  export LP_NUM_THREADS=0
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

# start_window_manager NAME COMMAND...: starts it and waits until it manages the screen.
start_window_manager() {
  local name=$1
  shift
  session_program "$name" "$@"
  wait_for 20 "the window manager $name" window_manager_running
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
  wait_for 60 "the wallpaper to be recorded in the store" wallpaper_recorded
  # The desktop's window manager maps the window, in its own time while the desktop is
  # still starting (a shell that has just started can keep it busy for half a minute on a
  # busy machine); when it does not, the failure says what became of the window.
  local seconds w
  seconds=$(scaled 60)
  local deadline=$((SECONDS + seconds))
  until main_window_viewable; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      # What the window manager made of the window, for the one reading the failure.
      for w in $(xdotool search --name '^Calendar Tevorin$' 2>/dev/null); do
        echo "window $w: $(xwininfo -id "$w" 2>/dev/null | grep 'Map State'); $(xprop -id "$w" WM_STATE WM_CLASS 2>/dev/null | tr '\n' ' ')" >&2
      done
      xprop -root _NET_CLIENT_LIST _NET_SUPPORTING_WM_CHECK >&2
      fail "timed out after ${seconds}s waiting for: the main window"
    fi
    sleep 0.05
  done
}

# The program's window is hidden, so that the screen shows only the desktop.
hide_main_window() {
  local w
  w=$(main_window)
  [ -n "$w" ] || fail "the program has no window to hide"
  xdotool windowunmap --sync "$w"
}

# The desktops' colour handling rounds: a screen and its wallpaper may differ this much.
desktop_fuzz=6%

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

# The rectangles (as ImageMagick drawing commands) of the panels and docks the window
# manager knows of, which lie over the desktop and hide part of its background.
dock_rectangles() {
  local w geometry x1 y1 x2 y2
  for w in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_DOCK' || continue
    is_viewable "$w" || continue
    geometry=$(xwininfo -id "$w" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
      /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, x + w - 1, y + h - 1}')
    read -r x1 y1 x2 y2 <<<"$geometry"
    echo "-draw"
    echo "rectangle $x1,$y1 $x2,$y2"
  done
}

# The strips of the screen outside the work area that the window manager reports, as
# ImageMagick drawing commands: the desktop's own panels lie there even when they are no
# windows of their own (GNOME's top bar is drawn by the compositor).
workarea_margins() {
  local x y w h sw sh
  read -r x y w h < <(xprop -root _NET_WORKAREA 2>/dev/null | awk -F'[=,]' 'NF >= 5 {print $2 + 0, $3 + 0, $4 + 0, $5 + 0}')
  [ -n "$h" ] || return 0
  read -r sw sh < <(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
  [ "$y" -le 0 ] || printf -- '-draw\nrectangle 0,0 %d,%d\n' $((sw - 1)) $((y - 1))
  [ $((y + h)) -ge "$sh" ] || printf -- '-draw\nrectangle 0,%d %d,%d\n' $((y + h)) $((sw - 1)) $((sh - 1))
  [ "$x" -le 0 ] || printf -- '-draw\nrectangle 0,0 %d,%d\n' $((x - 1)) $((sh - 1))
  [ $((x + w)) -ge "$sw" ] || printf -- '-draw\nrectangle %d,0 %d,%d\n' $((x + w)) $((sw - 1)) $((sh - 1))
  return 0
}

# take_screenshot FILE: the screen as the X server shows it; a compositor's tests give
# their own.
take_screenshot() { import -window root "$1"; }

# left_monitor_shows_wallpaper: the 1440 x 900 monitor at the screen's top left shows
# currwall.bmp (all but 3 % of its pixels) with the box of 1 May, in a screenshot kept in
# $e2e_tmp/screen.png.
left_monitor_shows_wallpaper() {
  local total=$((1440 * 900)) differing
  import -window root "$e2e_tmp/screen.png"
  convert "$e2e_tmp/screen.png" -crop 1440x900+0+0 +repage "$e2e_tmp/left.png"
  differing=$(differing_pixels "$desktop_fuzz" "$e2e_tmp/left.png" "$docs/currwall.bmp")
  [[ "$differing" =~ ^[0-9]+$ ]] && [ $((differing * 100)) -le $((total * 3)) ] &&
    red_outline "$e2e_tmp/left.png" 1370 70 1407 95
}

# screen_shows_wallpaper X1 Y1 X2 Y2: the screen shows currwall.bmp with its box.
screen_shows_wallpaper() { screen_shows "$docs/currwall.bmp" "$@"; }

# screen_shows PICTURE [X1 Y1 X2 Y2]: a screenshot of the screen shows the picture where
# no panel covers it (all but a few pixels, which the desktop's icons may cover), with the
# box's outline red when a box is given. The desktop repaints in its own time, so the
# screenshot is taken again for a while: 30 s, or screen_seconds.
screen_shows() {
  local picture=$1 shot="$e2e_tmp/screen.png" seconds differing total width height
  shift
  seconds=$(scaled "${screen_seconds:-30}")
  local deadline=$((SECONDS + seconds))
  local -a docks
  read -r width height < <(identify -format '%w %h\n' "$picture")
  total=$((width * height))
  while :; do
    take_screenshot "$shot"
    mapfile -t docks < <(dock_rectangles; workarea_margins)
    if [ ${#docks[@]} -gt 0 ]; then
      convert "$shot" -fill black "${docks[@]}" "$e2e_tmp/screen-open.png"
      convert "$picture" -fill black "${docks[@]}" "$e2e_tmp/wall-open.png"
      differing=$(differing_pixels "$desktop_fuzz" "$e2e_tmp/screen-open.png" "$e2e_tmp/wall-open.png")
    else
      differing=$(differing_pixels "$desktop_fuzz" "$shot" "$picture")
    fi
    if [[ "$differing" =~ ^[0-9]+$ ]] && [ $((differing * 100)) -le $((total * 3)) ] &&
      { [ $# -eq 0 ] || red_outline "$shot" "$@"; }; then
      break
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      keep_screenshot "$shot" "$picture"
      fail "the screen does not show $(basename "$picture") with its box after ${seconds}s: $differing of $total pixels differ"
    fi
    sleep 0.5
  done
  echo "the screen shows $(basename "$picture"): $differing of $total pixels differ"
  keep_screenshot "$shot" "$picture"
}

# keep_screenshot SHOT PICTURE: a copy of the screenshot for a person to look at, named
# after the test and the picture it was compared with.
keep_screenshot() {
  [ -n "${TEVORIN_SCREENSHOT_DIR:-}" ] || return 0
  mkdir -p "$TEVORIN_SCREENSHOT_DIR"
  local picture
  picture=$(basename "$2")
  cp "$1" "$TEVORIN_SCREENSHOT_DIR/$test_name-${picture%.*}.png"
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

# KDE Plasma as its session starts it: the window manager, then the shell, which shows a
# desktop window for the screen.
start_plasma() {
  export QT_QPA_PLATFORM=xcb
  dbus-update-activation-environment QT_QPA_PLATFORM >/dev/null 2>&1 || fail "cannot update the bus's environment"
  start_window_manager kwin kwin_x11
  start_desktop plasmashell 60 plasmashell
}

# plasma_images: the path of the image wallpaper of each of Plasma's desktops, one a line,
# as the shell's own settings hold it (a file:// URI); it fails when a desktop's
# wallpaper is not a stretched image.
plasma_images() {
  local uris uri plugin fill
  uris=$(dbus-send --session --print-reply=literal --dest=org.kde.plasmashell /PlasmaShell \
    org.kde.PlasmaShell.evaluateScript string:"var all = desktops(); for (var i = 0; i < all.length; ++i) {
      var d = all[i]; d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];
      print(d.wallpaperPlugin + ' ' + d.readConfig('FillMode') + ' ' + d.readConfig('Image') + '\n'); }") || return 1
  while read -r plugin fill uri; do
    [ -n "$uri" ] || continue
    [ "$plugin" = org.kde.image ] || { echo "a desktop's wallpaper is $plugin, not org.kde.image" >&2; return 1; }
    [ "$fill" = 0 ] || { echo "a desktop's FillMode is $fill, not 0 (stretched)" >&2; return 1; }
    case "$uri" in file://*) ;; *) echo "a desktop's Image is $uri, not a file URI" >&2; return 1 ;; esac
    uri=${uri#file://}
    printf '%b\n' "${uri//%/\\x}"
  done <<<"$uris"
}
