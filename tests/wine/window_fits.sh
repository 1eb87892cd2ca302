#!/usr/bin/env bash
# On a 1024 x 768 desktop at 144 DPI: the window's frame lies inside the work area, with
# its close button, and a click on that button ends the program; Command1 grows with the
# DPI, so that its caption, in the font it has at that DPI, fits inside it.
# Use: window_fits.sh PROGRAM.exe PICTURES_DIR WORKDIR WINDOW_PROBE.exe
source "$(dirname "$0")/session.sh"
window_probe=$4
session_start "$3" "$1" "$2" 1024x768

# Every program of the prefix on one virtual desktop of the screen's size, where Wine
# draws the frames itself (there is no window manager), and a screen of 144 DPI.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -w

log "starting the program on 1 May 2011"
session_spawn env LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 FAKETIME='@2011-05-01 10:00:00' \
  wine "$program_win"
program=$last_pid
wait_for 60 "the program's window" main_windows_are '1 0'

read -r _ dpi _ b_left b_top b_right b_bottom < <(wine "$window_probe" button 2>&1 | tr -d '\r')
[ "$dpi" = 144 ] || fail "the screen is at ${dpi:-no} DPI, not 144"
button_w=$((b_right - b_left)) button_h=$((b_bottom - b_top))
# 81 x 17 at 96 DPI, times 1.5.
[ "$button_w $button_h" = "122 26" ] || fail "Command1 is $button_w x $button_h, not 122 x 26"
# The caption as the screen shows it: inside the button's raised edge (three pixels), what
# differs from the button's face. A label cut by the button reaches the edge.
import -window root "$session_dir/screen.png"
inner_w=$((button_w - 6)) inner_h=$((button_h - 6))
convert "$session_dir/screen.png" -crop "${inner_w}x${inner_h}+$((b_left + 3))+$((b_top + 3))" +repage \
  "$session_dir/button-face.png"
read -r text_w text_h text_x text_y < <(convert "$session_dir/button-face.png" -fuzz 25% -trim \
  -format '%w %h %X %Y\n' info: | tr -d +)
log "at $dpi DPI Command1 is $button_w x $button_h; its caption shows $text_w x $text_h at ($text_x, $text_y) inside its edge"
[ "$text_x" -ge 1 ] && [ "$text_y" -ge 1 ] && [ $((text_x + text_w)) -lt "$inner_w" ] &&
  [ $((text_y + text_h)) -lt "$inner_h" ] || fail "Command1's caption does not fit inside the button"
# The caption's font is the one of 144 DPI: its letters stand taller than 8-point letters
# at 96 DPI (8 pixels from a capital's top to the baseline).
[ "$text_h" -ge 11 ] || fail "Command1's caption is $text_h pixels tall, as small as at 96 DPI"

read -r _ left top right bottom _ work_left work_top work_right work_bottom _ close_x close_y \
  < <(wine "$window_probe" frame 2>&1 | tr -d '\r')
log "the frame is ($left, $top) - ($right, $bottom), the work area ($work_left, $work_top) - ($work_right, $work_bottom)"
[ "$left" -ge "$work_left" ] && [ "$top" -ge "$work_top" ] && [ "$right" -le "$work_right" ] &&
  [ "$bottom" -le "$work_bottom" ] || fail "the frame does not lie inside the work area"
[ "$close_x" != 0 ] || fail "the frame has no close button on its caption"

log "clicking the close button at ($close_x, $close_y)"
click_at "$close_x" "$close_y"
wait_for 30 "the program to end" sh -c "! kill -0 $program 2>/dev/null"
[ -z "$(main_windows)" ] || fail "the program's window is still there"
log "PASS"
