#!/usr/bin/env bash
# The error message left open, as at a login with nobody at the screen: the program goes
# on trying behind it. A try a minute later that fails alike leaves the same message and
# shows no other; once the picture is back, the next try installs the day's wallpaper and
# the message closes by itself. The program runs on a clock ten times as fast (its
# monotonic clock too), so that its minute takes six seconds.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 5
mv "$prog/5/5.jpg" "$e2e_tmp/5.jpg"
run_program '2011-05-02 12:00:00' 10
wait_for 10 "the error message" message_viewable
first=$(message)
failures() { grep -cF "$prog/5/5.jpg" "$e2e_tmp/program.err" || true; }

# Every poll from here on notes each message window it sees.
note_message() { message >>"$e2e_tmp/messages"; }
second_failure() {
  note_message
  [ "$(failures)" -ge 2 ]
}
wait_for 20 "the retry's line on standard error" second_failure
[ -z "$(root_pixmap _XROOTPMAP_ID)" ] || fail "a wallpaper was installed without its picture"
[ "$(message)" = "$first" ] || fail "the retry replaced the message for the same error"

mv "$e2e_tmp/5.jpg" "$prog/5/5.jpg"
recovered() {
  note_message
  [ -n "$(root_pixmap _XROOTPMAP_ID)" ] && wallpaper_recorded
}
wait_for 70 "the wallpaper after the picture came back" recovered
expected_picture "$prog/5/5.jpg" "$e2e_tmp/expected.png" 1070 101 1107 126  # Monday, row 2
same_pixels "$e2e_tmp/expected.png" "$docs/currwall.bmp" || fail "currwall.bmp is not 2 May's picture"
message_gone() { [ -z "$(message)" ]; }
wait_for 10 "the message to close by itself" message_gone
seen=$(sort -u "$e2e_tmp/messages" | grep -c . || true)
[ "$seen" = 1 ] || fail "$seen message windows were shown, not one"
kill -0 "$program_pid" || fail "the program ended"
wait_for 10 "the main window" main_window_viewable

"$X11_PROBE" close "$(main_window)"
wait_program
[ "$status" = 0 ] || fail "the program ended with status $status"
echo "PASS"
