#!/usr/bin/env bash
# The command line, with the program installed into a folder with Polish letters:
# --version and --help print to a redirected output and end with 0, an option not
# understood prints the usage to the error output and ends with 2, neither opens a window;
# a start through "start /min" (a shortcut set to run minimized) comes up minimized, and
# the program reads its pictures from that folder and marks 1 May 2011; after it was ended
# hard, it starts again, and a second start during its first refresh has it shown normally.
# Use: command_line.sh INSTALLER.exe WINDOW_PROBE.exe VERSION WORKDIR
source "$(dirname "$0")/session.sh"
installer=$1 window_probe=$2 version=$3
session_start "$4" - - 1440x900

folder_win='C:\Programy\Kalendarz żółwia łąka'
program_dir="$WINEPREFIX/drive_c/Programy/Kalendarz żółwia łąka"
program_win="$folder_win\\calendar-tevorin.exe"
log "installing silently into $folder_win"
# The setup takes the rest of its command line after /D= as the folder, unquoted: the words
# go one by one, so that Wine does not quote them.
read -ra folder_words <<<"/D=$folder_win"
install_silently "$installer" "${folder_words[@]}"
[ -f "$program_dir/calendar-tevorin.exe" ] || fail "nothing installed into $folder_win"

log "asking for the version and the help"
status=0
wine "$program_win" --version >"$session_dir/version.txt" 2>"$session_dir/version.err" || status=$?
[ $status -eq 0 ] || fail "--version exited with $status"
[ "$(tr -d '\r' <"$session_dir/version.txt")" = "calendar-tevorin $version" ] ||
  fail "--version printed '$(cat "$session_dir/version.txt")'"
wine "$program_win" --help >"$session_dir/help.txt" 2>&1 || fail "--help did not exit with 0"
grep -q -- '--minimized' "$session_dir/help.txt" && grep -q '/minimized' "$session_dir/help.txt" ||
  fail "--help does not name --minimized and /minimized: $(cat "$session_dir/help.txt")"

status=0
wine "$program_win" --bogus >"$session_dir/bogus.txt" 2>"$session_dir/bogus.err" || status=$?
[ $status -eq 2 ] || fail "an unknown option exited with $status, not 2"
[ ! -s "$session_dir/bogus.txt" ] || fail "an unknown option printed to the standard output"
grep -q "unknown option '--bogus'" "$session_dir/bogus.err" && grep -q '^Usage:' "$session_dir/bogus.err" ||
  fail "an unknown option printed '$(cat "$session_dir/bogus.err")'"
[ -z "$(main_windows)" ] || fail "a window is open after the command lines that open none"
[ ! -e "$documents/currwall.bmp" ] || fail "a command line that opens no window refreshed"

log "starting it minimized by its start's show command, at 1 May 2011"
session_spawn env LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 FAKETIME='@2011-05-01 10:00:00' wine start /min "$program_win"
wait_for 60 "the program's window" main_window_shown
[ "$(main_windows)" = "1 1" ] || fail "the windows are '$(main_windows)', not one minimized"
expect_marked_picture "$documents/currwall.bmp" "$program_dir/5/5.jpg" 1370 70 1407 95

log "ending it hard; a new start, and a second one during its first refresh"
wine taskkill /f /im calendar-tevorin.exe >/dev/null 2>&1
wait_for 20 "the program to end" main_windows_are ''
rm "$documents/currwall.bmp"
session_spawn env LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 FAKETIME='@2011-05-01 10:00:00' wine "$program_win" --minimized
# The refresh saves the file, then waits 3 s before the window is first shown.
wait_for 30 "the new start's refresh" test -f "$documents/currwall.bmp"
status=0
wine "$program_win" >"$session_dir/second.log" 2>&1 || status=$?
[ $status -eq 0 ] || fail "the second start exited with $status"
# Asked for by the second start, the window comes up shown, not minimized.
wait_for 20 "the window shown normally" main_windows_are '1 0'
