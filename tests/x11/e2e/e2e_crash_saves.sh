#!/usr/bin/env bash
# kill -9 at random moments around the saves: around the writing of currwall.bmp and
# around the writing of the store three seconds later, 50 times in all, in five homes at
# once. After every kill currwall.bmp is a whole bitmap, the store is one the program
# accepts (never moved aside as corrupt), and at most one temporary file of each is there;
# a run to the end then leaves none. Each run starts from a store with the Tile style, so
# that its refresh must write the store: after a kill the store is that one still, or it
# holds the whole refresh (the Stretch style and the path), never a part of it. Each home
# has its own X server, as each user has.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
# The other lanes' X servers are stopped with everything else.
stop_lane_servers() {
  local status=$? pid
  for pid in $(cat "$e2e_tmp/lane-servers" 2>/dev/null); do
    kill -TERM "$pid" 2>/dev/null || true
  done
  (exit "$status")
  e2e_cleanup
}
trap stop_lane_servers EXIT
month_picture 5 5
lanes=5
kills_per_lane=10
# How long one whole run may take to save and record, on a machine whose cores are all busy.
run_limit_ms=$((30000 * ${TEVORIN_E2E_WAIT_SCALE:-1}))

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
  # Each save removes what a killed one left of its own kind before it starts, so there is
  # never more than the one a kill interrupted.
  local kind count
  for kind in "$docs_dir:currwall\.bmp" "$store_dir:user\.reg"; do
    count=$(ls -A "${kind%%:*}" 2>/dev/null | grep -cE "^\.${kind#*:}\.[A-Za-z0-9]{6}\$" || true)
    [ "$count" -le 1 ] || fail "$what: $count temporary files in ${kind%%:*}: $(ls -A "${kind%%:*}" | tr "\n" " ")"
  done
}

# The program's clock is set by preloading libfaketime with the offset that the faketime
# command would give it, not through that command: a faketime killed with -9 leaves its
# semaphore behind, and a later one that gets the same process id refuses to start.
fake_offset=$(printf '%+d' $(($(date -d '2011-05-01 12:00:00' +%s) - $(date +%s))))

# start_in HOME: the program in its own process group, with that home.
start_in() {
  HOME=$1 XDG_CONFIG_HOME=$1/.config NO_FAKE_STAT=1 FAKETIME=$fake_offset \
    LD_PRELOAD='/usr/$LIB/faketime/libfaketime.so.1' \
    setsid "$prog/calendar-tevorin" >>"$1/program.log" 2>&1 &
  lane_pid=$!
}
# kill_group PID: the program killed, and gone from the X server too: until the server has
# seen its connection close, its window still holds the one-program-per-screen claim, and
# a program started then would leave the screen to it and end at once. The process is
# killed by its id as well: killed a few milliseconds after its start, it may not have
# made its own group yet, and a kill of the group alone would miss it and wait for ever.
kill_group() {
  kill -KILL -- "-$1" 2>/dev/null || true
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  while kill -0 -- "-$1" 2>/dev/null; do sleep 0.01; done
  wait_for 10 "the killed program's window to go" program_window_gone
}
# still_running LANE WHAT: fails at once when the lane's program has ended by itself, with
# its status and its last words: it runs until it is killed.
still_running() {
  kill -0 "$lane_pid" 2>/dev/null && return
  local status=0
  wait "$lane_pid" || status=$?
  fail "lane $1: the program ended by itself in $2, with status $status: $(tail -3 "$e2e_tmp/lane$1/program.log" | tr "\n" " ")"
}
program_window_gone() { ! xwininfo -root -tree 2>/dev/null | grep -q '"Calendar Tevorin"'; }

# lane_x N: an X server of the lane's own.
lane_x() {
  local fifo="$e2e_tmp/displayfd$1" number
  mkfifo "$fifo"
  Xvnc -displayfd 3 -geometry 1440x900 -depth 24 -SecurityTypes None -rfbport -1 -noreset \
    3>"$fifo" >"$e2e_tmp/xvnc$1.log" 2>&1 &
  echo $! >>"$e2e_tmp/lane-servers"
  read -r -t "$(scaled 20)" number <"$fifo" || fail "lane $1: the X server did not start"
  export DISPLAY=":$number"
}

lane() {
  local n=$1 home="$e2e_tmp/lane$1"
  [ "$n" = 1 ] || lane_x "$n"
  mkdir -p "$home/.config"
  printf 'XDG_DOCUMENTS_DIR="$HOME/Papers"\n' >"$home/.config/user-dirs.dirs"
  local bmp="$home/Papers/currwall.bmp" reg="$home/.config/calendar-tevorin/user.reg"

  # A whole run first, to see when the two saves happen on this machine.
  local start save="" record=""
  start=$(now_ms)
  start_in "$home"
  while [ -z "$record" ]; do
    still_running "$n" "the first run"
    [ $(($(now_ms) - start)) -lt "$run_limit_ms" ] || fail "lane $n: no wallpaper recorded"
    [ -n "$save" ] || { [ -e "$bmp" ] && save=$(($(now_ms) - start)); }
    grep -q '"Wallpaper"=' "$reg" 2>/dev/null && record=$(($(now_ms) - start))
    sleep 0.002
  done
  kill_group "$lane_pid"
  check_files "$home" "lane $n, the whole run"

  local i at tile="$home/tile.reg"
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"TileWallpaper"="1"\r\n"WallpaperStyle"="0"\r\n' >"$tile"
  for ((i = 1; i <= kills_per_lane; i++)); do
    cp "$tile" "$reg"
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
    if ! cmp -s "$reg" "$tile"; then
      grep -qF '"TileWallpaper"="0"' "$reg" && grep -qF '"WallpaperStyle"="2"' "$reg" &&
        grep -qF "\"Wallpaper\"=\"$bmp\"" "$reg" ||
        fail "lane $n, kill $i at $at ms: the store holds a part of the refresh: $(tr -d '\r' <"$reg")"
    fi
  done

  # A run to the end removes what the killed ones left.
  start_in "$home"
  start=$(now_ms)
  until grep -q "\"Wallpaper\"=\"$bmp\"" "$reg" 2>/dev/null &&
        ! (ls -A "$home/Papers"; ls -A "$home/.config/calendar-tevorin") | grep -qE '^\.(currwall\.bmp|user\.reg)\.'; do
    still_running "$n" "the last run"
    [ $(($(now_ms) - start)) -lt "$run_limit_ms" ] ||
      fail "lane $n: a whole run did not record the wallpaper and leave no temporary file: $(ls -A "$home/Papers" "$home/.config/calendar-tevorin" | tr "\n" " "); the store: $(tr -d "\r" <"$reg")"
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
  if ! wait "${pids[$((l - 1))]}"; then
    failed=1
    echo "--- lane $l, the programs' standard error:"
    tail -20 "$e2e_tmp/lane$l/program.log" 2>/dev/null || true
  fi
  cat "$e2e_tmp/lane$l.out"
done
[ "$failed" = 0 ] || fail "a lane failed"
echo "PASS ($((lanes * kills_per_lane)) kills)"
