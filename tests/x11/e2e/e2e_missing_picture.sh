#!/usr/bin/env bash
# A missing month picture: the error message appears, the window behind it, and
# currwall.bmp, the store and the wallpaper stay as they were. Once the message is
# dismissed the program goes on running and tries again every minute (on a clock five
# times as fast, so that the test takes seconds): a try that fails
# alike writes its line on standard error but shows no second message. Once the picture
# is back, the next try installs the day's marked wallpaper, without a restart.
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

mv "$prog/5/5.jpg" "$e2e_tmp/5.jpg"
run_program '2011-05-02 12:00:00' 5  # the minute's retry every 12 s
wait_for 10 "the error message" message_viewable
failures() { grep -cF "$prog/5/5.jpg" "$e2e_tmp/program.err" || true; }
[ "$(failures)" = 1 ] || fail "standard error does not name the picture once: $(cat "$e2e_tmp/program.err")"
[ "$(xdotool getwindowname "$(message)")" = "Calendar Tevorin" ] || fail "the message has the wrong title"
wait_for 10 "the main window behind the message" main_window_viewable

unchanged() {
  cmp -s "$docs/currwall.bmp" "$e2e_tmp/currwall-before.bmp" || fail "currwall.bmp changed $1"
  cmp -s "$store" "$e2e_tmp/store-before" || fail "the store changed $1"
  [ "$(root_pixmap _XROOTPMAP_ID)" = "$pixmap_before" ] || fail "the wallpaper changed $1"
  "$X11_PROBE" pixmap-alive "$pixmap_before" || fail "the wallpaper pixmap was freed $1"
}
unchanged "at the failure"

ok=$(xdotool search --name '^OK$' | head -1)
[ -n "$ok" ] || fail "the message has no OK button"
xdotool mousemove --window "$ok" 30 10 click 1
message_closed() { ! message_viewable; }
wait_for 10 "the message to close" message_closed
main_window_viewable || fail "the main window is not shown after the message"
kill -0 "$program_pid" || fail "the program ended after the error"

# Every poll from here on notes a message on the screen.
note_message() { if message_viewable; then echo shown >>"$e2e_tmp/messages"; fi; }
no_message_seen() { [ ! -e "$e2e_tmp/messages" ] || fail "a second message was shown $1"; }

# The retry a minute later fails alike: a second line, no second message.
second_failure() {
  note_message
  [ "$(failures)" -ge 2 ]
}
wait_for 20 "the retry's line on standard error" second_failure
hold_for 1  # the span is the check: a second message for the same error would show within it
note_message
no_message_seen "for the same error"
unchanged "at the retry"

# The picture is back: within a minute and the wait, the marked wallpaper of 2 May.
mv "$e2e_tmp/5.jpg" "$prog/5/5.jpg"
wallpaper_replaced() {
  note_message
  local now
  now=$(root_pixmap _XROOTPMAP_ID)
  [ -n "$now" ] && [ "$now" != "$pixmap_before" ]
}
wait_for 20 "the marked wallpaper after the picture came back" wallpaper_replaced
no_message_seen "before the recovery"
expected_picture "$prog/5/5.jpg" "$e2e_tmp/expected.png" 1070 101 1107 126  # Monday, row 2
same_pixels "$e2e_tmp/expected.png" "$docs/currwall.bmp" || fail "currwall.bmp is not 2 May's picture"
kill -0 "$program_pid" || fail "the program ended"
[ "$(failures)" = 2 ] || fail "the picture was tried $(failures) times in vain, not 2"

"$X11_PROBE" close "$(main_window)"
wait_program
[ "$status" = 0 ] || fail "the program ended with status $status"
echo "PASS"
