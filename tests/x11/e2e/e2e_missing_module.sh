#!/usr/bin/env bash
# The program's folder without its module (lib/calendar-tevorin-services.so): the first
# refresh needs none of it and saves the picture; the window's drawing does, so the program
# then ends with status 1 and one line on standard error naming the module's file.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 5
rm "$prog/lib/calendar-tevorin-services.so"
run_program '2011-05-01 12:00:00'
# Ended: gone, or a zombie until it is waited for.
program_ended() { [ ! -e "/proc/$program_pid" ] || [ "$(cut -d' ' -f3 "/proc/$program_pid/stat")" = Z ]; }
wait_for 30 "the program to end" program_ended
wait_program
[ "$status" = 1 ] || fail "the program ended with status $status, not 1"
[ -s "$docs/currwall.bmp" ] || fail "currwall.bmp was not saved before the module was needed"
expected="Calendar Tevorin: cannot load the program's module $prog/lib/calendar-tevorin-services.so: No such file or directory"
[ "$(cat "$e2e_tmp/program.err")" = "$expected" ] ||
  fail "standard error is not the one line naming the module: $(cat "$e2e_tmp/program.err")"
echo PASS
