# Shared steps of the end-to-end tests: each test gets its own X server (Xvnc, which can
# change its resolution), its own home and XDG folders, and a copy of the program folder;
# everything it started is stopped when it ends, whether it passed or not.
#
# The test's environment names the built program (TEVORIN_PROGRAM), its folder with any
# pictures built beside it (TEVORIN_PROGRAM_DIR) and the probe tool (X11_PROBE).
set -euo pipefail
# The program speaks the C locale unless a test chooses another; the tools keep UTF-8,
# for the paths with letters beyond ASCII that some tests give the folders.
export LC_ALL=C.UTF-8
source "$(dirname "${BASH_SOURCE[0]}")/../../test_lib.sh"

e2e_tmp=$(mktemp -d "${TMPDIR:-/tmp}/tevorin-e2e.XXXXXX")
xvnc_pid=""
program_pid=""
# Other process groups the test started (a window manager), stopped before the X server.
e2e_groups=()
# A command the test wants run last, after everything it started has stopped.
e2e_finally=""
prog="$e2e_tmp/prog"
docs=""
store=""

e2e_cleanup() {
  local status=$?
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
    kill -TERM -- "-$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  local group
  for group in "${e2e_groups[@]}"; do
    kill -TERM -- "-$group" 2>/dev/null || true
    wait "$group" 2>/dev/null || true
    # The group's other processes (the settings service its bus started) may still be
    # saving into the home, which is removed below.
    local deadline=$((SECONDS + $(scaled 5)))
    while kill -0 -- "-$group" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.05; done
    kill -KILL -- "-$group" 2>/dev/null || true
  done
  if [ -n "$xvnc_pid" ]; then
    kill -TERM "$xvnc_pid" 2>/dev/null || true
    wait "$xvnc_pid" 2>/dev/null || true
  fi
  if [ -n "$e2e_finally" ]; then eval "$e2e_finally" || status=1; fi
  if [ "$status" -ne 0 ]; then
    echo "--- the program's standard error:" >&2
    cat "$e2e_tmp/program.err" >&2 2>/dev/null || true
  fi
  rm -rf "$e2e_tmp"
  exit "$status"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

# start_x WxH: an X server on a free display, with its own home and XDG folders.
start_x() {
  local fifo="$e2e_tmp/displayfd"
  mkfifo "$fifo"
  Xvnc -displayfd 3 -geometry "$1" -depth 24 -SecurityTypes None -rfbport -1 -noreset \
    3>"$fifo" >"$e2e_tmp/xvnc.log" 2>&1 &
  xvnc_pid=$!
  local number
  read -r -t "$(scaled 20)" number <"$fifo" || fail "the X server did not start: $(cat "$e2e_tmp/xvnc.log")"
  export DISPLAY=":$number"
  test_home
}

# test_home: the test's own home and XDG folders, and the program folder's copy.
test_home() {
  export HOME="$e2e_tmp/home"
  export XDG_CONFIG_HOME="$HOME/.config"
  export XDG_DATA_HOME="$HOME/.local/share"
  export XDG_CACHE_HOME="$HOME/.cache"
  export TZ=UTC
  mkdir -p "$XDG_CONFIG_HOME"
  printf 'XDG_DOCUMENTS_DIR="$HOME/Papers"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
  # The package test installs the program with its autostart entry for the whole machine
  # while other tests run; a desktop session started meanwhile (cinnamon-session,
  # lxsession …) would start that installed program too, which then owns the screen's one
  # instance and leaves the test's own start to bring it forward and end. The user's own
  # entry of that name hides the machine's, as a user who turned it off would have.
  mkdir -p "$XDG_CONFIG_HOME/autostart"
  printf '[Desktop Entry]\nType=Application\nName=Calendar Tevorin\nExec=calendar-tevorin --minimized\nHidden=true\n' \
    >"$XDG_CONFIG_HOME/autostart/calendar-tevorin.desktop"
  docs="$HOME/Papers"
  store="$XDG_CONFIG_HOME/calendar-tevorin/user.reg"
  mkdir -p "$prog"
  cp "$TEVORIN_PROGRAM" "$prog/calendar-tevorin"
  # The module the program loads from its own folder.
  mkdir -p "$prog/lib"
  cp "$(dirname "$TEVORIN_PROGRAM")/lib/calendar-tevorin-services.so" "$prog/lib/"
}

# start_wm: a window manager on the test's display, as in a desktop session: it keeps a
# minimized window as an icon (WM_STATE) and answers activation requests. Its session bus
# and settings service live in its process group and stop with it.
start_wm() {
  NO_AT_BRIDGE=1 GIO_USE_VFS=local setsid dbus-run-session -- xfwm4 --compositor=off \
    >"$e2e_tmp/wm.log" 2>&1 &
  e2e_groups+=("$!")
  wait_for 20 "the window manager" window_manager_running
}
# wm_state WINDOW: Normal or Iconic, as the window manager records it.
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | awk '/window state:/ {print $3}'; }

layout_size() {
  case "$1" in
    2) echo 1024x768 ;;
    4) echo 1280x1024 ;;
    5) echo 1440x900 ;;
  esac
}

# picture RELATIVE-PATH [SIZE]: puts the picture into the program folder copy: the one
# built beside the program when there is one, else one made here.
picture() {
  local rel=$1 size=${2:-}
  mkdir -p "$(dirname "$prog/$rel")"
  if [ -f "$TEVORIN_PROGRAM_DIR/$rel" ]; then
    cp "$TEVORIN_PROGRAM_DIR/$rel" "$prog/$rel"
  else
    convert -size "$size" gradient:'#1d3f73-#a9c8ec' \
      -fill '#f4f1e8' -draw 'rectangle 1000,50 1430,270' "$prog/$rel"
  fi
}
month_picture() { picture "$1/$2.jpg" "$(layout_size "$1")"; }

# run_program 'YYYY-MM-DD HH:MM:SS' [RATE]: starts the program in its own process group,
# with the clock starting at that time, and running RATE times as fast when given (its
# ticks, waits and minute's retry too, for a test that would otherwise wait them out). Only the clock is faked: with faked file times the
# font caches look out of date and are rebuilt at every start. libfaketime is preloaded
# as the faketime command would preload it, but without that command: a faketime that is
# killed leaves its semaphore behind, and a later one given the same process id refuses
# to start.
run_program() {
  "${program_as[@]}" "${fake_clock[@]}" FAKETIME="@$1${2:+ x$2}" \
    setsid "$prog/calendar-tevorin" >"$e2e_tmp/program.out" 2>"$e2e_tmp/program.err" &
  program_pid=$!
}
# as_ordinary_user: from here on the program runs as an ordinary user (nobody), who owns
# the test's home but not the program folder, as with an installed program.
program_as=()
as_ordinary_user() {
  chmod 755 "$e2e_tmp"
  chown -R nobody:nogroup "$HOME"
  program_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
}
# The same preload as a command prefix, for tests that start the program themselves:
# "${fake_clock[@]}" FAKETIME='@YYYY-MM-DD HH:MM:SS' COMMAND...
fake_clock=(env NO_FAKE_STAT=1 LD_PRELOAD='/usr/$LIB/faketime/libfaketime.so.1')

# wait_program: waits for the program to end; its exit status is then in $status.
status=""
wait_program() {
  status=0
  wait "$program_pid" || status=$?
  program_pid=""
}

# The main window, known by its class (its instance name): the error message carries the
# same title, and a test that closed it in place of the main window would wait for an end
# that does not come.
main_window() { xdotool search --classname '^calendar-tevorin$' 2>/dev/null | head -1; }
is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
main_window_viewable() {
  local w
  w=$(main_window)
  [ -n "$w" ] && is_viewable "$w"
}
# expect_minimized_main_window: waits for the main window and for the window manager to
# take it, and fails unless it started minimized (an icon); its id is left in $window.
expect_minimized_main_window() {
  has_main_window() { [ -n "$(main_window)" ]; }
  wait_for 10 "the main window" has_main_window
  window=$(main_window)
  managed() { [ -n "$(wm_state "$window")" ]; }
  wait_for 10 "the window manager to take the window" managed
  [ "$(wm_state "$window")" = Iconic ] || fail "the window started $(wm_state "$window"), not minimized"
}
# Whether the window that expect_minimized_main_window found is shown normally again.
window_restored() { [ "$(wm_state "$window")" = Normal ]; }
# The unhandled-error message window.
message() { xdotool search --classname '^calendar-tevorin-error$' 2>/dev/null | head -1; }
message_viewable() {
  local w
  w=$(message)
  [ -n "$w" ] && is_viewable "$w"
}
# The program has installed its wallpaper when the store names it, read as the program reads
# it (an odd path is kept in another form than a quoted string).
wallpaper_recorded() { [ "$("$FILE_CHECK" wallpaper "$store" 2>/dev/null)" = "$docs/currwall.bmp" ]; }
root_pixmap() { xprop -root "$1" 2>/dev/null | awk '/pixmap id/ {print $NF}'; }

# expected_picture JPEG|BMP OUT [X1 Y1 X2 Y2]: the picture as decoded, with the program's
# box (2 pixels wide, inside the rectangle) drawn on it.
expected_picture() {
  local jpeg=$1 out=$2
  shift 2
  case $jpeg in
    *.bmp) cp "$jpeg" "$e2e_tmp/decoded.bmp" ;;
    *) djpeg -bmp "$jpeg" >"$e2e_tmp/decoded.bmp" ;;
  esac
  local draw=()
  if [ $# -eq 4 ]; then
    local x1=$1 y1=$2 x2=$3 y2=$4
    draw=(-draw "rectangle $x1,$y1 $x2,$((y1 + 1))" -draw "rectangle $x1,$((y2 - 1)) $x2,$y2"
          -draw "rectangle $x1,$y1 $((x1 + 1)),$y2" -draw "rectangle $((x2 - 1)),$y1 $x2,$y2")
  fi
  convert "$e2e_tmp/decoded.bmp" +antialias -fill '#FF0000' -stroke none "${draw[@]}" "$out"
}

# bmp_pixel FILE X Y: the pixel of a bottom-up 24-bit bitmap as RRGGBB, read directly so
# that it can be polled cheaply.
bmp_pixel() {
  local file=$1 x=$2 y=$3
  local header width height stride
  header=$(od -An -tu4 -j18 -N8 "$file") || return 1
  read -r width height <<<"$header"
  stride=$(((width * 3 + 3) / 4 * 4))
  od -An -tx1 -j$((54 + (height - 1 - y) * stride + x * 3)) -N3 "$file" | awk '{print $3 $2 $1}'
}

# guide_expected OUT: what the guide tool must save: the program folder's grid1440.jpg
# with the layout grid's lines drawn on it in red.
guide_expected() {
  local draw=() x y
  for y in 70 95 101 126 132 157 163 188 195 220 227 252; do
    draw+=(-draw "rectangle 0,$y 1440,$((y + 1))")
  done
  for x in 1070 1107 1120 1157 1170 1207 1220 1257 1270 1307 1320 1357 1370 1407; do
    draw+=(-draw "rectangle $x,0 $((x + 1)),900")
  done
  djpeg -bmp "$prog/grid1440.jpg" >"$e2e_tmp/decoded.bmp"
  convert "$e2e_tmp/decoded.bmp" +antialias -fill '#FF0000' -stroke none "${draw[@]}" "$1"
}
