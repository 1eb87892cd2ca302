# Shared steps of the Wayland desktop tests: the compositor runs headless on a runtime
# folder and buses of the test's own, and the program is one of its Xwayland clients.
# Run as root, the test runs in a mount namespace of its own whose /tmp/.X11-unix is
# empty, so that the only X server it sees is the compositor's Xwayland (mutter takes the
# first display number whose socket is free there). Screenshots come from the
# compositor, which composites everything the X screen does not show.
if [ "$(id -u)" = 0 ] && [ -z "${TEVORIN_WAYLAND_NAMESPACE:-}" ]; then
  export TEVORIN_WAYLAND_NAMESPACE=1
  [ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
  exec unshare --mount --propagation private bash "$0" "$@"
fi
if [ -n "${TEVORIN_WAYLAND_NAMESPACE:-}" ] && ! mountpoint -q /tmp/.X11-unix; then
  mount -t tmpfs -o mode=1777 tevorin-x11-unix /tmp/.X11-unix
fi

source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/gsettings_lib.sh"

# The command prefix that runs a command as the session's user: nobody but the test's
# own user, unless use_ordinary_user says otherwise.
as_user=()
session_user=$(id -un)

# use_ordinary_user: the session and the program run as an ordinary user when the test
# runs as root (sway refuses to run as root): nobody, or TEVORIN_TEST_USER. That user
# owns the test's folders and cannot reach the root's session bus, so it gets none.
use_ordinary_user() {
  [ "$(id -u)" = 0 ] || return 0
  session_user=${TEVORIN_TEST_USER:-nobody}
  id "$session_user" >/dev/null 2>&1 || fail "there is no user $session_user to run the session as"
  as_user=(setpriv --reuid="$session_user" --regid="$(id -g "$session_user")" --clear-groups
           env -u DBUS_SESSION_BUS_ADDRESS)
  fake_clock=("${as_user[@]}" "${fake_clock[@]}")
}

# hand_over: what the test has made so far belongs to the session's user.
hand_over() {
  [ ${#as_user[@]} -eq 0 ] || chown -R "$session_user" "$e2e_tmp"
}

# start_wayland_folders NAME: the home, XDG folders and runtime folder of e2e_lib.sh for
# a Wayland session whose XDG_CURRENT_DESKTOP is NAME ("" leaves it unset).
start_wayland_folders() {
  test_home
  if [ -n "$1" ]; then export XDG_CURRENT_DESKTOP="$1"; else unset XDG_CURRENT_DESKTOP; fi
  export XDG_SESSION_TYPE=wayland
  export XDG_RUNTIME_DIR="$e2e_tmp/runtime"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  unset DISPLAY WAYLAND_DISPLAY SWAYSOCK XAUTHORITY
  export NO_AT_BRIDGE=1
  share_environment
}

# share_environment: the programs the session bus starts (the settings service among
# them) get the test's environment, as it is now.
share_environment() {
  dbus-update-activation-environment --all >/dev/null 2>&1 \
    || fail "cannot give the session bus the test's environment"
}

# remove_stale_x_locks DISPLAY...: removes the lock files in /tmp of the displays whose
# X server has gone without removing its own (a compositor that crashes on SIGTERM takes
# its Xwayland along), so that they hold no display number of the machine's.
remove_stale_x_locks() {
  local display pid
  for display in "$@"; do
    pid=$(tr -d ' ' <"/tmp/.X${display#:}-lock" 2>/dev/null) || continue
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || rm -f "/tmp/.X${display#:}-lock"
  done
}

# -- sway --------------------------------------------------------------------------

take_sway_screenshot() { "${as_user[@]}" grim "$1"; }

# start_sway [LINE]: sway headless with one 1440 x 900 output and Xwayland, and the line
# in its configuration; SWAYSOCK, WAYLAND_DISPLAY and DISPLAY then name its socket, its
# display and its Xwayland.
start_sway() {
  printf 'xwayland enable\noutput HEADLESS-1 resolution 1440x900\n%s\n' "${1:-}" >"$e2e_tmp/sway.conf"
  hand_over
  session_program sway "${as_user[@]}" env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman sway -c "$e2e_tmp/sway.conf"
  sway_socket() { compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock"; }
  wait_for 20 "sway's IPC socket" sway_socket
  SWAYSOCK=$(sway_socket | head -1)
  export SWAYSOCK
  local socket
  for socket in "$XDG_RUNTIME_DIR"/wayland-*; do
    [[ "$socket" == *.lock ]] || { WAYLAND_DISPLAY=$(basename "$socket"); break; }
  done
  export WAYLAND_DISPLAY
  # sway gives its clients the display of its Xwayland, which starts with the first one.
  "${as_user[@]}" swaymsg -q exec "printf %s \"\$DISPLAY\" >$e2e_tmp/sway-display"
  sway_display() { [ -s "$e2e_tmp/sway-display" ]; }
  wait_for 10 "sway to name its X display" sway_display
  DISPLAY=$(cat "$e2e_tmp/sway-display")
  export DISPLAY
  # Xwayland admits only sway's user; the test's X tools run as root.
  [ ${#as_user[@]} -eq 0 ] || "${as_user[@]}" xhost +si:localuser:root >/dev/null \
    || fail "cannot let the test's tools on sway's X display $DISPLAY"
  take_screenshot() { take_sway_screenshot "$@"; }
}

# sway_window_place WINDOW: the workspace that holds the X window in sway's tree
# (__i3_scratch is the scratchpad) and whether sway shows it, e.g. "1 true".
sway_window_place() {
  "${as_user[@]}" swaymsg -t get_tree | jq -r --argjson w "$1" '
    .nodes[].nodes[] | select(.type == "workspace") | .name as $ws
    | .. | objects | select(.window? == $w) | "\($ws) \(.visible)"'
}

# The test's swaybg processes running now, each as its process id and command line.
test_swaybgs() {
  local pid
  for pid in $(tagged_processes); do
    [ "$(basename "$(readlink "/proc/$pid/exe" 2>/dev/null)")" = swaybg ] || continue
    grep -q '^State:[[:space:]]*Z' "/proc/$pid/status" 2>/dev/null && continue
    echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
  done
}

# stop_program: ends the running program and waits for it.
stop_program() {
  kill -TERM -- "-$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

# start_gnome_shell WxH...: gnome-shell headless under Wayland, a virtual monitor of each
# size, with its Xwayland as DISPLAY, out of its overview; take_screenshot FILE shoots its
# screen.
start_gnome_shell() {
  start_system_bus
  # Banners (that the shell runs as root, that it cannot lock the screen) would lie over
  # the background.
  gsettings set org.gnome.desktop.notifications show-banners false
  export WAYLAND_DISPLAY=tevorin-wayland
  share_environment
  local size monitors=()
  for size in "$@"; do monitors+=(--virtual-monitor "$size"); done
  session_program gnome-shell gnome-shell --headless --wayland "${monitors[@]}" \
    --wayland-display "$WAYLAND_DISPLAY" --sm-disable
  shell_started() { grep -q 'GNOME Shell started' "$e2e_tmp/session-gnome-shell.log"; }
  wait_for 60 "gnome-shell to start" shell_started

  # Mutter takes the first free X display for its Xwayland (the clients' one; the next is
  # for its own services), with an authority file of its own.
  public_display() { sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$e2e_tmp/session-gnome-shell.log"; }
  services_display() { sed -n 's/.*using \(:[0-9]*\) for managed services.*/\1/p' "$e2e_tmp/session-gnome-shell.log"; }
  xwayland_ready() { [ -n "$(public_display)" ] && compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*"; }
  wait_for 30 "mutter's Xwayland" xwayland_ready
  DISPLAY=$(public_display)
  export DISPLAY
  e2e_finally="remove_stale_x_locks $DISPLAY $(services_display)"
  XAUTHORITY=$(compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*" | head -1)
  export XAUTHORITY

  # The shell starts in its overview, which hides the background.
  overview() {
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
      --method org.freedesktop.DBus.Properties."$1" org.gnome.Shell OverviewActive "${@:2}"
  }
  overview_left() { overview Set '<false>' && overview Get | grep -q false; }
  wait_for 15 "the shell to leave its overview" overview_left

  take_screenshot() { /usr/bin/python3 "$(dirname "$0")/gnome_screenshot.py" "$1"; }
}
