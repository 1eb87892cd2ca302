#!/usr/bin/env bash
# The installer of the perpetual program, as the windows-package preset makes it: a silent
# install puts the program, its pictures and its stamp sheets in place, and the logon
# (wineboot runs the Run entries) starts the program, which marks the machine's own date
# on this month's card stamped for this year.
# Use: package_logon.sh INSTALLER.exe WINDOW_PROBE.exe WORKDIR
source "$(dirname "$0")/session.sh"
installer=$1 window_probe=$2
session_start "$3" - - 1440x900

# A silent install is one for the user alone, into their own programs folder.
program_dir="$(dirname "$documents")/AppData/Local/Programs/Calendar Tevorin"
log "installing silently"
install_silently "$installer"
for file in calendar-tevorin.exe 2/sheet.jpg 4/sheet.jpg 5/sheet.jpg 5/1.jpg; do
  [ -f "$program_dir/$file" ] || fail "the installer put no $file"
done
[ "$(find "$program_dir" -name '*.jpg' | wc -l)" = 40 ] || fail "not 37 pictures and 3 sheets installed"

today=$(date +%F)
log "logging on at $today"
session_spawn wine wineboot
wallpaper=$documents/currwall.bmp
wait_for 60 "the program's window" main_window_shown
[ -f "$wallpaper" ] || fail "no currwall.bmp in Documents"
[ "$(date +%F)" = "$today" ] || { echo "SKIP: the day changed during the test"; exit 77; }

layout5_cell "$today"
l=$cell_left t=$cell_top
r=$((l + 37)) b=$((t + 25))
for xy in "$l $t" "$r $b" "$((l + 1)) $((t + 1))" "$(((l + r) / 2)) $t" "$l $(((t + b) / 2))"; do
  expect_pixel "$wallpaper" $xy 255,0,0
done
# Inside the box, the stamp of today from layout 5's sheet (sheet5_row); the session's
# week starts on Monday, so the column is the weekday.
sheet_row=$(sheet5_row "$month" "$column")
convert "$wallpaper" -crop "34x22+$((l + 2))+$((t + 2))" +repage "$session_dir/today.png"
convert "$program_dir/5/sheet.jpg" -crop "34x22+$(((day - 1) * 40 + 2))+$((sheet_row * 32 + 2))" +repage \
  "$session_dir/stamp.png"
diff=$(differing_pixels "$wine_fuzz" "$session_dir/today.png" "$session_dir/stamp.png")
[ "$diff" = 0 ] || fail "today's cell differs from its stamp in $diff pixels"
# The year's four digits in their slots, 16 x 32 from (1336, 262).
for i in 0 1 2 3; do
  digit=${year:i:1}
  convert "$wallpaper" -crop "16x32+$((1336 + 16 * i))+262" +repage "$session_dir/digit.png"
  convert "$program_dir/5/sheet.jpg" -crop "16x32+$((16 * digit))+$((sheet5_digits_top + (month - 1) * 32))" +repage \
    "$session_dir/digit-stamp.png"
  diff=$(differing_pixels "$wine_fuzz" "$session_dir/digit.png" "$session_dir/digit-stamp.png")
  [ "$diff" = 0 ] || fail "the year's digit $((i + 1)) is not a $digit: $diff pixels differ"
done

log "closing the program"
wine taskkill /im calendar-tevorin.exe >/dev/null 2>&1
wait_for 30 "the program to end" sh -c "[ -z \"\$(wine '$window_probe' 2>/dev/null | tr -d '\r')\" ]"
