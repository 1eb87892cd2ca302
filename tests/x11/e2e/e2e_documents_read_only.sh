#!/usr/bin/env bash
# A documents folder that the user cannot write for a while: the refresh's save fails
# with the message, and nothing is installed. Once the message is dismissed the program
# goes on running; once the folder can be written again, the next try a minute later
# saves and installs the marked wallpaper, without a restart and without a second message.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 5
mkdir -p "$docs"
as_ordinary_user  # the superuser would write the folder whatever its permissions
chmod 555 "$docs"
run_program '2011-05-01 12:00:00' 10  # the minute's retry in 6 s
wait_for 10 "the error message" message_viewable
grep -qF "$docs/currwall.bmp" "$e2e_tmp/program.err" || fail "standard error does not name currwall.bmp"
[ -z "$(ls -A "$docs")" ] || fail "the documents folder was written: $(ls -A "$docs")"
wallpaper_recorded && fail "the store records a wallpaper"
[ -z "$(root_pixmap _XROOTPMAP_ID)" ] || fail "a wallpaper was installed"

xdotool key Return  # the message holds the keyboard focus
wait_for 10 "the main window after the message" main_window_viewable
kill -0 "$program_pid" || fail "the program ended after the error"

chmod 755 "$docs"
note_message() { if message_viewable; then echo shown >>"$e2e_tmp/messages"; fi; }
installed() {
  note_message
  wallpaper_recorded && [ -n "$(root_pixmap _XROOTPMAP_ID)" ]
}
wait_for 20 "the wallpaper once the folder can be written" installed
[ ! -e "$e2e_tmp/messages" ] || fail "a second message was shown"
expected_picture "$prog/5/5.jpg" "$e2e_tmp/expected.png" 1370 70 1407 95  # Sunday, row 1
same_pixels "$e2e_tmp/expected.png" "$docs/currwall.bmp" || fail "currwall.bmp is not 1 May's picture"
kill -0 "$program_pid" || fail "the program ended"
echo "PASS"
