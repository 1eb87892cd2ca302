#!/usr/bin/env bash
# The week as each region's calendars print it, on the perpetual card of Sunday 6 December
# 2026 (the 1st a Tuesday) at 1440 x 900 (layout 5): the column of the 1st and of today's
# box, from the week's first day on the side its script reads from; the weekend look on the
# region's days; and headers that are apart from each other and of one height, read from
# their ink. Last, Spanish on layout 2 (1024 x 768), whose headers must share one baseline.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
for rel in 5/12.jpg 5/sheet.jpg; do picture "$rel"; done

# Layout 5's columns (left, right) and rows 1 to 3 (top, bottom).
col_left=(0 1070 1120 1170 1220 1270 1320 1370)
col_right=(0 1107 1157 1207 1257 1307 1357 1407)
row_top=(0 70 101 132)
row_bottom=(0 95 126 157)
# The header boxes over the columns, the cells widened halfway into the gaps between them,
# and the header strip's rows, with the rows above and below its band: layout 5's, then
# layout 2's.
layout5_headers() {
  head_left=(0 1070 1114 1164 1214 1264 1314 1364)
  head_right=(0 1113 1163 1213 1263 1313 1363 1407)
  strip_top=47 strip_height=18
}
layout2_headers() {
  head_left=(0 727 763 803 843 883 923 963)
  head_right=(0 762 802 842 882 922 962 997)
  strip_top=37 strip_height=14
}
layout5_headers

run_in() {
  local locale=$1 name=$2
  rm -rf "$docs/currwall.bmp" "$store" "$XDG_CACHE_HOME/calendar-tevorin"
  export LC_ALL=$locale
  run_program '2026-12-06 10:00:00'
  export LC_ALL=C
  wait_for 20 "currwall.bmp in $locale" test -f "$docs/currwall.bmp"
  wait_for 10 "the wallpaper to be recorded in $locale" wallpaper_recorded
  wait_for 10 "the main window in $locale" main_window_viewable
  "$X11_PROBE" close "$(main_window)"
  wait_program
  [ "$status" = 0 ] || fail "the program in $locale ended with status $status"
  cp "$docs/currwall.bmp" "$e2e_tmp/$name.bmp"
  [ ! -s "$e2e_tmp/program.err" ] || fail "$locale: standard error: $(cat "$e2e_tmp/program.err")"
}

# look NAME COLUMN ROW: what the cell shows at its corner: empty (the card's dark cells), a
# weekday's white or the weekend's blue tint.
look() {
  local p r g b
  p=$(bmp_pixel "$e2e_tmp/$1.bmp" $((col_left[$2] + 3)) $((row_top[$3] + 3)))
  r=$((16#${p:0:2})) g=$((16#${p:2:2})) b=$((16#${p:4:2}))
  if [ "$r" -lt 128 ]; then echo empty
  elif [ $((b - r)) -gt 16 ]; then echo weekend
  else echo weekday; fi
}

# check NAME FIRST-COLUMN TODAY-COLUMN TODAY-ROW WEEKEND-COLUMNS RTL [ON-BASELINE]: the 1st in
# its column of row 1 with the column before it (in reading order) empty, today's box in
# its cell, the weekend look on exactly the weekend's columns of the full row 3, and the
# headers' ink.
check() {
  local name=$1 first=$2 today=$3 today_row=$4 weekend=" $5 " rtl=$6 c corners
  [ "$(look "$name" "$first" 1)" != empty ] || fail "$name: the 1st is not in column $first"
  local before=$((rtl ? first + 1 : first - 1))
  if [ "$before" -ge 1 ] && [ "$before" -le 7 ]; then
    [ "$(look "$name" "$before" 1)" = empty ] || fail "$name: column $before of row 1 is not empty, the 1st is not in column $first"
  fi
  for c in 1 2 3 4 5 6 7; do
    corners="$(bmp_pixel "$e2e_tmp/$name.bmp" "${col_left[$c]}" "${row_top[$today_row]}") $(bmp_pixel "$e2e_tmp/$name.bmp" "${col_right[$c]}" "${row_bottom[$today_row]}")"
    if [ "$c" = "$today" ]; then
      [ "$corners" = "ff0000 ff0000" ] || fail "$name: today's box is not in column $today of row $today_row ($corners)"
    else
      [ "$corners" != "ff0000 ff0000" ] || fail "$name: column $c of row $today_row is boxed too"
    fi
    local want=weekday
    [[ $weekend == *" $c "* ]] && want=weekend
    [ "$(look "$name" "$c" 3)" = "$want" ] || fail "$name: column $c of row 3 has the $(look "$name" "$c" 3) look, not the $want"
  done
  headers "$name"
}

# headers NAME [ON-BASELINE [SAME-TOP]]: each header's ink, light on the dark card and its
# faintest edges counted, lies in its own box with at least three columns of background
# between it and the next; all are of one text height (the lowest at least half the
# tallest) and none is shrunk below 5 pixels. One size on one baseline: the ink of the
# columns ON-BASELINE (names without descenders) ends on one row, and that of the columns
# SAME-TOP (names whose tallest mark is the same, such as an i's dot) starts on one row.
headers() {
  local name=$1 on_baseline=" ${2:-} " same_top=" ${3:-} " c box x y w h tallest=0 lowest=99
  local last_right=0 bottom="" top="" left=${head_left[1]} width=$((head_right[7] - head_left[1] + 1))
  convert "$e2e_tmp/$name.bmp" -crop "${width}x${strip_height}+$left+$strip_top" +repage -colorspace gray \
    -threshold 25% "$e2e_tmp/$name-strip.png"
  for c in 1 2 3 4 5 6 7; do
    box=$(convert "$e2e_tmp/$name-strip.png" -crop "$((head_right[c] - head_left[c] + 1))x${strip_height}+$((head_left[c] - left))+0" \
      +repage -bordercolor black -border 1 -format '%@' info:)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "$name: no ink in header $c ($box)"
    w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=$((BASH_REMATCH[3] - 1 + head_left[c])) y=${BASH_REMATCH[4]}
    [ "$w" -gt 1 ] && [ "$h" -gt 1 ] || fail "$name: no ink in header $c ($box)"
    [ "$x" -gt $((last_right + 3)) ] || fail "$name: header $c's ink (from x $x) runs into the previous one's (to x $last_right)"
    last_right=$((x + w - 1))
    [ "$h" -gt "$tallest" ] && tallest=$h
    [ "$h" -lt "$lowest" ] && lowest=$h
    if [[ $on_baseline == *" $c "* ]]; then
      [ -z "$bottom" ] && bottom=$((y + h))
      [ "$((y + h))" = "$bottom" ] || fail "$name: header $c's ink ends on row $((y + h)), another's on row $bottom"
    fi
    if [[ $same_top == *" $c "* ]]; then
      [ -z "$top" ] && top=$y
      [ "$y" = "$top" ] || fail "$name: header $c's ink starts on row $y, another's on row $top"
    fi
  done
  [ "$lowest" -ge 5 ] || fail "$name: a header is $lowest pixels high"
  [ $((2 * lowest)) -ge "$tallest" ] || fail "$name: the headers' heights run from $lowest to $tallest pixels"
}

# locale | 1st's column | today's column and row | weekend's columns | right to left
run_in fa_IR fa;           check fa 4 6 2 "1" 1          # Saturday first, Friday's weekend
run_in az_IR az;           check az 4 6 2 "1" 1
run_in bn_BD bn;           check bn 5 3 2 "2 3" 0        # Friday first
run_in he_IL.UTF-8 he;     check he 5 7 2 "1 2" 1        # Sunday first; Friday and Saturday
run_in ar_EG.UTF-8 ar;     check ar 4 6 2 "1 7" 1        # Saturday first; Friday and Saturday
run_in en_US.UTF-8 en_us;  check en_us 3 1 2 "1 7" 0     # Sunday first

# Layout 2's narrow columns, where a name with a descender was once set smaller than the
# others: "lun mar mié jue vie sáb dom" all end on the baseline but "jue", whose j's dot
# stands as high as the i's of "vie".
xrandr -s 1024x768
for rel in 2/12.jpg 2/sheet.jpg; do picture "$rel"; done
layout2_headers
run_in es_ES.UTF-8 es
headers es "1 2 3 5 6 7" "4 5"
echo "PASS"
