#!/usr/bin/env bash
# Started at 23:59:50 on 1 May 2011: the first refresh (1 May) ends well before midnight
# and the program goes to sleep. Its alarm for the next local midnight wakes it, and the
# refresh for 2 May follows within about a second. After that refresh, a minute with
# nothing to do wakes it at most twice (its threads' voluntary context switches).
# The program wakes for every mount and unmount, where a zone file may be bound over the
# zone's path; the desktop tests mount their sessions' file systems while this one runs, so
# it runs in a mount namespace of its own, which their mounts do not reach.
if [ -z "${TEVORIN_OWN_MOUNTS:-}" ]; then
  if [ "$(id -u)" -ne 0 ] && ! unshare -r true 2>/dev/null; then
    echo "SKIP: a mount namespace of the test's own needs root or user namespaces"
    exit 77
  fi
  own_root=()
  [ "$(id -u)" -eq 0 ] || own_root=(-r)
  TEVORIN_OWN_MOUNTS=1 exec unshare "${own_root[@]}" -m --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 5
# faketime keeps the real clock's fraction of a second: start just after a whole second,
# so that the program's midnight falls 10 s after that second.
sleep "$(awk -v ns="$(date +%N)" 'BEGIN { printf "%.3f", 1.02 - ns / 1e9 }')"
start=$(date +%s)
run_program '2011-05-01 23:59:50'
wait_for 10 "the wallpaper for 1 May" wallpaper_recorded
[ "$(bmp_pixel "$docs/currwall.bmp" 1371 71)" = ff0000 ] || fail "the first refresh did not box 1 May"
first_pixmap=$(root_pixmap _XROOTPMAP_ID)
now=$(date +%s.%N)
awk -v now="$now" -v start="$start" 'BEGIN { exit !(now < start + 9.5) }' ||
  echo "note: the first refresh ended after 23:59:59.5, so it is not the idle program that meets midnight"

may_second_boxed() { [ "$(bmp_pixel "$docs/currwall.bmp" 1071 102)" = ff0000 ]; }
wait_for 20 "a refresh for 2 May" may_second_boxed
seen=$(date +%s.%N)
late=$(awk -v seen="$seen" -v start="$start" 'BEGIN { printf "%.3f", seen - start - 10 }')
echo "the refresh for 2 May was seen ${late}s after midnight"
awk -v late="$late" 'BEGIN { exit !(late <= 1.5) }' || fail "the refresh for 2 May came ${late}s after midnight"
new_wallpaper() { [ "$(root_pixmap _XROOTPMAP_ID)" != "$first_pixmap" ]; }
wait_for 12 "the wallpaper for 2 May" new_wallpaper

# The program's voluntary context switches, over all its threads: each is a sleep that
# something ended.
switches() {
  cat /proc/"$program_pid"/task/*/status 2>/dev/null |
    awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}
[ "$(cat /proc/"$program_pid"/comm)" = calendar-tevori ] || fail "process $program_pid is not the program"
# What the installation's own events bring is over once a second passes without a switch.
quiet_second() {
  local before
  before=$(switches)
  sleep 1
  [ "$(switches)" = "$before" ]
}
wait_for 20 "the program to go quiet after its refresh" quiet_second
before=$(switches)
# A span, not a limit: the count is of a minute whatever the machine's load. The count
# every 10 s shows when a failing minute's wake-ups came.
for _ in 1 2 3 4 5 6; do
  sleep 10
  echo "voluntary switches: $(switches), major faults: $(awk '{ print $12 }' /proc/"$program_pid"/stat)"
done
after=$(switches)
woken=$((after - before))
echo "idle for 60 s: $woken wake-ups"
[ "$woken" -le 2 ] || fail "the idle program woke $woken times in 60 s"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended while idle"
echo "PASS"
