#!/usr/bin/env bash
# The install for everyone: a silent install with /AllUsers puts the program into Program
# Files, the shortcut into the Start menu of all users, the start at logon under HKLM's Run
# and the installed-programs entry under HKLM, and nothing among the user's own. A second
# silent install without /AllUsers upgrades it where it is, still for everyone, and keeps
# "Start with Windows" off where an install left it off; the silent uninstall takes all of
# it away.
# Use: install_all_users.sh INSTALLER.exe WORKDIR
source "$(dirname "$0")/session.sh"
installer=$1
session_start "$2" - - 1440x900
user=$(basename "$(dirname "$documents")")

program_folder='C:\Program Files\Calendar Tevorin'
program_dir="$WINEPREFIX/drive_c/Program Files/Calendar Tevorin"
program_win="$program_folder\\calendar-tevorin.exe"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Calendar Tevorin.lnk"
user_shortcut="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Calendar Tevorin.lnk"
run_value='Software\Microsoft\Windows\CurrentVersion\Run'
entry='Software\Microsoft\Windows\CurrentVersion\Uninstall\Calendar Tevorin'

# expect_install_for_everyone WHEN: what an install for everyone leaves, and nothing else.
expect_install_for_everyone() {
  [ -f "$program_dir/calendar-tevorin.exe" ] || fail "$1: no program in Program Files"
  [ "$(find "$program_dir" -name '*.jpg' | wc -l)" = 37 ] || fail "$1: not 37 pictures installed"
  [ ! -e "$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Calendar Tevorin" ] ||
    fail "$1: installed among the user's programs"
  [ -f "$shortcut" ] || fail "$1: no Start-menu shortcut for all users"
  [ ! -e "$user_shortcut" ] || fail "$1: a Start-menu shortcut in the user's menu"
  wine reg query "HKLM\\$run_value" /v 'Calendar Tevorin' 2>/dev/null | tr -d '\r' >"$session_dir/run.txt" || true
  grep -qxF "    Calendar Tevorin    REG_SZ    \"$program_win\" /minimized" "$session_dir/run.txt" ||
    fail "$1: HKLM's Run value is not the program with /minimized: $(cat "$session_dir/run.txt")"
  ! wine reg query "HKCU\\$run_value" /v 'Calendar Tevorin' >/dev/null 2>&1 || fail "$1: a Run value for the user"
  wine reg query "HKLM\\$entry" 2>/dev/null | tr -d '\r' | sed -n 's/^    //p' >"$session_dir/entry.txt" || true
  grep -qxF "InstallLocation    REG_SZ    $program_folder" "$session_dir/entry.txt" ||
    fail "$1: the HKLM entry does not name Program Files: $(cat "$session_dir/entry.txt")"
  grep -qxF "QuietUninstallString    REG_SZ    \"$program_folder\\Uninstall.exe\" /S" "$session_dir/entry.txt" ||
    fail "$1: the HKLM entry has no quiet uninstall"
  ! wine reg query "HKCU\\$entry" >/dev/null 2>&1 || fail "$1: an installed-programs entry for the user"
}

log "installing for everyone"
install_silently "$installer" /AllUsers
expect_install_for_everyone "the install"

log "upgrading without /AllUsers"
echo stale >"$program_dir/5/5.jpg"
install_silently "$installer"
expect_install_for_everyone "the upgrade"
[ "$(head -c 5 "$program_dir/5/5.jpg")" != stale ] || fail "the upgrade did not replace the pictures"

log "upgrading after an install with Start with Windows off"
own_key='HKLM\Software\Calendar Tevorin'
wine reg query "$own_key" /v StartWithWindows 2>/dev/null | tr -d '\r' | grep -q 'REG_DWORD    0x1$' ||
  fail "the install for everyone did not remember Start with Windows under $own_key"
# As the installer leaves it with the box unticked.
wine reg add "$own_key" /v StartWithWindows /t REG_DWORD /d 0 /f >/dev/null 2>&1
wine reg delete "HKLM\\$run_value" /v 'Calendar Tevorin' /f >/dev/null 2>&1
install_silently "$installer"
! wine reg query "HKLM\\$run_value" /v 'Calendar Tevorin' >/dev/null 2>&1 || fail "the upgrade put HKLM's Run value back"

log "uninstalling silently"
wine "$program_dir/Uninstall.exe" /S >"$session_dir/uninstall.log" 2>&1 || fail "the silent uninstall failed"
wait_for 30 "the program folder to go" sh -c "[ ! -e '$program_dir' ]"
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut stayed"
! wine reg query "HKLM\\$run_value" /v 'Calendar Tevorin' >/dev/null 2>&1 || fail "HKLM's Run value stayed"
! wine reg query "HKLM\\$entry" >/dev/null 2>&1 || fail "the HKLM entry stayed"
! wine reg query "$own_key" >/dev/null 2>&1 || fail "the install's own key stayed"
log "PASS"
