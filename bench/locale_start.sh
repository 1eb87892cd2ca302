#!/usr/bin/env bash
# Start-up of the perpetual program in German and Japanese against the C locale: the time
# from the exec of the program to currwall.bmp in the documents folder (the program is then
# ended), on a virtual screen of 1440 x 900. Each round starts the program once in every
# locale, back to back, so that all see the same machine; a first start in each locale
# (fontconfig's and the text engine's caches) is not timed.
#
#   bench/locale_start.sh PROGRAM_FOLDER [ROUNDS]
#
# PROGRAM_FOLDER holds a perpetual build's calendar-tevorin and its pictures (for example
# build/linux/perpetual/bin). Prints the median, lowest and highest time of each locale and
# each median's ratio to C's.
set -euo pipefail
folder=$(cd "$1" && pwd)
rounds=${2:-21}
locales=(C de_DE.UTF-8 ja_JP.UTF-8)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/tevorin-locale-start.XXXXXX")
xvfb_pid=""
program_pid=""
cleanup() {
  [ -z "$program_pid" ] || kill -KILL "$program_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

mkfifo "$tmp/displayfd"
Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp -noreset 3>"$tmp/displayfd" >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 number <"$tmp/displayfd" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_CACHE_HOME="$tmp/home/.cache"
mkdir -p "$XDG_CONFIG_HOME" "$HOME/Documents"
printf 'XDG_DOCUMENTS_DIR="$HOME/Documents"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
wallpaper=$HOME/Documents/currwall.bmp

# start_once LOCALE: milliseconds from the start to the saved picture.
start_once() {
  rm -f "$wallpaper"
  local begin=$EPOCHREALTIME
  LC_ALL=$1 "$folder/calendar-tevorin" >/dev/null 2>"$tmp/err" &
  program_pid=$!
  until [ -e "$wallpaper" ]; do
    kill -0 "$program_pid" 2>/dev/null || { echo "the program ended in $1: $(cat "$tmp/err")" >&2; exit 1; }
    read -r -t 0.002 <> <(:) || true
  done
  local end=$EPOCHREALTIME
  kill -KILL "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
  awk -v b="$begin" -v e="$end" 'BEGIN { printf "%.1f\n", (e - b) * 1000 }'
}

for locale in "${locales[@]}"; do start_once "$locale" >/dev/null; done
for ((r = 0; r < rounds; ++r)); do
  for locale in "${locales[@]}"; do start_once "$locale" >>"$tmp/times-$locale"; done
done

c_median=""
for locale in "${locales[@]}"; do
  read -r median low high < <(sort -n "$tmp/times-$locale" |
    awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m, v[1], v[NR] }')
  [ -n "$c_median" ] || c_median=$median
  ratio=$(awk -v m="$median" -v c="$c_median" 'BEGIN { printf "%.3f", m / c }')
  printf '%-12s median %7.1f ms  lowest %7.1f  highest %7.1f  vs C %s  (%d starts)\n' \
    "$locale" "$median" "$low" "$high" "$ratio" "$rounds"
done
