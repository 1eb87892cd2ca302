#!/usr/bin/env bash
# On a 1440 x 900 virtual desktop the window's frame lies inside the work area; once the
# resolution is changed to 1024 x 768 (ChangeDisplaySettings), the frame is fitted again
# inside the new work area, with its close button, and a click on that button ends the
# program.
# Use: window_refits.sh PROGRAM.exe PICTURES_DIR WORKDIR WINDOW_PROBE.exe
source "$(dirname "$0")/session.sh"
window_probe=$4
session_start "$3" "$1" "$2" 1440x900

# Every program of the prefix on one virtual desktop of the screen's size, where Wine
# draws the frames itself (there is no window manager).
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1440x900 /f >/dev/null 2>&1
wineserver -w

log "starting the program on 1 May 2011"
session_spawn env LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 FAKETIME='@2011-05-01 10:00:00' \
  wine "$program_win"
program=$last_pid
wait_for 60 "the program's window" main_windows_are '1 0'

# frame_inside WIDTH HEIGHT: the frame lies inside the work area of its monitor, that work
# area is WIDTH x HEIGHT, and the frame has its close button; the frame's line of the
# probe is left in $frame.
frame_inside() {
  local left top right bottom work_left work_top work_right work_bottom close_x
  frame=$(wine "$window_probe" frame 2>&1 | tr -d '\r')
  read -r _ left top right bottom _ work_left work_top work_right work_bottom _ close_x _ <<<"$frame"
  [ "$((work_right - work_left)) $((work_bottom - work_top))" = "$1 $2" ] &&
    [ "$left" -ge "$work_left" ] && [ "$top" -ge "$work_top" ] && [ "$right" -le "$work_right" ] &&
    [ "$bottom" -le "$work_bottom" ] && [ "$close_x" != 0 ]
}
# expect_frame_inside WIDTH HEIGHT: waits for frame_inside.
expect_frame_inside() {
  local deadline=$((SECONDS + $(scaled 30)))
  until frame_inside "$1" "$2"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the frame is not inside a $1 x $2 work area: $frame"
    sleep 0.2
  done
  log "$frame"
}
expect_frame_inside 1440 900

log "changing the resolution to 1024 x 768"
wine "$window_probe" resolution 1024 768 || fail "the resolution could not be changed"
expect_frame_inside 1024 768

read -r _ _ _ _ _ _ _ _ _ _ _ close_x close_y <<<"$frame"
log "clicking the close button at ($close_x, $close_y)"
# The pause lets Wine take the pointer's move before the press; nothing outside Wine
# shows when it has.
xdotool mousemove "$close_x" "$close_y" sleep 0.2 click 1
wait_for 30 "the program to end" sh -c "! kill -0 $program 2>/dev/null"
[ -z "$(main_windows)" ] || fail "the program's window is still there"
log "PASS"
