#!/usr/bin/env bash
# A /minimized start (as at logon) whose first refresh fails, the month's picture being
# missing: while its message waits for someone, the program's window is there, minimized
# on the taskbar.
# Use: minimized_failure.sh PROGRAM.exe PICTURES_DIR WORKDIR WINDOW_PROBE.exe
source "$(dirname "$0")/session.sh"
window_probe=$4
session_start "$3" "$1" "$2" 1440x900
rm "$program_dir/5/5.jpg"

log "starting the program minimized on 1 May 2011, without May's picture"
session_spawn sh -c "WINEDEBUG=-all,+msgbox LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 \
  FAKETIME='@2011-05-01 10:00:00' wine '$program_win' /minimized 2>'$session_dir/wine.log'"
wait_for 60 "the error message" grep -q 'MSGBOX_OnInit' "$session_dir/wine.log"
grep -m1 'MSGBOX_OnInit' "$session_dir/wine.log" | grep -qF '5.jpg' ||
  fail "the message does not name the picture: $(grep -m1 'MSGBOX_OnInit' "$session_dir/wine.log")"
wait_for 30 "the program's window, minimized" main_windows_are '1 1'
log "PASS"
