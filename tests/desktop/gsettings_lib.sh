# Shared steps of the tests of the desktops that take their wallpaper from GSettings
# (GNOME, Cinnamon, MATE). Sourced after desktop_lib.sh.

# setting SCHEMA KEY: the key's value as GSettings prints it ('text' for a string).
setting() { gsettings get "$1" "$2" 2>/dev/null; }

# setting_path SCHEMA KEY: a string key that names a file, as a path: its quotes and
# escapes removed (GSettings prints a backslash or quote inside as \\ \' \"), and a file://
# URI's percent escapes decoded.
setting_path() {
  local value
  value=$(setting "$1" "$2") || return 1
  value=${value:1:${#value}-2}
  value=$(printf '%s' "$value" | sed 's/\\\(.\)/\1/g')
  case "$value" in
    file://*) value=${value#file://}; printf '%b\n' "${value//%/\\x}" ;;
    *) printf '%s\n' "$value" ;;
  esac
}

# names_our_copy SCHEMA KEY: the key names a copy of currwall.bmp in the program's
# folder, and picture-options is stretched.
names_our_copy() {
  local copy options
  copy=$(setting_path "$1" "$2")
  is_our_copy "$copy" || fail "$1 $2 does not name our copy of currwall.bmp: $(setting "$1" "$2")"
  options=$(setting "$1" picture-options)
  [ "$options" = "'stretched'" ] || fail "$1 picture-options is $options, not 'stretched'"
}

# start_system_bus: a private system bus that lets everything, for desktops that will not
# start without one, unless the machine has its own.
start_system_bus() {
  if [ -n "${DBUS_SYSTEM_BUS_ADDRESS:-}" ] || [ -S /run/dbus/system_bus_socket ]; then return 0; fi
  local config="$e2e_tmp/system-bus.conf"
  cat >"$config" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$e2e_tmp/system-bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_type="method_return"/>
    <allow send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="signal"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
  </policy>
</busconfig>
CONF
  session_program system-bus dbus-daemon --config-file="$config" --nofork
  wait_for 10 "the private system bus" test -S "$e2e_tmp/system-bus"
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$e2e_tmp/system-bus"
  dbus-update-activation-environment DBUS_SYSTEM_BUS_ADDRESS >/dev/null 2>&1 \
    || fail "cannot give the session bus the system bus's address"
}

# start_gnome_shell NAME: a gnome-shell on X that replaces any running one, logging to
# $e2e_tmp/session-NAME.log; returns once it has started.
start_gnome_shell() {
  session_program "$1" gnome-shell --x11 --replace --sm-disable
  wait_for 60 "gnome-shell to start" grep -q 'GNOME Shell started' "$e2e_tmp/session-$1.log"
}

# leave_overview: the shell starts in its overview, which hides the background.
leave_overview() {
  overview() {
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
      --method org.freedesktop.DBus.Properties."$1" org.gnome.Shell OverviewActive "${@:2}"
  }
  overview_left() { overview Set '<false>' && overview Get | grep -q false; }
  wait_for 30 "the shell to leave its overview" overview_left
}

# start_cinnamon: Cinnamon's whole session on its own system bus, with nemo drawing the
# desktop.
start_cinnamon() {
  start_system_bus
  # nemo will not draw the desktop for root unless told to.
  if [ "$(id -u)" = 0 ]; then gsettings set org.nemo.preferences treat-root-as-normal true; fi
  # The session's Bluetooth applet would open a dialog over the desktop for want of an
  # adapter; a user's own autostart entry turns it off.
  mkdir -p "$XDG_CONFIG_HOME/autostart"
  printf '[Desktop Entry]\nType=Application\nName=Blueman Applet\nExec=blueman-applet\nHidden=true\n' \
    >"$XDG_CONFIG_HOME/autostart/blueman.desktop"
  # The session's xdg-user-dirs-update points a documents folder that does not exist yet
  # at the home folder; a user's documents folder exists.
  mkdir -p "$docs"
  start_desktop nemo-desktop 60 cinnamon-session --session cinnamon
}
