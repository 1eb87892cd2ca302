#!/usr/bin/env bash
# A month picture that is missing ends the program with the error message naming the file
# and a non-zero status; the wallpaper file and the registry stay as they were.
# Use: missing_picture.sh PROGRAM.exe PICTURES_DIR WORKDIR
source "$(dirname "$0")/session.sh"
session_start "$3" "$1" "$2" 1440x900

# An earlier wallpaper, from the day before.
rm "$program_dir/5/6.jpg"
convert -size 1440x900 xc:'#336699' "BMP3:$documents/currwall.bmp"
cp "$documents/currwall.bmp" "$session_dir/previous.bmp"
wine reg add 'HKCU\Control Panel\Desktop' /v Wallpaper /d 'C:\users\previous.bmp' /f >/dev/null 2>&1
desktop_values >"$session_dir/registry-before.txt"

log "starting the program on 1 June 2011, without 5\\6.jpg"
# The message box's trace tells the test its text.
session_spawn sh -c "WINEDEBUG=-all,+msgbox faketime -f '@2011-06-01 10:00:00' wine '$program_win' \
  2>'$session_dir/wine.log'; echo \$? >'$session_dir/status'"
wait_for 60 "the error message" window_viewable '^Calendar Tevorin$'
wait_for 10 "the message's text" grep -q 'MSGBOX_OnInit' "$session_dir/wine.log"
text=$(grep -m1 'MSGBOX_OnInit' "$session_dir/wine.log")
log "message: $text"
case $text in
  *'Program Files\\Calendar Tevorin\\5\\6.jpg'*) ;;
  *) fail "the message does not name the missing picture: $text" ;;
esac
import -window root "$session_dir/screen.png"
[ ! -s "$session_dir/status" ] || fail "the program ended before the message was dismissed"

# OK sits in the middle of the box's bottom row, above a margin of about 20 pixels.
read -r w h x y < <(echo "$window_geometry" | sed 's/^\([0-9]*\)x\([0-9]*\)+\(-\?[0-9]*\)+\(-\?[0-9]*\)$/\1 \2 \3 \4/')
log "clicking OK"
xdotool mousemove $((x + w / 2)) $((y + h - 21)) sleep 0.2 click 1
wait_for 30 "the program to end" test -s "$session_dir/status"
[ "$(cat "$session_dir/status")" != 0 ] || fail "the program ended with status 0 after an error"

cmp -s "$documents/currwall.bmp" "$session_dir/previous.bmp" || fail "currwall.bmp changed"
desktop_values >"$session_dir/registry-after.txt"
diff -u "$session_dir/registry-before.txt" "$session_dir/registry-after.txt" ||
  fail "the desktop settings in the registry changed"
