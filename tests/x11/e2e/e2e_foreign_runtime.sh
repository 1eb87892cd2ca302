#!/usr/bin/env bash
# Under a wlroots compositor the program starts a swaybg, with its PID file and log in
# the runtime folder. A runtime folder that is not the user's own (another user's that
# anyone may write, the user's own at mode 0777, or a link to another user's) is named on
# standard error and not used: another user's link planted as swaybg's log is never
# written through, and nothing of ours is made there. The program runs as an ordinary
# user; the other user is the test's own.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 5
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=Hyprland WAYLAND_DISPLAY=wayland-0
as_ordinary_user
printf 'the user keeps this\n' >"$HOME/precious"
chown nobody:nogroup "$HOME/precious"
checksum=$(sha256sum <"$HOME/precious")

others="$e2e_tmp/others-runtime"  # another user's: anyone may write in it
mkdir -m 777 "$others" "$others/calendar-tevorin"
ln -s "$HOME/precious" "$others/calendar-tevorin/swaybg-wayland-0.log"
own="$e2e_tmp/own-runtime"  # the user's own, at mode 0777
mkdir -m 777 "$own"
chown nobody:nogroup "$own"
shared="$e2e_tmp/shared-runtime"  # another user's, open to all as /tmp is, reached through a link
mkdir -m 1777 "$shared"
ln -s "$shared" "$e2e_tmp/linked-runtime"

swaybg_failed() { grep -q 'swaybg ended' "$e2e_tmp/program.err"; }
for case in "$others|$others|owned by uid 0" "$own|$own|mode 0777" "$e2e_tmp/linked-runtime|$shared|owned by uid 0"; do
  IFS='|' read -r runtime named why <<<"$case"
  export XDG_RUNTIME_DIR=$runtime
  run_program '2011-05-01 12:00:00'
  # No compositor answers on wayland-0: the swaybg started ends without drawing.
  wait_for 20 "the swaybg started to end ($runtime)" swaybg_failed
  kill -TERM -- "-$program_pid"
  wait_program
  grep -qF "the folder $named is not the user's own: $why" "$e2e_tmp/program.err" ||
    fail "standard error does not name $named as not the user's own: $(cat "$e2e_tmp/program.err")"
  [ "$(sha256sum <"$HOME/precious")" = "$checksum" ] || fail "~/precious was written ($runtime): $(cat "$HOME/precious")"
done
[ "$(ls -A "$others/calendar-tevorin")" = swaybg-wayland-0.log ] ||
  fail "files were made in another user's folder: $(ls -A "$others/calendar-tevorin")"
[ -z "$(ls -A "$own")" ] || fail "files were made in a folder anyone may write: $(ls -A "$own")"
[ -z "$(ls -A "$shared")" ] || fail "files were made in another user's folder: $(ls -A "$shared")"
echo "PASS"
