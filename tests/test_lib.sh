# What the shell tests of the x11, desktop and wine labels share; sourced, not run.

# fail MESSAGE: ends the test with a failure that says what went wrong.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# scaled SECONDS: a time limit as this run allows it. A build whose program runs slower
# (the sanitizers) sets TEVORIN_E2E_WAIT_SCALE to lengthen every limit; every limit a test
# sets goes through here, so that none is fixed.
scaled() { echo $(($1 * ${TEVORIN_E2E_WAIT_SCALE:-1})); }

# hold_for SECONDS: waits out a span in which something must not happen (a refresh, a
# message, an end), which has no event to wait for: the span itself is the check, and it
# is lengthened as the limits are, so that a slower build gets as many ticks.
hold_for() { sleep "$(awk -v s="$1" -v k="${TEVORIN_E2E_WAIT_SCALE:-1}" 'BEGIN { print s * k }')"; }

# wait_for SECONDS DESCRIPTION COMMAND...: polls the command until it succeeds, every
# $wait_poll seconds (a library whose checks are costly sets it higher), for at most the
# scaled limit.
wait_poll=0.05
wait_for() {
  local seconds what=$2
  seconds=$(scaled "$1")
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out after ${seconds}s waiting for: $what"
    sleep "$wait_poll"
  done
}

# A window manager runs when the root names its check window.
window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# differing_pixels FUZZ A B: how many pixels of the two pictures differ by more than FUZZ
# (a percentage: 0% for exact pictures, more where a decoder or a desktop rounds), or
# a message when they cannot be compared (compare alone finds no difference between
# pictures of different sizes).
differing_pixels() {
  local count sizes
  sizes=$(identify -format '%wx%h ' "$2[0]" "$3[0]" 2>&1) || { echo "$sizes"; return 0; }
  read -r -a sizes <<<"$sizes"
  [ "${sizes[0]}" = "${sizes[1]}" ] || { echo "pictures of sizes ${sizes[0]} and ${sizes[1]}"; return 0; }
  count=$(compare -metric AE -fuzz "$1" "$2" "$3" null: 2>&1) || true
  # Large counts come in floating-point notation.
  if [[ $count =~ ^[0-9.e+]+$ ]]; then printf '%.0f' "$count"; else echo "$count"; fi
}

# same_pixels A B: the two pictures have the same size and no differing pixel.
same_pixels() {
  local diff
  diff=$(differing_pixels 0% "$1" "$2")
  [ "$diff" = 0 ] && return 0
  [[ $diff =~ ^[0-9]+$ ]] && diff="$diff pixels differ"
  echo "$1 and $2 are not the same picture: $diff" >&2
  return 1
}

# layout5_cell DATE: where DATE is marked on a layout-5 picture, counted independently of
# the program: sets year, month, day, column (its weekday, Monday = 1), row (its week row,
# from the weekday of the month's 1st) and cell_left, cell_top (the cell's top left).
layout5_cell() {
  year=$(date -d "$1" +%Y) month=$(date -d "$1" +%-m) day=$(date -d "$1" +%-d)
  column=$(date -d "$1" +%u)
  local first lefts=(1070 1120 1170 1220 1270 1320 1370) tops=(70 101 132 163 195 227)
  first=$(date -d "$(date -d "$1" +%Y-%m-01)" +%u)
  row=$(((day - 1 + first - 1) / 7 + 1))
  cell_left=${lefts[column - 1]} cell_top=${tops[row - 1]}
}
