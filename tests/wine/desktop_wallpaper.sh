#!/usr/bin/env bash
# 1 May 2011 on a 1440 x 900 Wine desktop: the wallpaper file is May's widescreen picture
# with the box around row 1, Sunday; the registry holds the stretched style and the file;
# and Wine's desktop shows that wallpaper, box included. From the keyboard, Tab moves from
# pic01 to Command1 and Space presses it.
# Use: desktop_wallpaper.sh PROGRAM.exe PICTURES_DIR WORKDIR
source "$(dirname "$0")/session.sh"
session_start "$3" "$1" "$2" 1440x900

log "starting the program on 1 May 2011"
session_spawn env LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 FAKETIME='@2011-05-01 10:00:00' \
  wine explorer /desktop=Tevorin,1440x900 "$program_win"
launcher=$last_pid
wallpaper=$documents/currwall.bmp
# The window is shown once the first refresh, its wait included, has installed the file.
wait_for 60 "the main window" window_viewable '^Calendar Tevorin$'
[ -f "$wallpaper" ] || fail "no currwall.bmp in Documents"

log "checking currwall.bmp"
[ "$(identify -format '%w %h' "$wallpaper")" = "1440 900" ] ||
  fail "currwall.bmp is $(identify -format '%w x %h' "$wallpaper"), expected 1440 x 900"
# "BM", then at offset 28 the bits per pixel and at 30 the compression: 24 bits, none.
[ "$(head -c 2 "$wallpaper")" = BM ] || fail "currwall.bmp is not a bitmap file"
[ "$(od -An -j 28 -N 6 -t u2 "$wallpaper" | xargs)" = "24 0 0" ] ||
  fail "currwall.bmp is not an uncompressed 24-bit bitmap"
# Row 1, Sunday of layout 5: the cell (1370, 70) - (1407, 95).
expect_marked_picture "$wallpaper" "$program_dir/5/5.jpg" 1370 70 1407 95

log "checking the registry"
desktop_values >"$session_dir/registry.txt"
grep -qx 'TileWallpaper    REG_SZ    0' "$session_dir/registry.txt" || fail "TileWallpaper is not 0"
grep -qx 'WallpaperStyle    REG_SZ    2' "$session_dir/registry.txt" || fail "WallpaperStyle is not 2"
grep -q '^Wallpaper    REG_SZ    .*\\Documents\\currwall\.bmp$' "$session_dir/registry.txt" ||
  fail "Wallpaper does not name Documents\\currwall.bmp: $(grep '^Wallpaper ' "$session_dir/registry.txt")"

log "looking at Wine's desktop"
# The program's window lies over the top of the desktop: drag it down by its caption, as
# a user would, to uncover the box. Wine's move starts on the press and follows the
# pointer from then on; the pauses give it the steps of a hand's drag, since when it has
# taken each one cannot be seen from outside Wine. The move itself is waited for.
xdotool mousemove 700 8 mousedown 1 sleep 0.3 mousemove 700 100 sleep 0.2 \
  mousemove 700 500 sleep 0.3 mouseup 1
wait_for 30 "the window to move" sh -c \
  "xwininfo -id $window_id | grep -q 'Absolute upper-left Y: *[1-9][0-9][0-9]'"
# Wine repaints the uncovered desktop in its own time: until then the box is not there.
box_uncovered() {
  import -window root "$session_dir/screen.png" && [ "$(pixel "$session_dir/screen.png" 1370 70)" = 255,0,0 ]
}
wait_for 30 "the desktop to show the box where the window was" box_uncovered
for xy in "1370 70" "1407 95" "1388 70" "1370 82"; do
  expect_pixel "$session_dir/screen.png" $xy 255,0,0
done
# The uncovered top of the desktop is the wallpaper, stretched 1:1 over 1440 x 900.
convert "$session_dir/screen.png" -crop 1440x400+0+0 +repage "$session_dir/screen-top.png"
convert "$wallpaper" -crop 1440x400+0+0 +repage "$session_dir/wallpaper-top.png"
diff=$(differing_pixels "$wine_fuzz" "$session_dir/screen-top.png" "$session_dir/wallpaper-top.png")
[ "$diff" = 0 ] || fail "the desktop differs from currwall.bmp in $diff pixels"

log "pressing Tab, then Space"
[ ! -e "$program_dir/grid1440.bmp" ] || fail "grid1440.bmp exists before Command1 was pressed"
# The pause lets Wine move the focus to Command1 before Space; it does so inside the
# program, where no event shows it. Space's effect, the file, is waited for.
xdotool mousemove 700 850 key Tab sleep 0.3 key space
wait_for 20 "grid1440.bmp from Command1" test -s "$program_dir/grid1440.bmp"

log "closing the program"
wine explorer /desktop=Tevorin,1440x900 taskkill /im calendar-tevorin.exe >/dev/null 2>&1
wait_for 30 "the program to end" sh -c "! kill -0 $launcher 2>/dev/null"
