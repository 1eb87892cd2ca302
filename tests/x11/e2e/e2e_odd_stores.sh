#!/usr/bin/env bash
# Settings stores as users and their tools leave them: garbage is moved aside with a line
# on standard error and a new store records the style; a store in UTF-16 is read and
# what else it holds is kept; a store that is a link to a private file is written through
# the link and stays private. A refresh writes the store once, with all its values, and
# not at all when the store holds them already. A store of other programs' values that
# are not UTF-8 is written back as it came and records the wallpaper; one with room for
# the style but not the path records neither and stays byte for byte as it was.
source "$(dirname "$0")/e2e_lib.sh"

start_x 1440x900
month_picture 5 5
folder=$(dirname "$store")
mkdir -p "$folder"

run_to_the_end() {
  : >"$e2e_tmp/program.err"
  run_program '2011-05-01 12:00:00'
  wait_for 10 "the main window ($1)" main_window_viewable
  wait_for 10 "the wallpaper recorded ($1)" wallpaper_recorded
  "$X11_PROBE" close "$(main_window)"
  wait_program
  [ "$status" = 0 ] || fail "$1: the program ended with status $status"
}
style_recorded() {
  grep -qF '"TileWallpaper"="0"' "$1" && grep -qF '"WallpaperStyle"="2"' "$1" || fail "$2: no Stretch style in $1"
}

# Garbage.
printf 'not a store\0\1\2' >"$store"
run_to_the_end garbage
aside=$(compgen -G "$store.corrupt-*") || fail "garbage: nothing moved aside"
[ "$(printf 'not a store\0\1\2' | cmp - "$aside" && echo same)" = same ] || fail "garbage: the moved file differs"
style_recorded "$store" garbage
[ "$(grep -c . "$e2e_tmp/program.err")" = 1 ] || fail "garbage: not one line on standard error"
grep -qF "$aside" "$e2e_tmp/program.err" || fail "garbage: standard error does not name $aside"
rm "$aside"

# UTF-16, as the registry editor exports it.
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n"Name"="Zoë"\r\n' |
  iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$store"
run_to_the_end utf-16
style_recorded "$store" utf-16
grep -qF '"Name"="Zoë"' "$store" || fail "utf-16: the other value was lost: $(cat -A "$store")"
if compgen -G "$store.corrupt-*" >/dev/null; then fail "utf-16: taken for corrupt"; fi

# A link to a private file elsewhere.
mkdir -p "$HOME/dotfiles"
grep -v '"Wallpaper"=' "$store" >"$HOME/dotfiles/user.reg"
rm "$store"
chmod 600 "$HOME/dotfiles/user.reg"
ln -s "$HOME/dotfiles/user.reg" "$store"
run_to_the_end link
[ -L "$store" ] || fail "link: the link was replaced"
style_recorded "$HOME/dotfiles/user.reg" link
[ "$(stat -c %a "$HOME/dotfiles/user.reg")" = 600 ] || fail "link: the mode became $(stat -c %a "$HOME/dotfiles/user.reg")"
[ -z "$(ls -A "$HOME/dotfiles" | grep -v '^user.reg$')" ] || fail "link: left $(ls -A "$HOME/dotfiles")"

# A refresh under strace: the replacements of the store that it made. The leak checker
# of a sanitizer build cannot run under a tracer: it is off for this run only.
store_writes_of_a_refresh() {
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    setsid strace -f -qq -o "$e2e_tmp/strace.log" -e trace=rename,renameat,renameat2 \
    "${fake_clock[@]}" FAKETIME='@2011-05-01 12:00:00' "$prog/calendar-tevorin" \
    >"$e2e_tmp/program.out" 2>"$e2e_tmp/program.err" &
  program_pid=$!
  wait_for 20 "the main window ($1)" main_window_viewable
  "$X11_PROBE" close "$(main_window)"
  wait_program
  [ "$status" = 0 ] || fail "$1: the program ended with status $status"
  writes=$(grep -cE 'rename.*"([^"]*/)?user\.reg"' "$e2e_tmp/strace.log" || true)
}
rm "$store"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"TileWallpaper"="1"\r\n"WallpaperStyle"="0"\r\n' >"$store"
store_writes_of_a_refresh "the Tile style stored"
[ "$writes" = 1 ] || fail "the Tile style stored: $writes writes of the store, not 1: $(grep user.reg "$e2e_tmp/strace.log")"
style_recorded "$store" "the Tile style stored"
wallpaper_recorded || fail "the Tile style stored: no wallpaper recorded: $(cat "$store")"
cp "$store" "$e2e_tmp/store-before"
store_writes_of_a_refresh "all stored already"
[ "$writes" = 0 ] || fail "all stored already: $writes writes of the store, not 0"
cmp -s "$store" "$e2e_tmp/store-before" || fail "all stored already: the store changed"

# other_values SIZE: a store of SIZE bytes, its Desktop key last and empty, after another
# key whose quoted values are bytes that are not UTF-8.
other_values() {
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n'
    printf '"Fill"="'
    head -c $(($1 - 132)) /dev/zero | tr '\0' '\351'
    printf '"\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n'
  } >"$store"
  [ "$(stat -c %s "$store")" = "$1" ] || fail "the store of $1 bytes has $(stat -c %s "$store")"
  cp "$store" "$e2e_tmp/store-before"
}
other_values 700000
run_to_the_end "700 kB of other values"
[ "$(head -c 700000 "$store" | cmp - "$e2e_tmp/store-before" && echo same)" = same ] ||
  fail "700 kB of other values: they did not come back as they were"
style_recorded "$store" "700 kB of other values"

other_values 4194244
: >"$e2e_tmp/program.err"
run_program '2011-05-01 12:00:00'
wait_for 20 "the refused values on standard error" grep -q 'past its limit' "$e2e_tmp/program.err"
"$X11_PROBE" close "$(main_window)"
wait_program
cmp -s "$store" "$e2e_tmp/store-before" || fail "a store near its limit: it changed: $(grep -ao '"[A-Za-z]*"="[^"]\{0,40\}"' "$store" | tail -3)"
echo PASS
