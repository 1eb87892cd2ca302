#!/usr/bin/env bash
# A click on Command1 writes grid1440.bmp beside the program: the guide picture with
# layout 5's cell edges as red lines, two pixels wide. A click when grid1440.jpg is gone
# gives the error message naming it, and ends only the guide tool. The program runs straight on the X
# server, where its client area is an X window of its own, so the click lands exactly.
# Use: guide_tool.sh PROGRAM.exe PICTURES_DIR WORKDIR PROBE.exe
source "$(dirname "$0")/session.sh"
window_probe=$4
session_start "$3" "$1" "$2" 1440x900

log "starting the program on 1 May 2011"
session_spawn sh -c "WINEDEBUG=-all,+msgbox env LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 FAKETIME='@2011-05-01 10:00:00' \
  wine '$program_win' 2>'$session_dir/wine.log'; echo \$? >'$session_dir/status'"
wait_for 60 "the main window" window_viewable '^Calendar Tevorin$'
main_window=$window_id
guide=$program_dir/grid1440.bmp
[ ! -e "$guide" ] || fail "grid1440.bmp exists before the click"

# Command1's middle: (112 + 40, 248 + 8) in the client area.
log "clicking Command1"
click_at --window "$main_window" 152 256
wait_for 30 "grid1440.bmp" test -s "$guide"  # renamed into place whole

log "checking grid1440.bmp"
[ "$(identify -format '%w %h' "$guide")" = "1440 900" ] || fail "grid1440.bmp is not 1440 x 900"
red=255,0,0
# Rows y, y+1 and columns x, x+1 of each edge are red; the pixels beside them are not.
for xy in "500 70" "500 71" "500 252" "500 253" "1070 450" "1071 450" "1407 450" "1408 450" \
  "0 70" "1439 70" "1070 0" "1070 899"; do
  expect_pixel "$guide" $xy $red
done
for xy in "500 69" "500 72" "500 254" "1069 450" "1072 450" "1409 450" "1060 500"; do
  [ "$(pixel "$guide" $xy)" != $red ] || fail "grid1440.bmp is red at ($xy), beside a line"
done
draw=()
for y in 70 95 101 126 132 157 163 188 195 220 227 252; do draw+=(-draw "rectangle 0,$y 1440,$((y + 1))"); done
for x in 1070 1107 1120 1157 1170 1207 1220 1257 1270 1307 1320 1357 1370 1407; do
  draw+=(-draw "rectangle $x,0 $((x + 1)),900")
done
convert "$program_dir/grid1440.jpg" -fill '#ff0000' -stroke none +antialias "${draw[@]}" \
  "$session_dir/expected.png"
diff=$(differing_pixels "$wine_fuzz" "$guide" "$session_dir/expected.png")
[ "$diff" = 0 ] || fail "grid1440.bmp differs from grid1440.jpg with the lines in $diff pixels"
import -window root "$session_dir/screen.png"

log "clicking Command1 without grid1440.jpg"
rm "$program_dir/grid1440.jpg"
click_at --window "$main_window" 152 256
wait_for 30 "the message's text" grep -q 'MSGBOX_OnInit' "$session_dir/wine.log"
message=$(grep -m1 'MSGBOX_OnInit' "$session_dir/wine.log")
log "message: $message"
[[ $message == *'Program Files\\Calendar Tevorin\\grid1440.jpg'* ]] ||
  fail "the message does not name grid1440.jpg"
[ ! -s "$session_dir/status" ] || fail "the program ended before the message was dismissed"
# The other test presses OK; here the message is closed from outside, as by the taskbar.
wine taskkill /im calendar-tevorin.exe >/dev/null 2>&1
wait_for 30 "the program to end" test -s "$session_dir/status"
# The error ended only the guide tool: closed, the program ends as it always does.
[ "$(cat "$session_dir/status")" = 0 ] || fail "the program ended with status $(cat "$session_dir/status")"
