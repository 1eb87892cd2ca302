#!/usr/bin/env bash
# LXDE with a line break in the home folder's name: pcmanfm keeps its wallpaper as a line
# of its desktop settings, which such a path would split. Run without a runtime folder,
# the program hands pcmanfm nothing and says why, naming the path; run with one, it gives
# pcmanfm its copy there. pcmanfm's settings still parse, line by line, either way, and
# the store records currwall.bmp's path, line break and all.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/desktop_odd_home_lib.sh"

start_desktop_x LXDE 1440x900
use_home $'two\nlines'
month_picture 5 5
start_desktop pcmanfm 20 pcmanfm --desktop
pcmanfm_pid=$!
settings="$XDG_CONFIG_HOME/pcmanfm/default/desktop-items-0.conf"

# Each line of the settings is empty, a comment, a [group] or a key=value.
settings_parse() {
  [ -f "$settings" ] || return 0
  local bad
  bad=$(grep -nvE '^$|^#|^\[[^]]*\]$|^[^=[#][^=]*=' "$settings") || true
  [ -z "$bad" ] || fail "pcmanfm's settings have lines of no kind: $bad"
}
# pcmanfm writes its settings once as it starts; what the program must not change is
# what stands there after that.
wait_for 20 "pcmanfm's first write of its desktop settings" test -f "$settings"
before=$(cat "$settings")

refused_without_runtime_folder LXDE '/two\x0alines/.local/share/calendar-tevorin holds a line break'
[ "$(cat "$settings" 2>/dev/null || true)" = "$before" ] || fail "pcmanfm's settings were written: $(cat "$settings")"
settings_parse
still_running pcmanfm "$pcmanfm_pid"

run_until_installed '2011-05-01 12:00:00'
hide_main_window
screen_shows_wallpaper 1370 70 1407 95
settings_parse
is_runtime_copy "$(sed -n 's/^wallpaper=//p' "$settings")" \
  || fail "pcmanfm's wallpaper is not the program's copy in the runtime folder: $(cat "$settings")"
still_running pcmanfm "$pcmanfm_pid"
grep -q '^"Wallpaper"=hex(1):' "$store" || fail "the store does not keep the path as hex(1): $(cat "$store")"
echo PASS
