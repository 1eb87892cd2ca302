# Shared by the Wine end-to-end tests; sourced, not run. A session is one test's world: its
# own X server, a fresh Wine prefix and home folder, and the program copied into the
# prefix's Program Files with its pictures. Everything it starts is stopped on exit, also
# when a check fails.
#
# Use: session_start WORKDIR PROGRAM.exe PICTURES_DIR WIDTHxHEIGHT [xvnc]
# PICTURES_DIR holds the month pictures (2/, 4/, 5/) and grid1440.jpg; with PROGRAM.exe
# "-" nothing is copied, for a test that installs the program itself. With "xvnc" the X
# server is Xvnc, whose resolution xrandr can change; otherwise Xvfb.

set -euo pipefail

log() { echo "[$(date +%T)] $*"; }
source "$(dirname "${BASH_SOURCE[0]}")/../test_lib.sh"
# Its checks start Wine programs: poll less often.
wait_poll=0.2

session_pids=()
xvfb_pid=""

session_cleanup() {
  local status=$?
  set +e
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null; done
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
  fi
  for pid in "${session_pids[@]}"; do wait "$pid" 2>/dev/null; done
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  # A prefix takes several hundred megabytes; the logs and pictures stay for a look.
  [ -n "${WINEPREFIX:-}" ] && rm -rf "$WINEPREFIX"
  [ $status -eq 0 ] && log "passed" || log "failed; files in $session_dir"
  exit $status
}

# Runs a command in the background as part of the session; its pid is in $last_pid.
session_spawn() {
  "$@" &
  last_pid=$!
  session_pids+=("$last_pid")
}

session_start() {
  session_dir=$1
  local exe=$2 pictures=$3 screen=$4 server=${5:-xvfb}
  rm -rf "$session_dir"
  mkdir -p "$session_dir"
  trap session_cleanup EXIT
  trap 'exit 130' INT TERM

  # The server picks a free display itself and tells which; -noreset keeps the root
  # window's contents when the last client goes.
  local displayfile=$session_dir/display
  : >"$displayfile"
  if [ "$server" = xvnc ]; then
    Xvnc -displayfd 3 -geometry "$screen" -depth 24 -SecurityTypes None -rfbport -1 \
      -noreset -nolisten tcp 3>"$displayfile" >"$session_dir/xserver.log" 2>&1 &
  else
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -noreset -nolisten tcp \
      3>"$displayfile" >"$session_dir/xserver.log" 2>&1 &
  fi
  xvfb_pid=$!
  wait_for 20 "the X server" test -s "$displayfile"
  export DISPLAY=":$(head -n1 "$displayfile")"
  log "X server on $DISPLAY, screen $screen"

  export WINEPREFIX=$session_dir/prefix WINEARCH=win64 WINEDEBUG=-all
  # No Mono or Gecko installers, no menu entries for the desktop.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # Wine links the prefix's user folders (Documents among them) to the home folder.
  export HOME=$session_dir/home XDG_CONFIG_HOME=$session_dir/home/.config
  export XDG_DATA_HOME=$session_dir/home/.local/share
  unset XDG_DOCUMENTS_DIR
  mkdir -p "$HOME"
  # Wine takes the user's locale from the environment, and makes the C locale en-US, whose
  # week starts on Sunday. The sessions' card is English with Monday first, as the C
  # locale's is on Linux; a test of another locale runs the program with its own LC_ALL.
  export LC_ALL=en_GB.UTF-8
  # faketime must fake only the clock: faked file times make Wine think the prefix is
  # out of date and rebuild it at every start.
  export NO_FAKE_STAT=1 FAKETIME_DONT_FAKE_MONOTONIC=1

  log "making a fresh Wine prefix"
  wineboot -i >"$session_dir/wineboot.log" 2>&1
  wineserver -w

  local user
  user=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 ! -name Public -printf '%f\n' | head -n1)
  documents=$WINEPREFIX/drive_c/users/$user/Documents
  [ -d "$documents" ] || fail "the prefix has no Documents folder"

  program_dir="$WINEPREFIX/drive_c/Program Files/Calendar Tevorin"
  program_win='C:\Program Files\Calendar Tevorin\calendar-tevorin.exe'
  [ "$exe" != - ] || return 0
  mkdir -p "$program_dir"
  cp "$exe" "$program_dir/"
  for layout in 2 4 5; do
    mkdir -p "$program_dir/$layout"
    cp "$pictures/$layout/"*.jpg "$program_dir/$layout/"
  done
  cp "$pictures/grid1440.jpg" "$program_dir/"
}

# A pixel of a picture file as "R,G,B".
pixel() {
  convert "$1" -format "%[fx:round(255*p{$2,$3}.r)],%[fx:round(255*p{$2,$3}.g)],%[fx:round(255*p{$2,$3}.b)]" info:
}

expect_pixel() {
  local file=$1 x=$2 y=$3 want=$4 got
  got=$(pixel "$file" "$x" "$y")
  [ "$got" = "$want" ] || fail "$(basename "$file") at ($x, $y) is $got, expected $want"
}

# Checks that a saved picture is the JPEG with exactly the box (left, top) - (right,
# bottom) on it: its outer edge on the rectangle, two pixels wide, inward, in red.
expect_marked_picture() {
  local file=$1 jpeg=$2 l=$3 t=$4 r=$5 b=$6 red=255,0,0 xy
  local name
  name=$(basename "$file")
  for xy in "$l $t" "$((l + 1)) $((t + 1))" "$r $b" "$((r - 1)) $((b - 1))" \
    "$(((l + r) / 2)) $t" "$(((l + r) / 2)) $b" "$l $(((t + b) / 2))" "$r $(((t + b) / 2))"; do
    expect_pixel "$file" $xy $red
  done
  for xy in "$((l - 1)) $t" "$((r + 1)) $b" "$((l + 2)) $((t + 2))" "$((r - 2)) $((b - 2))" \
    "$(((l + r) / 2)) $((t - 1))" "$(((l + r) / 2)) $((b + 1))"; do
    [ "$(pixel "$file" $xy)" != $red ] || fail "$name is red at ($xy), off the box's frame"
  done
  convert "$jpeg" -fill '#ff0000' -stroke none +antialias \
    -draw "rectangle $l,$t $r,$((t + 1))" -draw "rectangle $l,$((b - 1)) $r,$b" \
    -draw "rectangle $l,$t $((l + 1)),$b" -draw "rectangle $((r - 1)),$t $r,$b" \
    "$session_dir/expected-$name.png"
  local diff
  diff=$(differing_pixels "$wine_fuzz" "$file" "$session_dir/expected-$name.png")
  [ "$diff" = 0 ] || fail "$name differs from $(basename "$jpeg") with the box in $diff pixels"
}

# Layout 5's stamp sheet has places of 40 x 32 for its 38 x 26 cells, days 1..31 from left
# to right. Its columns are equally wide, so one row holds the weekday look of every column,
# then one row for each month its weekend's look; its digits, 16 x 32, start at row 416, a
# row for each month.
# sheet5_row MONTH WEEKDAY: the row of the stamps of a weekday (Monday = 1) of the month,
# in weeks whose weekend is Saturday and Sunday.
sheet5_row() {
  if [ "$2" -le 5 ]; then echo 0; else echo "$1"; fi
}
sheet5_digits_top=416

# JPEG decoders round differently: a saved picture and the one expected may differ this
# much.
wine_fuzz=3%

# The registry values under HKCU\Control Panel\Desktop, one "name type value" a line.
desktop_values() {
  wine reg query 'HKCU\Control Panel\Desktop' 2>/dev/null | tr -d '\r' | sed -n 's/^    //p' | sort
}

# Whether an X window with the given name is mapped and viewable; sets $window_geometry.
window_viewable() {
  local id
  for id in $(xdotool search --name "$1" 2>/dev/null); do
    if xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then
      window_geometry=$(xwininfo -id "$id" | sed -n 's/^ *-geometry //p')
      window_id=$id
      return 0
    fi
  done
  return 1
}

# The program's main windows in the session, one "visible iconic" line each (0 or 1), as
# the probe program sees them; needs $window_probe.
main_windows() {
  wine "$window_probe" 2>/dev/null | tr -d '\r'
}
# Whether the program's windows are exactly these lines, e.g. "1 1": one, shown minimized.
main_windows_are() {
  [ "$(main_windows)" = "$1" ]
}
# Whether a window of the program is shown: it is hidden while the first refresh runs.
main_window_shown() {
  main_windows | grep -q '^1 '
}

# click_at [--window ID] X Y: moves the pointer to (X, Y) on the screen (or in the X
# window ID) and clicks there once Wine has taken the move, which changes the session's
# time of its last input; a pointer that is there already came with a move taken before.
# Needs $window_probe.
click_at() {
  local before input
  before=$(pointer_at)
  input=$(last_input)
  xdotool mousemove "$@"
  if [ "$(pointer_at)" != "$before" ]; then
    wait_for 30 "Wine to take the pointer's move" input_since "$input"
  fi
  xdotool click 1
}
pointer_at() { xdotool getmouselocation | cut -d' ' -f1,2; }  # "x:X y:Y"
last_input() { wine "$window_probe" input 2>/dev/null | tr -d '\r'; }
input_since() { [ "$(last_input)" != "$1" ]; }

# Runs the silent installer, with any further arguments (such as /D=FOLDER); the installer
# has ended when it returns.
install_silently() {
  local installer=$1 status=0
  shift
  wine "$installer" /S "$@" >"$session_dir/install.log" 2>&1 || status=$?
  [ $status -eq 0 ] || fail "the silent install exited with $status"
}
