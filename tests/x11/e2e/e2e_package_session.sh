#!/usr/bin/env bash
# The Debian package installed on this machine, then a login as a desktop session does
# it: a window manager, and the command of the system's autostart entry. On the machine's
# own date, on a 1440 x 900 screen, the installed program marks today on this month's card
# stamped from its installed sheet, installs the wallpaper and keeps its window minimized;
# starting it again from the menu's entry restores that window and leaves one program; --version gives the
# package's version. The package is removed at the end, whether the test passed or not.
source "$(dirname "$0")/e2e_lib.sh"

package=calendar-tevorin
as_root=()
if [ "$(id -u)" != 0 ]; then
  if ! sudo -n true 2>/dev/null; then
    echo "SKIP: installing the package needs root or sudo without a password"
    exit 77
  fi
  as_root=(sudo -n)
fi
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q ' installed$'; then
  fail "$package is installed on this machine already; the test installs and removes its own"
fi

# dpkg_locked COMMAND...: runs a dpkg command, waiting while another one holds its lock.
dpkg_locked() {
  local tries=0
  until "$@" >"$e2e_tmp/dpkg.log" 2>&1; do
    grep -qi 'lock' "$e2e_tmp/dpkg.log" && [ "$tries" -lt 180 ] || { cat "$e2e_tmp/dpkg.log" >&2; return 1; }
    tries=$((tries + 1))
    sleep 5  # the retry's pause: a lock is waited out, any other failure ends the wait at once
  done
}
remove_package() {
  dpkg_locked "${as_root[@]}" dpkg -r "$package" || { echo "FAIL: dpkg -r $package failed" >&2; return 1; }
  local left
  for left in /usr/bin/calendar-tevorin /usr/lib/calendar-tevorin /usr/share/applications/calendar-tevorin.desktop; do
    if [ -e "$left" ]; then echo "FAIL: $left is still there after dpkg -r" >&2; return 1; fi
  done
  # The autostart entry is a configuration file, which only a purge takes away.
  dpkg_locked "${as_root[@]}" dpkg -P "$package"
}
e2e_finally=remove_package
dpkg_locked "${as_root[@]}" dpkg -i "$TEVORIN_PACKAGE_FILE" || fail "dpkg -i $(basename "$TEVORIN_PACKAGE_FILE") failed"

entry=/etc/xdg/autostart/calendar-tevorin.desktop
[ -f "$entry" ] || fail "no $entry"
grep -qi '^Hidden=true' "$entry" && fail "the autostart entry is hidden"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
case "$exec_line" in *%* | *\"* | *\'*) fail "the Exec line needs more than splitting at spaces: $exec_line" ;; esac
read -ra command <<<"$exec_line"
# A session skips an entry whose TryExec program is missing.
try_exec=$(sed -n 's/^TryExec=//p' "$entry")
[ -z "$try_exec" ] || PATH=/usr/bin:/bin command -v "$try_exec" >/dev/null || fail "TryExec $try_exec is not found"
[ "$(PATH=/usr/bin:/bin command -v "${command[0]}")" = /usr/bin/calendar-tevorin ] ||
  fail "the autostart command '${command[0]}' is not /usr/bin/calendar-tevorin"

start_x 1440x900
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION
start_wm
cd "$HOME"
today=$(date +%F)
PATH=/usr/bin:/bin setsid "${command[@]}" >"$e2e_tmp/program.out" 2>"$e2e_tmp/program.err" &
program_pid=$!

wait_for 20 "the wallpaper to be recorded in the store" wallpaper_recorded
[ "$(date +%F)" = "$today" ] || { echo "SKIP: the day changed during the test"; exit 77; }
layout5_cell "$today"
x1=$cell_left y1=$cell_top
"$STAMPED_PICTURE" /usr/lib/calendar-tevorin 5 "$year" "$month" "$e2e_tmp/stamped.bmp" ||
  fail "cannot compose the installed card of $year-$month"
expected_picture "$e2e_tmp/stamped.bmp" "$e2e_tmp/expected.png" "$x1" "$y1" $((x1 + 37)) $((y1 + 25))
same_pixels "$e2e_tmp/expected.png" "$docs/currwall.bmp" ||
  fail "currwall.bmp is not the installed card of $year-$month with the box of $today (row $row, column $column)"
[ -n "$(root_pixmap _XROOTPMAP_ID)" ] || fail "no wallpaper on the root window"

expect_minimized_main_window

written=$(stat -c %Y.%s "$docs/currwall.bmp")
# Started again from the menu's entry: the autostart entry's --minimized would leave the
# window as it is.
launcher=/usr/share/applications/calendar-tevorin.desktop
[ -f "$launcher" ] || fail "no $launcher"
read -ra menu_command <<<"$(sed -n 's/^Exec=//p' "$launcher")"
second_status=0
PATH=/usr/bin:/bin timeout 10 "${menu_command[@]}" \
  >"$e2e_tmp/second.out" 2>"$e2e_tmp/second.err" || second_status=$?
[ "$second_status" = 0 ] || fail "the second start ended with status $second_status: $(cat "$e2e_tmp/second.err")"
wait_for 10 "the first window to be restored" window_restored
[ "$(xdotool search --name '^Calendar Tevorin$' | wc -l)" = 1 ] || fail "more than one main window"
kill -0 "$program_pid" || fail "the first program ended"
[ "$(stat -c %Y.%s "$docs/currwall.bmp")" = "$written" ] || fail "the second start wrote currwall.bmp"

version=$(dpkg-query -W -f='${Version}' "$package")
[ "$(/usr/bin/calendar-tevorin --version)" = "calendar-tevorin $version" ] ||
  fail "--version prints '$(/usr/bin/calendar-tevorin --version)', the package is $version"

"$X11_PROBE" close "$window"
wait_program
[ "$status" = 0 ] || fail "closing the window ended the program with status $status"
echo "PASS"
