#!/usr/bin/env bash
# The perpetual program on Saturday 19 December 2026 on a 1440 x 900 screen: currwall.bmp
# holds December's card with the days of 2026 and the year stamped from the layout's sheet,
# and the box around row 3, Saturday.
# Use: perpetual.sh PROGRAM.exe PICTURES_DIR WORKDIR
source "$(dirname "$0")/session.sh"
session_start "$3" "$1" "$2" 1440x900

log "starting the program on 19 December 2026"
session_spawn sh -c "env LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 FAKETIME='@2026-12-19 10:00:00' wine '$program_win'; echo \$? >'$session_dir/status'"
wait_for 60 "the main window" window_viewable '^Calendar Tevorin$'
wallpaper=$documents/currwall.bmp
[ -f "$wallpaper" ] || fail "no currwall.bmp in Documents"

# expect_stamp DEST_X DEST_Y SHEET_X SHEET_Y W H WHAT: the wallpaper's rectangle at DEST is
# the sheet's at SHEET, within the decoders' rounding.
sheet=$program_dir/5/sheet.jpg
expect_stamp() {
  convert "$wallpaper" -crop "$5x$6+$1+$2" +repage "$session_dir/got.png"
  convert "$sheet" -crop "$5x$6+$3+$4" +repage "$session_dir/stamp.png"
  local diff
  diff=$(differing_pixels "$wine_fuzz" "$session_dir/got.png" "$session_dir/stamp.png")
  [ "$diff" = 0 ] || fail "$7 differs from its stamp in $diff pixels"
}
# Layout 5's sheet has places of 40 x 32 for its 38 x 26 cells: a row for the weekday look
# of each column, then six rows for each month, its Saturdays in columns 6, 7 and 1 and its
# Sundays in columns 7, 1 and 2; its digits, 16 x 32, start at row 2528, a row for each
# month. The session's locale starts the week on Monday.
expect_stamp 1120 70 0 32 38 26 "1 December (row 1, Tuesday)"
expect_stamp 1270 132 680 128 38 26 "18 December (row 3, Friday)"
expect_stamp 1370 163 1040 $(((7 + 11 * 6 + 3) * 32)) 38 26 "27 December (row 4, Sunday)"
# The year's slots at the right of the title's plate, (1336, 262) onwards, 16 px each.
expect_stamp 1336 262 32 2880 16 32 "the year's 2"
expect_stamp 1352 262 0 2880 16 32 "the year's 0"
expect_stamp 1368 262 32 2880 16 32 "the year's second 2"
expect_stamp 1384 262 96 2880 16 32 "the year's 6"
# Row 3, Saturday: the box on the cell (1320, 132) - (1357, 157), the inside the stamp of the 19th.
for xy in "1320 132" "1357 157" "1321 133" "1338 132" "1320 145"; do
  expect_pixel "$wallpaper" $xy 255,0,0
done
expect_stamp 1322 134 $((18 * 40 + 2)) $(((7 + 11 * 6) * 32 + 2)) 34 22 "19 December inside its box"

log "closing the program"
wine taskkill /im calendar-tevorin.exe >/dev/null 2>&1
wait_for 30 "the program to end" test -s "$session_dir/status"
[ "$(cat "$session_dir/status")" = 0 ] || fail "the program ended with status $(cat "$session_dir/status")"
