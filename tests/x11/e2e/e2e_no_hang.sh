#!/usr/bin/env bash
# Nothing the program is given makes it wait for ever without a word: a TZ that names a
# FIFO is read as UTC, with one line on standard error, and the program runs on; a
# display that takes the connection and never answers ends the start within its limit,
# with a message that names the display.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 5
mkfifo "$e2e_tmp/zone"
# The clock is set back by an offset: faketime reads an absolute time in the local zone,
# and would wait on the FIFO itself. Only the program is given the TZ.
offset=$(($(date +%s) - $(date -u -d '2011-05-01 23:30:00' +%s)))
for tz in ":$e2e_tmp/zone" "$e2e_tmp/zone"; do
  rm -f "$docs/currwall.bmp" "$store"
  "${fake_clock[@]}" FAKETIME="-$offset" TZ="$tz" \
    setsid "$prog/calendar-tevorin" >"$e2e_tmp/program.out" 2>"$e2e_tmp/program.err" &
  program_pid=$!
  wait_for 10 "the wallpaper to be recorded in the store (TZ=$tz)" wallpaper_recorded
  # 23:30 UTC is still 1 May.
  [ "$(bmp_pixel "$docs/currwall.bmp" 1371 71)" = ff0000 ] || fail "TZ=$tz: 1 May is not boxed"
  lines=$(grep -c "TZ=$tz names $e2e_tmp/zone, which is not a regular file" "$e2e_tmp/program.err" || true)
  [ "$lines" = 1 ] || fail "TZ=$tz: standard error says so $lines times: $(cat "$e2e_tmp/program.err")"
  kill -TERM -- "-$program_pid"
  wait_program
done

# A display number of the test's own: its lock taken as an X server takes it, and a
# listener on the socket that Xlib tries first, which takes each connection and says
# nothing.
listener=""
e2e_finally='[ -z "$listener" ] || kill "$listener" 2>/dev/null; rm -f "/tmp/.X$silent-lock"'
silent=""
for n in $(seq 600 699); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && (set -o noclobber; printf '%10d\n' $$ >"/tmp/.X$n-lock") 2>/dev/null; then
    silent=$n
    break
  fi
done
[ -n "$silent" ] || fail "no display number from 600 to 699 is free"
python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind("\0/tmp/.X11-unix/X" + sys.argv[1])
s.listen(8)
print("listening", flush=True)
held = []
while True:
    held.append(s.accept()[0])
' "$silent" >"$e2e_tmp/listener.out" 2>&1 &
listener=$!
listening() { grep -q listening "$e2e_tmp/listener.out"; }
wait_for 10 "the silent display's listener" listening
started=$SECONDS
status=0
DISPLAY=:$silent timeout "$(scaled 60)" "$prog/calendar-tevorin" >"$e2e_tmp/program.out" 2>"$e2e_tmp/program.err" ||
  status=$?
[ "$status" = 1 ] || fail "on a display that never answers the program ended with status $status"
took=$((SECONDS - started))
[ "$took" -ge 9 ] || fail "the program gave up on the display after ${took}s, before its 10 s"
[ "$(cat "$e2e_tmp/program.err")" = "Calendar Tevorin: cannot start: the X display :$silent that DISPLAY names did not answer within 10 s" ] ||
  fail "the program said: $(cat "$e2e_tmp/program.err")"
echo "PASS"
