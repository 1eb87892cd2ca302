#!/usr/bin/env bash
# A click on Command1 writes grid1440.bmp beside the program: the guide picture with
# layout 5's cell edges as red lines, two pixels wide.
# Use: guide_tool.sh PROGRAM.exe PICTURES_DIR WORKDIR
source "$(dirname "$0")/session.sh"
session_start "$3" "$1" "$2" 1440x900

log "starting the program on 1 May 2011"
session_spawn faketime -f '@2011-05-01 10:00:00' \
  wine explorer /desktop=Tevorin,1440x900 "$program_win"
launcher=$last_pid
wait_for 60 "the main window" window_viewable '^Calendar Tevorin$'
guide=$program_dir/grid1440.bmp
[ ! -e "$guide" ] || fail "grid1440.bmp exists before the click"

# The window's top left corner on the desktop, and Command1's middle in its client area
# (112 + 40, 248 + 8) below Wine's caption (about 22 pixels) and frame (3 pixels).
read -r wx wy < <(echo "$window_geometry" | sed 's/^[0-9]*x[0-9]*+\(-\?[0-9]*\)+\(-\?[0-9]*\)$/\1 \2/')
bx=$((wx + 3 + 152))
by=$((wy + 22 + 256))
log "clicking Command1 at ($bx, $by)"
xdotool mousemove "$bx" "$by" sleep 0.2 click 1
wait_for 30 "grid1440.bmp" test -s "$guide"
sleep 1  # the file is renamed into place whole, but let the program finish its handler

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
diff=$(differing_pixels "$guide" "$session_dir/expected.png")
[ "$diff" = 0 ] || fail "grid1440.bmp differs from grid1440.jpg with the lines in $diff pixels"
import -window root "$session_dir/screen.png"

log "closing the program"
wine explorer /desktop=Tevorin,1440x900 taskkill /im calendar-tevorin.exe >/dev/null 2>&1
wait_for 30 "the program to end" sh -c "! kill -0 $launcher 2>/dev/null"
