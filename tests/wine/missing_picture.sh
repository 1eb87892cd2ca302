#!/usr/bin/env bash
# A month picture that cannot be read gives the error message naming the file, and the
# wallpaper stays as it was; after OK the program goes on running. Cases: the picture is
# missing (and once it is back, the next try within about a minute installs the day's
# marked picture), cut off, or not a JPEG inside; and the day changes during the wait
# after saving, so that the tick's nested refresh is the one that fails.
# Use: missing_picture.sh PROGRAM.exe PICTURES_DIR WORKDIR WINDOW_PROBE.exe
source "$(dirname "$0")/session.sh"
window_probe=$4
session_start "$3" "$1" "$2" 1440x900

june=$program_dir/5/6.jpg
cp "$june" "$session_dir/june.jpg"
wallpaper=$documents/currwall.bmp
# An earlier wallpaper, from the day before.
convert -size 1440x900 xc:'#336699' "BMP3:$wallpaper"
cp "$wallpaper" "$session_dir/previous.bmp"
wine reg add 'HKCU\Control Panel\Desktop' /v Wallpaper /d 'C:\users\previous.bmp' /f >/dev/null 2>&1
desktop_values >"$session_dir/registry-before.txt"

# The faked clock is read from a file, so that a case can move it to the next day while
# the program runs.
clock=$session_dir/clock
faked=(env LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
  FAKETIME_TIMESTAMP_FILE="$clock" FAKETIME_NO_CACHE=1)

# Runs the program from DATE until its error message, checks the message for TEXT and
# presses OK. With NEXT_DATE, the clock moves there once currwall.bmp has been saved.
expect_error() {
  local name=$1 date=$2 text=$3 next=${4:-}
  local out=$session_dir/$name
  mkdir -p "$out"
  echo "@$date" >"$clock"
  touch "$out/start"
  # Anything saved from now on must count as newer than the mark: where file times are
  # coarse, that is once a file made now does.
  past_start() { touch "$out/now" && [ "$out/now" -nt "$out/start" ]; }
  wait_for 5 "file times to pass the start mark" past_start
  log "$name: starting the program at $date"
  session_spawn sh -c "WINEDEBUG=-all,+msgbox ${faked[*]} wine '$program_win' 2>'$out/wine.log'
    echo \$? >'$out/status'"
  if [ -n "$next" ]; then
    wait_for 60 "currwall.bmp to be saved" test "$wallpaper" -nt "$out/start"
    echo "@$next" >"$clock"
    log "$name: the clock moves on to $next"
  fi
  wait_for 60 "the error message" window_viewable '^Calendar Tevorin$'
  wait_for 30 "the message's text" grep -q 'MSGBOX_OnInit' "$out/wine.log"
  local message
  message=$(grep -m1 'MSGBOX_OnInit' "$out/wine.log" | sed 's/.*MSGBOX_OnInit L"\(.*\)"$/\1/; s/\\\\/\\/g')
  log "$name: message \"$message\""
  [[ $message == *"$text"* ]] || fail "$name: the message does not say \"$text\""
  import -window root "$out/screen.png"
  [ ! -s "$out/status" ] || fail "$name: the program ended before the message was dismissed"

  # OK sits in the middle of the box's bottom row, above a margin of about 20 pixels.
  local w h x y
  read -r w h x y < <(echo "$window_geometry" |
    sed 's/^\([0-9]*\)x\([0-9]*\)+\(-\?[0-9]*\)+\(-\?[0-9]*\)$/\1 \2 \3 \4/')
  click_at $((x + w / 2)) $((y + h - 21))
  wait_for 30 "the main window after the message" main_window_shown
  # A span in which nothing may happen: the program, its refresh failed, goes on running
  # over the ticks that follow. An end that must not come has no event to wait for.
  hold_for 2
  [ ! -s "$out/status" ] || fail "$name: the program ended after the error"
  [ -n "$(main_windows)" ] || fail "$name: the program's window is gone after the error"

  current=$out
  [ -z "$next" ] || return 0  # the waiting refresh installs its own file
  desktop_values >"$out/registry-after.txt"
  diff -u "$session_dir/registry-before.txt" "$out/registry-after.txt" ||
    fail "$name: the desktop settings in the registry changed"
}
# Closes the running program, as its window's close box would.
end_program() {
  wine taskkill /im calendar-tevorin.exe >/dev/null 2>&1
  wait_for 30 "the program to end" test -s "$current/status"
  [ "$(cat "$current/status")" = 0 ] || fail "the program ended with status $(cat "$current/status")"
}

june_path='C:\Program Files\Calendar Tevorin\5\6.jpg'

# The message left open, as at a logon with nobody at the screen: the retries go on behind
# it. Once the picture is back, the retry a minute after the failure installs 1 June's
# picture, the message closes by itself, and the window comes up.
rm "$june"
out=$session_dir/left_open
mkdir -p "$out"
echo "@2011-06-01 10:00:00" >"$clock"
touch "$out/start"
session_spawn sh -c "WINEDEBUG=-all,+msgbox ${faked[*]} wine '$program_win' 2>'$out/wine.log'
  echo \$? >'$out/status'"
wait_for 60 "the error message" window_viewable '^Calendar Tevorin$'
wait_for 30 "the message's text" grep -q 'MSGBOX_OnInit' "$out/wine.log"
grep -m1 'MSGBOX_OnInit' "$out/wine.log" | grep -qF "${june_path//\\/\\\\}" ||
  fail "left_open: the message does not name the picture"
cp "$session_dir/june.jpg" "$june"
log "left_open: the picture is back, the message left open"
wait_for 70 "the retry's currwall.bmp" test "$wallpaper" -nt "$out/start"
expect_marked_picture "$wallpaper" "$june" 1170 70 1207 95  # Wednesday, row 1
wait_for 30 "the wallpaper in the registry" sh -c \
  "wine reg query 'HKCU\\Control Panel\\Desktop' /v Wallpaper 2>/dev/null | grep -q currwall.bmp"
wait_for 30 "the main window after the message closed" main_window_shown
shown_windows() { xdotool search --onlyvisible --name '^Calendar Tevorin$' 2>/dev/null | grep -c . || true; }
only_the_main_window() { [ "$(shown_windows)" = 1 ]; }
wait_for 30 "the message to close by itself" only_the_main_window
[ "$(grep -c MSGBOX_OnInit "$out/wine.log")" = 1 ] || fail "left_open: more than one message"
current=$out
end_program
desktop_values >"$session_dir/registry-before.txt"
cp "$wallpaper" "$session_dir/previous.bmp"

rm "$june"
expect_error missing '2011-06-01 10:00:00' "The picture $june_path cannot be found."
cmp -s "$wallpaper" "$session_dir/previous.bmp" || fail "missing: currwall.bmp changed"
# The picture is back: the retry a minute after the failure installs 1 June's picture. The
# minute is the program's; the limit leaves room beyond it for a busy machine.
cp "$session_dir/june.jpg" "$june"
wait_for 90 "the retry's currwall.bmp" test "$wallpaper" -nt "$current/start"
expect_marked_picture "$wallpaper" "$june" 1170 70 1207 95  # Wednesday, row 1
# Installed after the refresh's 3 s wait.
wait_for 30 "the wallpaper in the registry" sh -c \
  "wine reg query 'HKCU\\Control Panel\\Desktop' /v Wallpaper 2>/dev/null | grep -q currwall.bmp"
[ "$(grep -c MSGBOX_OnInit "$current/wine.log")" = 1 ] || fail "missing: more than one message"
end_program
desktop_values >"$session_dir/registry-before.txt"
cp "$wallpaper" "$session_dir/previous.bmp"

head -c $(($(stat -c %s "$session_dir/june.jpg") / 2)) "$session_dir/june.jpg" >"$june"
expect_error truncated '2011-06-01 10:00:00' "The picture $june_path cannot be read: the file is not a complete JPEG picture"
cmp -s "$wallpaper" "$session_dir/previous.bmp" || fail "truncated: currwall.bmp changed"
end_program

{ printf '\xff\xd8'; head -c 20000 /dev/urandom; printf '\xff\xd9'; } >"$june"
expect_error corrupt '2011-06-01 10:00:00' "$june_path"
cmp -s "$wallpaper" "$session_dir/previous.bmp" || fail "corrupt: currwall.bmp changed"
end_program

# 31 May is saved; during the wait the day turns, the tick refreshes for 1 June and fails.
# The error reaches the message from inside the first refresh, which then installs its own
# file.
rm "$june"
expect_error next_day '2011-05-31 23:59:30' "$june_path" '2011-06-01 00:00:01'
[ "$(pixel "$wallpaper" 1120 227)" = 255,0,0 ] ||
  fail "next_day: currwall.bmp is not 31 May's picture with its box (row 6, Tuesday)"
wait_for 30 "the wallpaper in the registry" sh -c \
  "wine reg query 'HKCU\\Control Panel\\Desktop' /v Wallpaper 2>/dev/null | grep -q currwall.bmp"
end_program
