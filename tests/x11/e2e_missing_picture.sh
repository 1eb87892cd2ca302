#!/usr/bin/env bash
# A missing month picture: the error message appears before the window was ever shown,
# currwall.bmp and the wallpaper stay as they were, and the program ends with a non-zero
# status once the message is dismissed.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 5
run_program '2011-05-01 12:00:00'
wait_for 10 "the first wallpaper" wallpaper_recorded
"$X11_PROBE" close "$(main_window)"
wait_program
[ "$status" = 0 ] || fail "the first run ended with status $status"
cp "$docs/currwall.bmp" "$e2e_tmp/currwall-before.bmp"
cp "$store" "$e2e_tmp/store-before"
pixmap_before=$(root_pixmap _XROOTPMAP_ID)

rm "$prog/5/5.jpg"
run_program '2011-05-02 12:00:00'
wait_for 10 "the error message" message_viewable
grep -qF "$prog/5/5.jpg" "$e2e_tmp/program.err" || fail "standard error does not name the picture"
[ "$(xdotool getwindowname "$(message)")" = "Calendar Tevorin" ] || fail "the message has the wrong title"
if main_window_viewable; then fail "the main window was shown"; fi
kill -0 "$program_pid" || fail "the program ended before the message was dismissed"

cmp -s "$docs/currwall.bmp" "$e2e_tmp/currwall-before.bmp" || fail "currwall.bmp changed"
cmp -s "$store" "$e2e_tmp/store-before" || fail "the store changed"
[ "$(root_pixmap _XROOTPMAP_ID)" = "$pixmap_before" ] || fail "the wallpaper changed"
"$X11_PROBE" pixmap-alive "$pixmap_before" || fail "the wallpaper pixmap was freed"

ok=$(xdotool search --name '^OK$' | head -1)
[ -n "$ok" ] || fail "the message has no OK button"
xdotool mousemove --window "$ok" 30 10 click 1
wait_program
[ "$status" != 0 ] || fail "the program ended with status 0 after the error"
echo "PASS (status $status)"
