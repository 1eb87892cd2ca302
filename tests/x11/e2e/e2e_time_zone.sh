#!/usr/bin/env bash
# The system's time zone changes while the program runs: at 20:00 UTC on 1 May 2011,
# /etc/localtime turns from UTC into Tokyo's zone, where it is then 05:00 on 2 May. With
# TZ unset, the box moves to 2 May within 2 s. The zone is changed in a mount namespace
# of the test's own, by binding zone files over /etc/localtime, so the machine's stays.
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

zone_files=/usr/share/zoneinfo
for zone in UTC Asia/Tokyo; do
  [ -f "$zone_files/$zone" ] || fail "the time zone file $zone_files/$zone is missing (package tzdata)"
done
# Copies, so that each bind gives /etc/localtime a file of its own.
cp "$zone_files/UTC" "$e2e_tmp/utc"
cp "$zone_files/Asia/Tokyo" "$e2e_tmp/tokyo"
mount --bind "$e2e_tmp/utc" /etc/localtime || fail "cannot bind a zone file over /etc/localtime"
# A file bound over another bound file holds that mount, so that it cannot be removed
# until both binds are undone.
e2e_finally='umount /etc/localtime 2>/dev/null; umount /etc/localtime 2>/dev/null; true'

start_x 1440x900
unset TZ
month_picture 5 5
run_program '2011-05-01 20:00:00'
wait_for 10 "the wallpaper to be recorded in the store" wallpaper_recorded
[ "$(bmp_pixel "$docs/currwall.bmp" 1371 71)" = ff0000 ] || fail "the first refresh did not box 1 May"

mount --bind "$e2e_tmp/tokyo" /etc/localtime || fail "cannot bind Tokyo's zone over /etc/localtime"
switched=$(date +%s.%N)
may_second_boxed() { [ "$(bmp_pixel "$docs/currwall.bmp" 1071 102)" = ff0000 ]; }
wait_for 10 "a refresh for 2 May" may_second_boxed
seen=$(date +%s.%N)
late=$(awk -v seen="$seen" -v switched="$switched" 'BEGIN { printf "%.3f", seen - switched }')
echo "the box moved to 2 May ${late}s after the zone changed"
awk -v late="$late" 'BEGIN { exit !(late <= 2) }' || fail "the box moved to 2 May ${late}s after the zone changed"

expected_picture "$prog/5/5.jpg" "$e2e_tmp/expected.png" 1070 101 1107 126  # row 2, Monday
same_pixels "$e2e_tmp/expected.png" "$docs/currwall.bmp" || fail "currwall.bmp is not the picture with the May 2 box"
echo "PASS"
