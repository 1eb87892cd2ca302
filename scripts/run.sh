#!/usr/bin/env bash
# Installs what building and running need (packages-run.txt) where it is missing, builds
# the Linux program and runs it on $DISPLAY. With no display it runs on a virtual
# 1440 x 900 one instead, saves a screenshot of the desktop once the first refresh has
# ended, prints the screenshot's path and stops.
#
#   scripts/run.sh [YYYY-MM-DD]
#
# It is the perpetual program that the packages ship (preset linux-package, in its own
# build folder): without a date it shows today's calendar; with a date, of any year from
# 1901 to 2099, it runs with its clock on that date (through faketime) and shows that
# date's calendar.
set -euo pipefail
cd "$(dirname "$0")/.."

day=${1:-}
if [ -n "$day" ]; then
  if ! [[ "$day" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || ! date -d "$day" >/dev/null 2>&1; then
    echo "usage: $0 [YYYY-MM-DD]" >&2
    exit 2
  fi
fi

scripts/install-packages.sh packages-run.txt
# Without the tests, whose build would need the test packages too.
cmake --preset linux-package -DBUILD_TESTING=OFF
cmake --build --preset linux-package --target calendar-tevorin tevorin_picture_files
program="$PWD/build/linux-package/bin/calendar-tevorin"
# The clock library itself rather than the faketime command: the command keeps a
# semaphore and a shared-memory file named by its process id in /dev/shm, left behind
# when it is stopped by a signal, and refuses to start on a process id that has one.
libfaketime=$(compgen -G '/usr/lib/*/faketime/libfaketime.so.1' | head -1 || true)
if [ -n "$day" ] && [ -z "$libfaketime" ]; then
  echo "run.sh: libfaketime.so.1 not found under /usr/lib/*/faketime/ (package faketime)" >&2
  exit 1
fi

launch() {
  if [ -n "$day" ]; then
    # Only the clock, running on from the date given: faked file times make the font
    # caches look out of date.
    LD_PRELOAD="$libfaketime" FAKETIME="@$day $(date +%H:%M:%S)" NO_FAKE_STAT=1 "$program"
  else
    "$program"
  fi
}

if [ -n "${DISPLAY:-}" ]; then
  launch
  exit
fi

# No display: a virtual one of our own, stopped again at the end.
work=$(mktemp -d "${TMPDIR:-/tmp}/calendar-tevorin-run.XXXXXX")
xvnc_pid=""
program_pid=""
finish() {
  if [ -n "$program_pid" ]; then
    kill -TERM -- "-$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  if [ -n "$xvnc_pid" ]; then
    kill -TERM "$xvnc_pid" 2>/dev/null || true
    wait "$xvnc_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

mkfifo "$work/displayfd"
Xvnc -displayfd 3 -geometry 1440x900 -depth 24 -SecurityTypes None -rfbport -1 -noreset \
  3>"$work/displayfd" >"$work/xvnc.log" 2>&1 &
xvnc_pid=$!
if ! read -r -t 20 number <"$work/displayfd"; then
  echo "The virtual display did not start:" >&2
  cat "$work/xvnc.log" >&2
  exit 1
fi
export DISPLAY=":$number"
echo "Running on the virtual display $DISPLAY (1440 x 900)${day:+ on $day}"

export -f launch
export program day libfaketime
setsid bash -c launch 2>"$work/program.err" &
program_pid=$!

# The window is shown once the first refresh has ended; an error shows its message.
viewable() {
  local w
  w=$(xdotool search "$@" 2>/dev/null | head -1)
  [ -n "$w" ] && xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable'
}
outcome=""
for _ in $(seq 1 300); do
  if viewable --classname '^calendar-tevorin-error$'; then outcome=error; break; fi
  if viewable --name '^Calendar Tevorin$'; then outcome=shown; break; fi
  if ! kill -0 "$program_pid" 2>/dev/null; then outcome=ended; break; fi
  sleep 0.1
done
[ -n "$outcome" ] || outcome=timeout
sleep 0.3  # let the last paint reach the screen

mkdir -p build/linux-package/screenshots
shot="$PWD/build/linux-package/screenshots/desktop-${day:-$(date +%F)}.png"
import -window root "$shot"
cat "$work/program.err" >&2
echo "Screenshot of the desktop: $shot"
case "$outcome" in
  shown) exit 0 ;;
  error) echo "The program reported an error (shown in the screenshot)." >&2; exit 1 ;;
  ended) echo "The program ended before its window appeared." >&2; exit 1 ;;
  *) echo "The program's window did not appear within 30 s." >&2; exit 1 ;;
esac
