#!/usr/bin/env bash
# The user's choices and files across installs, for the user alone: "Start with Windows"
# unticked on the installer's pages stays off through a silent upgrade, also for an
# install that an earlier installer made, which remembered no choice, and the next
# installer's pages show it off; ticked again, it stays on. The installed program's guide
# tool saves grid1440.bmp in Documents, with a message that names it, and not in the
# hidden program folder; the uninstaller leaves a grid1440.bmp and a currwall.bmp that
# are there.
# Use: install_choices.sh INSTALLER.exe WINDOW_PROBE.exe WORKDIR
source "$(dirname "$0")/session.sh"
installer=$1 window_probe=$2
session_start "$3" - - 1440x900
user=$(basename "$(dirname "$documents")")
program_dir="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Calendar Tevorin"
program_win="C:\\users\\$user\\AppData\\Local\\Programs\\Calendar Tevorin\\calendar-tevorin.exe"
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
own_key='HKCU\Software\Calendar Tevorin'

# Whether the installer's window shows PATTERN, as the probe reads it, on one line: "page TITLE next
# TEXT" and, on the components page, "components on off" (the program, then "Start with
# Windows"). PATTERN may hold * for any text.
installer_shows() {
  local now
  now=$(wine "$window_probe" installer 2>/dev/null | tr -d '\r' | tr '\n' ' ')
  # shellcheck disable=SC2053  # $1 is a pattern
  [[ $now == $1' ' ]]
}
run_value() { wine reg query "$run_key" /v 'Calendar Tevorin' >/dev/null 2>&1; }

# install_on_pages SHOWN [WANTED]: the installer through its pages with the keyboard. Its
# components page must show "Start with Windows" SHOWN (on or off); the box is toggled
# when WANTED differs. The finish page's "Run" box is unticked.
install_on_pages() {
  local shown=$1 wanted=${2:-$1}
  session_spawn wine "$installer"
  local pid=$last_pid
  wait_for 60 "the installer" window_viewable '^Calendar Tevorin Setup'
  local window=$window_id
  wait_for 30 "the page of the kind of install" installer_shows 'page Choose who uses Calendar Tevorin next &Next >'
  xdotool key --window "$window" Return
  wait_for 30 "the folder's page" installer_shows 'page Choose Install Location next &Next >'
  xdotool key --window "$window" Return
  wait_for 30 "the components page" installer_shows 'page Choose Components next &Install components on *'
  installer_shows "page Choose Components next &Install components on $shown" ||
    fail "the components page shows: $(wine "$window_probe" installer 2>/dev/null | tr -d '\r' | tr '\n' ' ')"
  if [ "$wanted" != "$shown" ]; then
    # The list has the focus, on its first line.
    xdotool key --window "$window" Down space
    wait_for 30 "the box $wanted" installer_shows "page Choose Components next &Install components on $wanted"
  fi
  xdotool key --window "$window" Return
  wait_for 60 "the finish page" installer_shows 'page Installation Complete next &Finish'
  # The "Run" box has the focus.
  xdotool key --window "$window" space Return
  wait_for 30 "the installer to end" sh -c "! kill -0 $pid 2>/dev/null"
}

log "installing on the pages, with Start with Windows unticked"
install_on_pages on off
[ -f "$program_dir/calendar-tevorin.exe" ] || fail "no program installed"
! run_value || fail "a Run value, though the box was unticked"

log "upgrading silently"
install_silently "$installer"
! run_value || fail "the silent upgrade put the Run value back"

log "upgrading silently an install that remembered no choice"
wine reg delete "$own_key" /f >/dev/null 2>&1 || fail "no key of the install's own"
install_silently "$installer"
! run_value || fail "the silent upgrade of an earlier install put the Run value back"

log "upgrading on the pages, ticking Start with Windows again"
install_on_pages off on
run_value || fail "no Run value, though the box was ticked"
install_silently "$installer"
run_value || fail "the silent upgrade took the Run value away"

log "the guide tool of the installed program"
session_spawn sh -c "WINEDEBUG=-all,+msgbox env LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 FAKETIME='@2011-05-01 10:00:00' \
  wine '$program_win' 2>'$session_dir/wine.log'; echo \$? >'$session_dir/status'"
wait_for 60 "the main window" window_viewable '^Calendar Tevorin$'
# Command1's middle: (112 + 40, 248 + 8) in the client area. The pause lets Wine take the
# pointer's move before the press; nothing outside Wine shows when it has.
xdotool mousemove --window "$window_id" 152 256 sleep 0.2 click 1
wait_for 30 "grid1440.bmp in Documents" test -s "$documents/grid1440.bmp"
[ "$(identify -format '%w %h' "$documents/grid1440.bmp")" = "1440 900" ] || fail "grid1440.bmp is not 1440 x 900"
[ ! -e "$program_dir/grid1440.bmp" ] || fail "grid1440.bmp in the program folder"
wait_for 30 "the message" grep -q 'MSGBOX_OnInit' "$session_dir/wine.log"
message=$(grep -m1 'MSGBOX_OnInit' "$session_dir/wine.log" | sed 's/.*MSGBOX_OnInit L"\(.*\)"$/\1/; s/\\\\/\\/g')
log "message: $message"
[[ $message == *"The guide picture was saved in your Documents folder as C:\\users\\$user\\Documents\\grid1440.bmp"* ]] ||
  fail "the message does not name the file in Documents"
wine taskkill /im calendar-tevorin.exe >/dev/null 2>&1
wait_for 30 "the program to end" test -s "$session_dir/status"

log "uninstalling, with pictures of the user's in the program folder"
cp "$documents/grid1440.bmp" "$program_dir/grid1440.bmp"
cp "$documents/grid1440.bmp" "$program_dir/currwall.bmp"
wine "$program_dir/Uninstall.exe" /S >"$session_dir/uninstall.log" 2>&1 || fail "the silent uninstall failed"
wait_for 30 "the program to go" sh -c "[ ! -e '$program_dir/calendar-tevorin.exe' ] && [ ! -e '$program_dir/Uninstall.exe' ]"
[ "$(cd "$program_dir" && find . -type f | sort | tr '\n' ' ')" = './currwall.bmp ./grid1440.bmp ' ] ||
  fail "the program folder holds: $(cd "$program_dir" && find . | tr '\n' ' ')"
cmp -s "$documents/grid1440.bmp" "$program_dir/grid1440.bmp" || fail "grid1440.bmp changed"
[ -s "$documents/grid1440.bmp" ] || fail "grid1440.bmp in Documents went"
! wine reg query "$own_key" >/dev/null 2>&1 || fail "the install's own key stayed"
log "PASS"
