#!/usr/bin/env bash
# LXQt remembers the calendar. pcmanfm-qt takes the mode over the session bus but records
# the mode it started with: after the program's setter its settings hold the stretch,
# also in a profile that held no mode before (until pcmanfm-qt itself writes them again).
# Started as LXQt's session starts it, a pcmanfm-qt that ends after the program has ended
# and starts again, as at the next login, shows the marked picture.
source "$(dirname "$0")/desktop_lib.sh"
source "$(dirname "$0")/restart_lib.sh"

start_desktop_x LXQt 1440x900
month_picture 5 5
export QT_QPA_PLATFORM=xcb

# desktop_mode PROFILE: the mode that pcmanfm-qt's settings of the profile record.
desktop_mode() { sed -n 's/^WallpaperMode=//p' "$XDG_CONFIG_HOME/pcmanfm-qt/$1/settings.conf"; }

# A profile without a mode of its own: pcmanfm-qt's own record is "none".
start_desktop pcmanfm-qt 20 pcmanfm-qt --desktop
desktop_pid=$!  # the one this test started
run_and_close '2011-05-01 12:00:00'
[ "$(desktop_mode default)" = stretch ] || fail "the default profile records '$(desktop_mode default)', not stretch"
stop_desktop_program "$desktop_pid"

# LXQt's own profile, whose defaults startlxqt makes found, through a session's end and
# the next login.
export XDG_CONFIG_DIRS=/etc:/etc/xdg:/usr/share
start_desktop pcmanfm-qt 20 pcmanfm-qt --desktop --profile=lxqt
desktop_pid=$!
run_and_close '2011-05-02 12:00:00'
[ "$(desktop_mode lxqt)" = stretch ] || fail "the lxqt profile records '$(desktop_mode lxqt)', not stretch"
stop_desktop_program "$desktop_pid"
[ "$(desktop_mode lxqt)" = stretch ] || fail "pcmanfm-qt's end left '$(desktop_mode lxqt)', not stretch"
start_desktop pcmanfm-qt 20 pcmanfm-qt --desktop --profile=lxqt
desktop_pid=$!
screen_shows_wallpaper 1070 101 1107 126  # 2 May: Monday, row 2
echo PASS
