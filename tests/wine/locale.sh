#!/usr/bin/env bash
# The perpetual program in the user's locale on a 1440 x 900 screen. In de-DE, Saturday
# 19 December 2026: the week starts on Monday, today boxed in row 3, column 6. In en-US,
# Sunday 6 December 2026: the week starts on Sunday, the 1st (a Tuesday) stamped in the
# third column and today boxed in row 2, column 1. The weekday header and the month name
# are read back by OCR in each; when the Region settings then make
# Monday the first day, the card is drawn again at the next tick, today in row 1, column 7,
# and so again with Friday first, today in row 2, column 3. In he-IL the week reads from
# the right: Sunday 6 December is boxed in row 2, column 7, and Friday has the weekend's look.
# Use: locale.sh PROGRAM.exe PICTURES_DIR WORKDIR REGION_SETTINGS.exe
source "$(dirname "$0")/session.sh"
session_start "$3" "$1" "$2" 1440x900
region_settings=$4
wallpaper=$documents/currwall.bmp
sheet=$program_dir/5/sheet.jpg

# Layout 5's cells, 38 x 26: the left edges of columns 1..7 and the tops of rows 1..6.
lefts=(1070 1120 1170 1220 1270 1320 1370) tops=(70 101 132 163 195 227)

# run_in LOCALE DATE: starts the program in the locale at 10:00 on the date and waits for
# its card.
run_in() {
  log "starting the program in $1 on $2"
  rm -f "$wallpaper" "$session_dir/status"
  session_spawn sh -c "env LC_ALL='$1' LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 FAKETIME='@$2 10:00:00' wine '$program_win'; echo \$? >'$session_dir/status'"
  wait_for 60 "the main window" window_viewable '^Calendar Tevorin$'
  [ -f "$wallpaper" ] || fail "no currwall.bmp in Documents"
}

close_program() {
  log "closing the program"
  wine taskkill /im calendar-tevorin.exe >/dev/null 2>&1
  wait_for 30 "the program to end" test -s "$session_dir/status"
  [ "$(cat "$session_dir/status")" = 0 ] || fail "the program ended with status $(cat "$session_dir/status")"
  # The next start is a new Wine session, which takes its locale from the environment.
  wineserver -w
}

# boxed COLUMN ROW: whether the box's frame is on the cell; its inside is the cell's stamp.
boxed() {
  local l=${lefts[$1 - 1]} t=${tops[$2 - 1]} xy
  for xy in "$l $t" "$((l + 37)) $((t + 25))" "$((l + 1)) $((t + 1))" "$((l + 18)) $t" "$l $((t + 13))"; do
    [ "$(pixel "$wallpaper" $xy)" = 255,0,0 ] || return 1
  done
}

# expect_stamp COLUMN ROW WEEKDAY DAY WHAT [SHEET_ROW]: the cell holds the sheet's stamp of
# the December day (sheet5_row, or the sheet's row given).
expect_stamp() {
  convert "$wallpaper" -crop "38x26+${lefts[$1 - 1]}+${tops[$2 - 1]}" +repage "$session_dir/got.png"
  convert "$sheet" -crop "38x26+$((($4 - 1) * 40))+$((${6:-$(sheet5_row 12 "$3")} * 32))" +repage "$session_dir/stamp.png"
  local diff
  diff=$(differing_pixels "$wine_fuzz" "$session_dir/got.png" "$session_dir/stamp.png")
  [ "$diff" = 0 ] || fail "$5 differs from its stamp in $diff pixels"
}

# expect_words TESSERACT_LANGUAGE X Y W H WANT WHAT: the picture's text in the rectangle, as
# OCR reads it with all but its letters left out, is WANT. The text is light on a dark card:
# OCR reads it enlarged, in black on white (the weekend's blue would read as "52").
expect_words() {
  convert "$wallpaper" -crop "$4x$5+$2+$3" +repage -colorspace Gray -negate -resize 400% -threshold 60% \
    "$session_dir/words.png"
  local got
  got=$(tesseract "$session_dir/words.png" - -l "$1" --psm 7 2>/dev/null | tr -d '\n' | sed 's/[^[:alpha:]]//g')
  [ "$got" = "$6" ] || fail "$7 reads \"$got\", expected \"$6\""
}
# Layout 5's weekday header (rows 49..62 over the grid's columns) and the month name's room
# on the title's plate, left of the year.
expect_header() { expect_words "$1" 1062 44 356 24 "$2" "$3: the weekday header"; }
expect_month() { expect_words "$1" 1070 262 260 32 "$2" "$3: the month name"; }

run_in de_DE.UTF-8 2026-12-19
cp "$wallpaper" "$session_dir/de-DE.bmp"
expect_header deu MoDiMiDoFrSaSo de-DE
expect_month deu Dezember de-DE
boxed 6 3 || fail "de-DE: 19 December is not boxed in row 3, column 6"
expect_stamp 2 1 2 1 "de-DE: 1 December (row 1, column 2, Tuesday)"
close_program

run_in en_US.UTF-8 2026-12-06
cp "$wallpaper" "$session_dir/en-US.bmp"
expect_header eng SunMonTueWedThuFriSat en-US
expect_month eng December en-US
boxed 1 2 || fail "en-US: 6 December is not boxed in row 2, column 1"
expect_stamp 3 1 2 1 "en-US: 1 December (row 1, column 3, Tuesday)"
expect_stamp 4 3 3 16 "en-US: 16 December (row 3, column 4, Wednesday)"

log "making Monday the first day in the Region settings"
wine "$region_settings" first-day 0 || fail "region_settings failed"
wait_for 30 "the card drawn again with Monday first" boxed 7 1
! boxed 1 2 || fail "en-US, Monday first: row 2, column 1 is still boxed"
expect_stamp 2 1 2 1 "en-US, Monday first: 1 December (row 1, column 2, Tuesday)"
expect_header eng MonTueWedThuFriSatSun "en-US, Monday first"

log "making Friday the first day in the Region settings"
wine "$region_settings" first-day 4 || fail "region_settings failed"
# From Friday, 6 December (a Sunday) is the third day of the 1st's (a Tuesday's) second week.
wait_for 30 "the card drawn again with Friday first" boxed 3 2
! boxed 7 1 || fail "en-US, Friday first: row 1, column 7 is still boxed"
expect_stamp 5 1 2 1 "en-US, Friday first: 1 December (row 1, column 5, Tuesday)"
expect_header eng FriSatSunMonTueWedThu "en-US, Friday first"
close_program

# Hebrew reads from the right: Sunday, the first day, in the rightmost column, and the
# weekend on Friday and Saturday.
run_in he_IL.UTF-8 2026-12-06
boxed 7 2 || fail "he-IL: 6 December is not boxed in row 2, column 7"
expect_stamp 5 1 2 1 "he-IL: 1 December (row 1, column 5, Tuesday)"
expect_stamp 2 1 5 4 "he-IL: 4 December (row 1, column 2, Friday, the weekend's look)" 12
expect_stamp 6 2 1 7 "he-IL: 7 December (row 2, column 6, Monday)"
expect_stamp 7 3 7 13 "he-IL: 13 December (row 3, column 7, Sunday, a weekday's look)" 0
close_program
