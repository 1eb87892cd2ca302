#!/usr/bin/env bash
# One install for a user: a silent install for everyone after one for the user alone
# takes the user's own away (its folder, entry and start at logon); a silent install for
# the user alone after one for everyone is refused, with a status that says so, and
# changes nothing. Each time the installed programs list the program once, and the logon
# starts it, minimized, once.
# Use: install_kinds.sh INSTALLER.exe WINDOW_PROBE.exe WORKDIR
source "$(dirname "$0")/session.sh"
installer=$1 window_probe=$2
session_start "$3" - - 1440x900
user=$(basename "$(dirname "$documents")")
own_dir="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Calendar Tevorin"
everyone_dir="$WINEPREFIX/drive_c/Program Files/Calendar Tevorin"
run_value='Software\Microsoft\Windows\CurrentVersion\Run'
entry='Software\Microsoft\Windows\CurrentVersion\Uninstall\Calendar Tevorin'

# expect_one_install_for_everyone WHEN
expect_one_install_for_everyone() {
  [ -f "$everyone_dir/calendar-tevorin.exe" ] || fail "$1: no program in Program Files"
  [ ! -e "$own_dir" ] || fail "$1: the user's own install is still there"
  ! wine reg query "HKCU\\$entry" >/dev/null 2>&1 || fail "$1: an installed-programs entry for the user"
  wine reg query "HKLM\\$entry" >/dev/null 2>&1 || fail "$1: no installed-programs entry for everyone"
  ! wine reg query "HKCU\\$run_value" /v 'Calendar Tevorin' >/dev/null 2>&1 || fail "$1: a Run value for the user"
  wine reg query "HKLM\\$run_value" /v 'Calendar Tevorin' >/dev/null 2>&1 || fail "$1: no Run value for everyone"
  local listed
  listed=$(wine uninstaller --list 2>/dev/null | tr -d '\r' | grep -c '|||Calendar Tevorin$' || true)
  [ "$listed" = 1 ] || fail "$1: the installed programs list Calendar Tevorin $listed times"
}

log "installing for the user alone"
install_silently "$installer"
[ -f "$own_dir/calendar-tevorin.exe" ] || fail "the install for the user put no program among the user's"
wine reg query "HKCU\\$run_value" /v 'Calendar Tevorin' >/dev/null 2>&1 || fail "no Run value for the user"

log "installing for everyone over it"
install_silently "$installer" /AllUsers
expect_one_install_for_everyone "after the install for everyone"

log "installing for the user alone beside the install for everyone"
status=0
wine "$installer" /S /CurrentUser >"$session_dir/refused.log" 2>&1 || status=$?
[ "$status" = 2 ] || fail "the install for the user beside one for everyone ended with $status, not 2 (refused)"
expect_one_install_for_everyone "after the refused install for the user"

log "logging on"
session_spawn wine wineboot
wait_for 60 "the program's window" main_window_shown
[ "$(main_windows)" = "1 1" ] || fail "after the logon the windows are '$(main_windows)', not one minimized"
log "PASS"
