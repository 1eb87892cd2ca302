#!/usr/bin/env bash
# Started at 23:59:58 on 1 May 2011: the day changes during the first refresh's wait,
# and a new refresh for 2 May follows within about a second of midnight.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 5
# faketime keeps the real clock's fraction of a second: start just after a whole second,
# so that the program's midnight falls 2 s after that second.
sleep "$(echo "1.02 - $(date +%N) / 1000000000" | bc -l)"
start=$(date +%s)
run_program '2011-05-01 23:59:58'
wait_for 10 "the first currwall.bmp" test -f "$docs/currwall.bmp"
[ "$(bmp_pixel "$docs/currwall.bmp" 1371 71)" = ff0000 ] || fail "the first refresh did not box May 1"

may_second_boxed() { [ "$(bmp_pixel "$docs/currwall.bmp" 1071 102)" = ff0000 ]; }
wait_for 10 "a refresh for 2 May" may_second_boxed
seen=$(date +%s.%N)
# The tick runs every 800 ms, and the save takes a moment.
late=$(echo "$seen - $start - 2" | bc)
echo "the refresh for 2 May was seen ${late}s after midnight"
[ "$(echo "$late <= 1.5" | bc)" = 1 ] || fail "the refresh for 2 May came ${late}s after midnight"

wait_for 12 "the wallpaper for 2 May" wallpaper_recorded
expected_picture "$prog/5/5.jpg" "$e2e_tmp/expected.png" 1070 101 1107 126  # row 2, Monday
same_pixels "$e2e_tmp/expected.png" "$docs/currwall.bmp" || fail "currwall.bmp is not the picture with the May 2 box"
echo "PASS"
