#!/usr/bin/env bash
# A program folder whose module (lib/calendar-tevorin-services.so) is not the program's
# own: of another build, with a table of another size, with no function in its table,
# without its entry point, not a library at all, or a FIFO. Each start saves its first
# picture (which needs no module), then ends with status 1 when it first needs the module,
# with one line on standard error naming the file and what is wrong; none crashes or hangs.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 5
module="$prog/lib/calendar-tevorin-services.so"
prefix="Calendar Tevorin: cannot load the program's module $module: "

program_ended() { [ ! -e "/proc/$program_pid" ] || [ "$(cut -d' ' -f3 "/proc/$program_pid/stat")" = Z ]; }
# case NAME PATTERN: the program, started with the module as the case left it, ends with
# status 1 and standard error's one line is the prefix and then PATTERN (an extended
# regular expression).
case_ends() {
  local name=$1 pattern=$2
  rm -f "$docs/currwall.bmp"
  run_program '2011-05-01 12:00:00'
  wait_for 30 "the program with the $name module to end" program_ended
  wait_program
  [ "$status" = 1 ] || fail "$name: the program ended with status $status, not 1: $(cat "$e2e_tmp/program.err")"
  [ -s "$docs/currwall.bmp" ] || fail "$name: currwall.bmp was not saved before the module was needed"
  local err
  err=$(cat "$e2e_tmp/program.err")
  [ "$(wc -l <"$e2e_tmp/program.err")" = 1 ] || fail "$name: standard error is not one line: $err"
  [[ "${err#"$prefix"}" != "$err" ]] || fail "$name: standard error does not name the module: $err"
  [[ "${err#"$prefix"}" =~ ^$pattern$ ]] || fail "$name: standard error does not say what is wrong: $err"
}

put_module() {
  rm -f "$module"
  cp "$TEVORIN_FAKE_MODULES/$1.so" "$module"
}
put_module other_build
case_ends "other build's" \
  "it is of another build than the program \(its table's version is 0x[0-9a-f]{16}, the program's 0x[0-9a-f]{16}\)"
put_module short_table
case_ends "short table's" "its table holds [0-9]+ bytes, the program's [0-9]+"
put_module empty_table
case_ends "empty table's" "its table has no gsettingsHasSchema"
put_module no_entry_point
case_ends "entry point's" "it has no tevorin_services"
rm -f "$module"
echo 'not a library' >"$module"
case_ends "text file's" ".*(ELF|too short).*"
rm -f "$module"
mkfifo "$module"
case_ends "FIFO's" "it is not a regular file"
echo PASS
