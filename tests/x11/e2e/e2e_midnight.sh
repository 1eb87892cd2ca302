#!/usr/bin/env bash
# Started at 23:59:58 on 1 May 2011: the day changes during the first refresh's wait,
# and a new refresh for 2 May follows within about a second of midnight.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 5
# faketime keeps the real clock's fraction of a second: start just after a whole second,
# so that the program's midnight falls 2 s after that second.
sleep "$(awk -v ns="$(date +%N)" 'BEGIN { printf "%.3f", 1.02 - ns / 1e9 }')"
start=$(date +%s)
run_program '2011-05-01 23:59:58'
wait_for 10 "the first currwall.bmp" test -f "$docs/currwall.bmp"
# On a heavily loaded machine the program may take until after midnight to start; then
# its first refresh is already the one for 2 May.
if [ "$(bmp_pixel "$docs/currwall.bmp" 1371 71)" != ff0000 ]; then
  echo "note: the first refresh did not box 1 May: the program started after midnight"
fi

may_second_boxed() { [ "$(bmp_pixel "$docs/currwall.bmp" 1071 102)" = ff0000 ]; }
wait_for 10 "a refresh for 2 May" may_second_boxed
seen=$(date +%s.%N)
# The tick runs every 800 ms, and the save takes a moment.
late=$(awk -v seen="$seen" -v start="$start" 'BEGIN { printf "%.3f", seen - start - 2 }')
echo "the refresh for 2 May was seen ${late}s after midnight"
awk -v late="$late" 'BEGIN { exit !(late <= 1.5) }' || fail "the refresh for 2 May came ${late}s after midnight"

wait_for 12 "the wallpaper for 2 May" wallpaper_recorded
expected_picture "$prog/5/5.jpg" "$e2e_tmp/expected.png" 1070 101 1107 126  # row 2, Monday
same_pixels "$e2e_tmp/expected.png" "$docs/currwall.bmp" || fail "currwall.bmp is not the picture with the May 2 box"
echo "PASS"
