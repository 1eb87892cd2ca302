#!/usr/bin/env bash
# kill -9 at random moments around the saves: around the writing of currwall.bmp and
# around the writing of the store three seconds later, 50 times in all, in five homes at
# once. After every kill currwall.bmp is a whole bitmap, the store is one the program
# accepts (never moved aside as corrupt), and at most one temporary file is there; a run
# to the end then leaves none.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 5
lanes=5
kills_per_lane=10

# Each lane's program runs alone on an X server of its own: a second program on a display
# hands over to the one already running there and ends at once.
lane_displays=()
for ((l = 1; l <= lanes; l++)); do
  mkfifo "$e2e_tmp/displayfd$l"
  setsid Xvnc -displayfd 3 -geometry 1440x900 -depth 24 -SecurityTypes None -rfbport -1 -noreset \
    3>"$e2e_tmp/displayfd$l" >"$e2e_tmp/xvnc$l.log" 2>&1 &
  e2e_groups+=("$!")
  read -r -t 20 number <"$e2e_tmp/displayfd$l" || fail "the X server of lane $l did not start"
  lane_displays+=(":$number")
done

# now_ms: milliseconds since the epoch.
now_ms() { date +%s%3N; }

# check_files HOME WHAT: the lane's files after a kill.
check_files() {
  local home=$1 what=$2
  local docs_dir="$home/Papers" store_dir="$home/.config/calendar-tevorin"
  if [ -e "$docs_dir/currwall.bmp" ]; then
    "$FILE_CHECK" bitmap "$docs_dir/currwall.bmp" || fail "$what: currwall.bmp is not whole"
  fi
  if [ -e "$store_dir/user.reg" ]; then
    "$FILE_CHECK" store "$store_dir/user.reg" || fail "$what: the store does not parse"
  fi
  if compgen -G "$store_dir/user.reg.corrupt-*" >/dev/null; then fail "$what: the store was found corrupt"; fi
  local temps
  temps=$( (ls -A "$docs_dir" 2>/dev/null; ls -A "$store_dir" 2>/dev/null) |
           grep -cE '^\.(currwall\.bmp|user\.reg)\.[A-Za-z0-9]{6}$' || true)
  [ "$temps" -le 1 ] || fail "$what: $temps temporary files: $(ls -A "$docs_dir" "$store_dir" | tr "\n" " ")"
}

# start_in HOME: the program in its own process group, with that home.
start_in() {
  HOME=$1 XDG_CONFIG_HOME=$1/.config NO_FAKE_STAT=1 \
    setsid faketime '2011-05-01 12:00:00' "$prog/calendar-tevorin" >>"$1/program.log" 2>&1 &
  lane_pid=$!
}
kill_group() {
  kill -KILL -- "-$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  while kill -0 -- "-$1" 2>/dev/null; do sleep 0.01; done
}

lane() {
  local n=$1 home="$e2e_tmp/lane$1"
  export DISPLAY=${lane_displays[$((n - 1))]}
  mkdir -p "$home/.config"
  printf 'XDG_DOCUMENTS_DIR="$HOME/Papers"\n' >"$home/.config/user-dirs.dirs"
  local bmp="$home/Papers/currwall.bmp" reg="$home/.config/calendar-tevorin/user.reg"

  # A whole run first, to see when the two saves happen on this machine.
  local start save="" record=""
  start=$(now_ms)
  start_in "$home"
  while [ -z "$record" ]; do
    [ $(($(now_ms) - start)) -lt 15000 ] || fail "lane $n: no wallpaper recorded"
    [ -n "$save" ] || { [ -e "$bmp" ] && save=$(($(now_ms) - start)); }
    grep -q '"Wallpaper"=' "$reg" 2>/dev/null && record=$(($(now_ms) - start))
    sleep 0.002
  done
  kill_group "$lane_pid"
  check_files "$home" "lane $n, the whole run"

  local i at
  for ((i = 1; i <= kills_per_lane; i++)); do
    if ((i % 2)); then
      at=$((save - 30 + RANDOM % 40))    # while currwall.bmp is written
    else
      at=$((record - 25 + RANDOM % 40))  # while the store is written
    fi
    ((at > 0)) || at=1
    start_in "$home"
    sleep "$((at / 1000)).$(printf '%03d' $((at % 1000)))"
    kill_group "$lane_pid"
    check_files "$home" "lane $n, kill $i at $at ms"
  done

  # A run to the end removes what the killed ones left.
  start_in "$home"
  start=$(now_ms)
  until grep -q "\"Wallpaper\"=\"$bmp\"" "$reg" 2>/dev/null &&
        ! (ls -A "$home/Papers"; ls -A "$home/.config/calendar-tevorin") | grep -qE '^\.(currwall\.bmp|user\.reg)\.'; do
    [ $(($(now_ms) - start)) -lt 15000 ] || fail "lane $n: leftovers after a whole run: $(ls -A "$home/Papers" "$home/.config/calendar-tevorin")"
    sleep 0.05
  done
  kill_group "$lane_pid"
  check_files "$home" "lane $n, the last run"
  echo "lane $n: saves at ${save} ms and ${record} ms, $kills_per_lane kills around them"
}

pids=()
for ((l = 1; l <= lanes; l++)); do
  lane "$l" >"$e2e_tmp/lane$l.out" 2>&1 &
  pids+=($!)
done
failed=0
for ((l = 1; l <= lanes; l++)); do
  wait "${pids[$((l - 1))]}" || failed=1
  cat "$e2e_tmp/lane$l.out"
done
[ "$failed" = 0 ] || fail "a lane failed"
echo "PASS ($((lanes * kills_per_lane)) kills)"
