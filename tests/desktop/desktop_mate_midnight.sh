#!/usr/bin/env bash
# MATE across midnight: the program starts at 23:59:52 on 1 May 2011 and installs the
# 1 May picture; at midnight it installs the 2 May one under a new name, which
# org.mate.background then names, and the 1 May copy is gone. The program is started
# without the session's XDG_CURRENT_DESKTOP, and finds MATE by the signs caja leaves.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/gsettings_lib.sh"

start_desktop_x MATE 1440x900
use_unusual_data_home
month_picture 5 5
start_desktop desktop_window 20 caja --force-desktop -n
expected_picture "$prog/5/5.jpg" "$e2e_tmp/may-1.png" 1370 70 1407 95    # row 1, Sunday
expected_picture "$prog/5/5.jpg" "$e2e_tmp/may-2.png" 1070 101 1107 126  # row 2, Monday

# Started 8 s before midnight, the first refresh (with its 3-second wait) installs the
# 1 May picture a few seconds before the day changes.
unset XDG_CURRENT_DESKTOP
run_until_installed '2011-05-01 23:59:52'
hide_main_window
screen_shows "$e2e_tmp/may-1.png" 1370 70 1407 95
first=$(setting_path org.mate.background picture-filename)
case "$first" in "$(copies_dir)"/*) ;; *) fail "org.mate.background names no copy of ours for 1 May: $first" ;; esac

screen_shows "$e2e_tmp/may-2.png" 1070 101 1107 126
names_our_copy org.mate.background picture-filename
second=$(setting_path org.mate.background picture-filename)
[ "$second" != "$first" ] || fail "the 2 May picture has the path of the 1 May one: $second"
[ ! -e "$first" ] || fail "the 1 May copy $first is still there"
echo PASS
