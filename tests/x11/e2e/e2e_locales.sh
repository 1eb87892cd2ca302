#!/usr/bin/env bash
# The perpetual card in the user's language and week order: the program in each locale on
# Sunday 6 December 2026 at 1440 x 900 (layout 5) boxes today in the column of its week
# order, and its names are read back from currwall.bmp: by OCR where tesseract has the
# language, else by the ink in each name's box, which must differ from the C locale's.
# A second start draws the names kept in the cache alike. A locale whose script no font
# shows gives the English card in its week order and one line on standard error, and that
# answer is not taken for another font configuration's. A locale that is not installed
# gives the C card and one line.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
for rel in 5/12.jpg 5/sheet.jpg; do picture "$rel"; done

# Today's cell in each week order: from Monday, column 7 of row 1; from Sunday, column 1 of
# row 2; from Saturday, column 2 of row 2, or column 6 where the week reads from the right.
declare -A today_cell=(
  [monday]="1370 70 1407 95"
  [sunday]="1070 101 1107 126"
  [saturday]="1120 101 1157 126"
  [saturday_rtl]="1320 101 1357 126"
)
# The band of the weekday names over the grid, and the plate's room left of the year.
header_crop=338x18+1070+47
title_crop=230x32+1070+262

# run_in LOCALE NAME [VAR=VALUE...]: the program in the locale; its currwall.bmp is kept as
# NAME.bmp and its standard error as NAME.err.
run_in() {
  local locale=$1 name=$2
  shift 2
  rm -f "$docs/currwall.bmp" "$store"
  export LC_ALL=$locale
  local saved=("${program_as[@]}")
  program_as=(env "$@" "${saved[@]}")
  run_program '2026-12-06 10:00:00'
  program_as=("${saved[@]}")
  export LC_ALL=C
  wait_for 20 "currwall.bmp in $locale" test -f "$docs/currwall.bmp"
  wait_for 10 "the wallpaper to be recorded in $locale" wallpaper_recorded
  wait_for 10 "the main window in $locale" main_window_viewable
  "$X11_PROBE" close "$(main_window)"
  wait_program
  [ "$status" = 0 ] || fail "the program in $locale ended with status $status"
  cp "$docs/currwall.bmp" "$e2e_tmp/$name.bmp"
  cp "$e2e_tmp/program.err" "$e2e_tmp/$name.err"
}

# boxed NAME ORDER: today's box frames the cell of the week order, and no other order's.
boxed() {
  local name=$1 order=$2 o x1 y1 x2 y2
  for o in monday sunday saturday saturday_rtl; do
    read -r x1 y1 x2 y2 <<<"${today_cell[$o]}"
    local corners
    corners="$(bmp_pixel "$e2e_tmp/$name.bmp" "$x1" "$y1") $(bmp_pixel "$e2e_tmp/$name.bmp" "$x2" "$y2")"
    if [ "$o" = "$order" ]; then
      [ "$corners" = "ff0000 ff0000" ] || fail "$name: today's box is not in the cell of weeks from $o ($corners)"
    else
      [ "$corners" != "ff0000 ff0000" ] || fail "$name: today's box is in the cell of weeks from $o"
    fi
  done
}

# ocr NAME CROP LANG: the text tesseract reads in the crop of NAME.bmp, light letters on the
# dark card turned dark on light and enlarged, without the spaces and the stray marks OCR
# reads between the words.
ocr() {
  convert "$e2e_tmp/$1.bmp" -crop "$2" +repage -colorspace gray -negate -resize 400% \
    "$e2e_tmp/crop.png"
  tesseract "$e2e_tmp/crop.png" - -l "$3" --psm 7 2>/dev/null | tr -d '[:space:][:punct:]'
}

# reads NAME CROP LANG TEXT: OCR of the crop finds the text.
reads() {
  local got
  got=$(ocr "$1" "$2" "$3")
  [[ $got == *"$4"* ]] || fail "$1: OCR ($3) of $2 read \"$got\", not \"$4\""
}

# differs NAME CONTROL CROP: the crop of NAME.bmp is not that of CONTROL.bmp.
crop_of() { convert "$e2e_tmp/$1.bmp" -crop "$2" +repage "$e2e_tmp/$1-$3.png"; }
differs() {
  crop_of "$1" "$3" a
  crop_of "$2" "$3" b
  local diff
  diff=$(differing_pixels 10% "$e2e_tmp/$1-a.png" "$e2e_tmp/$2-b.png")
  [[ $diff =~ ^[0-9]+$ ]] || fail "cannot compare $1 with $2: $diff"
  [ "$diff" -ge "${4:-20}" ] || fail "$1: the crop $3 is the same as in $2 ($diff pixels differ)"
}

# inked NAME CROP: the crop holds letters: enough pixels far lighter than the card.
inked() {
  local light
  light=$(convert "$e2e_tmp/$1.bmp" -crop "$2" +repage -colorspace gray -threshold 60% \
    -format '%[fx:int(mean*w*h)]' info:)
  [ "$light" -ge 15 ] || fail "$1: no letters in $2 ($light light pixels)"
}

run_in C c
boxed c monday
reads c "$header_crop" eng MonTueWedThuFriSatSun
[ ! -s "$e2e_tmp/c.err" ] || fail "C: standard error: $(cat "$e2e_tmp/c.err")"

# locale | week order | what the names must show
run_in en_GB.UTF-8 en_gb
boxed en_gb monday
same_pixels "$e2e_tmp/c.bmp" "$e2e_tmp/en_gb.bmp" || fail "en_GB's card is not the C locale's"

run_in en_US.UTF-8 en_us
boxed en_us sunday
reads en_us "$header_crop" eng SunMonTueWedThuFriSat

run_in de_DE.UTF-8 de
boxed de monday
reads de "$header_crop" deu MoDiMiDoFrSaSo
reads de "$title_crop" deu Dezember
# A second start takes the names from the user's cache folder, and draws the same card.
[ -n "$(ls "$XDG_CACHE_HOME/calendar-tevorin/text" 2>/dev/null)" ] || fail "de_DE: no names kept in the cache folder"
run_in de_DE.UTF-8 de_again
same_pixels "$e2e_tmp/de.bmp" "$e2e_tmp/de_again.bmp" || fail "de_DE: the second start's card is not the first's"

run_in ru_RU.UTF-8 ru
boxed ru monday
reads ru "$title_crop" rus Декабрь
# Monday .. Friday: OCR reads the small "С" of "Сб" as often as the capital.
reads ru "$header_crop" rus ПнВтСрЧтПт

run_in ja_JP.UTF-8 ja
boxed ja sunday
differs ja en_us "$header_crop" 100
differs ja c "$title_crop" 100
reads ja "$title_crop" jpn 12月
# OCR cannot read the single small kanji of the headings: each has its ink in its cell.
for x in 1070 1120 1170 1220 1270 1320 1370; do
  inked ja "38x18+$x+47"
done

run_in ar_EG.UTF-8 ar
boxed ar saturday_rtl
differs ar c "$title_crop" 100
for x in 1070 1120 1170 1220 1270 1320 1370; do
  inked ar "38x18+$x+47"
done
inked ar "$title_crop"

run_in pt_BR.UTF-8 pt
boxed pt sunday
differs pt en_us "$header_crop" 100

# Fonts that show only Latin, Greek and Cyrillic (the card's own family): Amharic's names
# cannot be shown, so the card is en_US's, English from Sunday, and the program says why.
mkdir -p "$e2e_tmp/fc-cache"
cat >"$e2e_tmp/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$e2e_tmp/fc-cache</cachedir>
</fontconfig>
CONF
run_in am_ET.UTF-8 am "FONTCONFIG_FILE=$e2e_tmp/fonts.conf"
boxed am sunday
same_pixels "$e2e_tmp/en_us.bmp" "$e2e_tmp/am.bmp" || fail "am_ET's card without its fonts is not the English card from Sunday"
expected="Calendar Tevorin: no installed font shows the names of the locale am_ET.UTF-8; the card is in English"
[ "$(cat "$e2e_tmp/am.err")" = "$expected" ] || fail "am_ET: standard error is not the one line: $(cat "$e2e_tmp/am.err")"
# The fonts' answer belongs to the configuration it was given under: with the system's own
# fonts again, the same cache folder gives Amharic's names.
run_in am_ET.UTF-8 am_fonts
boxed am_fonts sunday
differs am_fonts en_us "$header_crop" 100
[ ! -s "$e2e_tmp/am_fonts.err" ] || fail "am_ET with its fonts: standard error: $(cat "$e2e_tmp/am_fonts.err")"

# A locale that cannot be set gives the C card, and one line naming it.
run_in xx_YY.UTF-8 unusable
same_pixels "$e2e_tmp/c.bmp" "$e2e_tmp/unusable.bmp" || fail "xx_YY's card is not the C locale's"
expected="Calendar Tevorin: the time locale xx_YY.UTF-8 is not installed; the card is in English, weeks from Monday"
[ "$(cat "$e2e_tmp/unusable.err")" = "$expected" ] || fail "xx_YY: standard error is not the one line: $(cat "$e2e_tmp/unusable.err")"
echo "PASS"
