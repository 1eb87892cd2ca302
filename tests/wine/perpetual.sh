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
# The stamps' rows in the sheet (sheet5_row); the session's week starts on Monday.
expect_stamp 1120 70 0 $(($(sheet5_row 12 2) * 32)) 38 26 "1 December (row 1, Tuesday)"
expect_stamp 1270 132 680 $(($(sheet5_row 12 5) * 32)) 38 26 "18 December (row 3, Friday)"
expect_stamp 1370 163 1040 $(($(sheet5_row 12 7) * 32)) 38 26 "27 December (row 4, Sunday)"
# The year's slots at the right of the title's plate, (1336, 262) onwards, 16 px each.
expect_stamp 1336 262 32 $((sheet5_digits_top + 11 * 32)) 16 32 "the year's 2"
expect_stamp 1352 262 0 $((sheet5_digits_top + 11 * 32)) 16 32 "the year's 0"
expect_stamp 1368 262 32 $((sheet5_digits_top + 11 * 32)) 16 32 "the year's second 2"
expect_stamp 1384 262 96 $((sheet5_digits_top + 11 * 32)) 16 32 "the year's 6"
# Row 3, Saturday: the box on the cell (1320, 132) - (1357, 157), the inside the stamp of the 19th.
for xy in "1320 132" "1357 157" "1321 133" "1338 132" "1320 145"; do
  expect_pixel "$wallpaper" $xy 255,0,0
done
expect_stamp 1322 134 $((18 * 40 + 2)) $(($(sheet5_row 12 6) * 32 + 2)) 34 22 "19 December inside its box"

log "closing the program"
wine taskkill /im calendar-tevorin.exe >/dev/null 2>&1
wait_for 30 "the program to end" test -s "$session_dir/status"
[ "$(cat "$session_dir/status")" = 0 ] || fail "the program ended with status $(cat "$session_dir/status")"
