#!/usr/bin/env bash
# The installer's whole life on a user whose Documents folder is "Документы": a silent
# install, for that user alone and without administrator rights, puts the program and its
# pictures into the user's AppData\Local\Programs, and the Start-menu shortcut, the start
# at logon and the installed-programs entry among the user's own; the logon (wineboot runs
# the Run entries) starts the program minimized, and it marks 1 May 2011; a second start
# with /minimized leaves that window minimized, a plain second start brings it up, and
# both end; a silent upgrade of the running program starts it again, minimized; the silent
# uninstall leaves nothing of the program, and the user's wallpaper.
# Use: install_and_logon.sh INSTALLER.exe WINDOW_PROBE.exe PROGRAM_DIR WORKDIR
source "$(dirname "$0")/session.sh"
installer=$1 window_probe=$2 built=$3
session_start "$4" - "$built" 1440x900

log "moving Documents to Документы"
user_dir=$(dirname "$documents")
user=$(basename "$user_dir")
documents=$user_dir/Документы
mkdir -p "$documents"
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
  /v Personal /t REG_EXPAND_SZ /d "C:\\users\\$user\\Документы" /f >/dev/null 2>&1
wineserver -w

grep -aq 'requestedExecutionLevel level="asInvoker"' "$installer" ||
  fail "the installer's manifest does not run it with the user's own rights"
! grep -aq 'requireAdministrator' "$installer" || fail "the installer asks for administrator rights"

program_folder="C:\\users\\$user\\AppData\\Local\\Programs\\Calendar Tevorin"
program_dir="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Calendar Tevorin"
program_win="$program_folder\\calendar-tevorin.exe"
log "installing silently"
install_silently "$installer"
[ ! -e "$WINEPREFIX/drive_c/Program Files/Calendar Tevorin" ] || fail "installed into Program Files"
# Exactly the program, its 37 pictures, as built, and the uninstaller.
(cd "$program_dir" && find . -type f | sort) >"$session_dir/installed.txt"
{
  echo ./Uninstall.exe
  (cd "$built" && find . -name '*.jpg' -o -name calendar-tevorin.exe)
} | sort >"$session_dir/expected.txt"
diff "$session_dir/expected.txt" "$session_dir/installed.txt" >"$session_dir/files.diff" ||
  fail "the installed files differ from the program's: $(cat "$session_dir/files.diff")"
[ "$(grep -c '\.jpg$' "$session_dir/installed.txt")" = 37 ] || fail "not 37 pictures installed"
while read -r file; do
  [ "$file" = ./Uninstall.exe ] || cmp -s "$built/$file" "$program_dir/$file" ||
    fail "$file differs from the built one"
done <"$session_dir/installed.txt"

shortcut="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Calendar Tevorin.lnk"
[ -f "$shortcut" ] || fail "no Start-menu shortcut in the user's menu"
[ ! -e "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Calendar Tevorin.lnk" ] ||
  fail "a Start-menu shortcut for all users"
# The target's path stands in the link in one-byte characters.
grep -aqF "$program_win" "$shortcut" || fail "the shortcut does not start the program"

run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
wine reg query "$run_key" /v 'Calendar Tevorin' 2>/dev/null | tr -d '\r' >"$session_dir/run.txt" || true
grep -qxF "    Calendar Tevorin    REG_SZ    \"$program_win\" /minimized" "$session_dir/run.txt" ||
  fail "the Run value is not the program with /minimized: $(cat "$session_dir/run.txt")"

! wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Run' /v 'Calendar Tevorin' >/dev/null 2>&1 ||
  fail "a Run value for all users"
! wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Calendar Tevorin' >/dev/null 2>&1 ||
  fail "an installed-programs entry for all users"
entry='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Calendar Tevorin'
wine reg query "$entry" 2>/dev/null | tr -d '\r' | sed -n 's/^    //p' >"$session_dir/entry.txt" || true
for line in "DisplayName    REG_SZ    Calendar Tevorin" \
  "DisplayVersion    REG_SZ    $(basename "$installer" | sed 's/^CalendarTevorin-\(.*\)-win64\.exe$/\1/')" \
  "Publisher    REG_SZ    Calendar Tevorin developers" \
  "DisplayIcon    REG_SZ    $program_win" \
  "UninstallString    REG_SZ    \"$program_folder\\Uninstall.exe\"" \
  "QuietUninstallString    REG_SZ    \"$program_folder\\Uninstall.exe\" /S"; do
  grep -qxF "$line" "$session_dir/entry.txt" || fail "the installed-programs entry lacks: $line"
done
# EstimatedSize is in KiB: the pictures and the program take several megabytes.
size=$(sed -n 's/^EstimatedSize    REG_DWORD    //p' "$session_dir/entry.txt")
[ -n "$size" ] && [ $((size)) -gt 1024 ] || fail "EstimatedSize is '$size'"
wine uninstaller --list 2>/dev/null | tr -d '\r' | grep -q '|||Calendar Tevorin$' ||
  fail "the installed programs do not list Calendar Tevorin"

log "logging on at 1 May 2011"
session_spawn env LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 FAKETIME='@2011-05-01 10:00:00' wine wineboot
wallpaper=$documents/currwall.bmp
# Hidden while the first refresh runs, then shown: a window that is visible.
wait_for 60 "the program's window" main_window_shown
[ "$(main_windows)" = "1 1" ] || fail "after the logon the windows are '$(main_windows)', not one minimized"
[ -f "$wallpaper" ] || fail "no currwall.bmp in Документы"
expect_marked_picture "$wallpaper" "$program_dir/5/5.jpg" 1370 70 1407 95
# Read from an export: "reg query" prints in a code page without Cyrillic letters.
wine reg export 'HKCU\Control Panel\Desktop' "$session_dir/desktop.reg" /y >/dev/null 2>&1
iconv -f UTF-16LE -t UTF-8 "$session_dir/desktop.reg" | tr -d '\r' |
  grep -qxF '"Wallpaper"="C:\\users\\'"$user"'\\Документы\\currwall.bmp"' ||
  fail "the Wallpaper value does not name Документы\\currwall.bmp"

log "starting the program a second time, minimized, as a second Run value would"
status=0
wine "$program_win" /minimized >"$session_dir/second-minimized.log" 2>&1 || status=$?
[ $status -eq 0 ] || fail "the minimized second start exited with $status"
# A restore would come from a message that the second start posted to the running
# program's window before it ended: once the program has handled those, its window is as
# it stays.
[ "$(wine "$window_probe" settle 2>/dev/null | tr -d '\r')" = settled ] ||
  fail "the running program did not answer after the minimized second start"
[ "$(main_windows)" = "1 1" ] || fail "after a minimized second start the windows are '$(main_windows)', not one minimized"

log "starting the program a second time"
mv "$wallpaper" "$session_dir/first-currwall.bmp"
status=0
wine "$program_win" >"$session_dir/second.log" 2>&1 || status=$?
[ $status -eq 0 ] || fail "the second start exited with $status"
wait_for 30 "the window to come up" main_windows_are '1 0'
[ ! -e "$wallpaper" ] || fail "the second start refreshed the wallpaper"

log "minimizing the window from its system menu"
[ "$(wine "$window_probe" style 2>/dev/null | tr -d '\r')" = 'minimize-box no' ] ||
  fail "the window has a minimize button"
# Alt+Space opens the system menu, N chooses its Minimize.
xdotool key alt+space
system_menu_open() { [ "$(wine "$window_probe" menu 2>/dev/null | tr -d '\r')" = "menu shown" ]; }
wait_for 30 "the system menu" system_menu_open
import -window root "$session_dir/system-menu.png"
xdotool key n
wait_for 30 "the window to be minimized" main_windows_are '1 1'

log "upgrading silently, with the program running and shown"
wine "$program_win" >"$session_dir/third.log" 2>&1 || fail "the third start failed"
wait_for 30 "the window to come up" main_windows_are '1 0'
install_silently "$installer"
# Closed for the upgrade, then started again as at logon.
wait_for 60 "the upgraded program's window, minimized" main_windows_are '1 1'

log "uninstalling silently, with the program running"
cp "$session_dir/first-currwall.bmp" "$wallpaper"
desktop_values >"$session_dir/desktop-before.txt"
# The quiet command, "FOLDER\Uninstall.exe" /S, as the installed-programs list runs it. The
# uninstaller goes on from a copy of itself in the temporary folder.
quiet=$(sed -n 's/^QuietUninstallString    REG_SZ    //p' "$session_dir/entry.txt")
uninstaller=$(sed 's/^"\([^"]*\)" .*/\1/' <<<"$quiet")
wine "$uninstaller" ${quiet#\"$uninstaller\" } >"$session_dir/uninstall.log" 2>&1 ||
  fail "the silent uninstall failed"
wait_for 30 "the program folder to go" sh -c "[ ! -e '$program_dir' ]"
[ -z "$(main_windows)" ] || fail "the program still runs after the uninstall"
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut stayed"
! wine reg query "$run_key" /v 'Calendar Tevorin' >/dev/null 2>&1 || fail "the Run value stayed"
! wine reg query "$entry" >/dev/null 2>&1 || fail "the installed-programs entry stayed"
! wine uninstaller --list 2>/dev/null | grep -q 'Calendar Tevorin' || fail "still listed as installed"
cmp -s "$session_dir/first-currwall.bmp" "$wallpaper" || fail "currwall.bmp went with the program"
desktop_values | diff "$session_dir/desktop-before.txt" - >/dev/null ||
  fail "the uninstall changed Control Panel\\Desktop"
