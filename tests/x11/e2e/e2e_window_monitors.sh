#!/usr/bin/env bash
# Under openbox, with a 1440 x 900 monitor beside a 1280 x 1024 one on one 2720 x 1024
# screen (one work area for the whole screen): the window's frame lies inside one monitor,
# with its close button. When that monitor shrinks to 1024 x 768, and then when the whole
# screen does, the frame is fitted again inside what is left of it.
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/../../desktop/window_fits_lib.sh"  # frame_rectangle

start_x 1440x900
xrandr --fb 2720x1024
xrandr --setmonitor '*LEFT' 1440/381x900/238+0+0 VNC-0 >/dev/null
xrandr --setmonitor RIGHT 1280/338x1024/270+1440+0 none >/dev/null
setsid openbox >"$e2e_tmp/wm.log" 2>&1 &
e2e_groups+=("$!")
wait_for 20 "the window manager" window_manager_running
month_picture 5 5
month_picture 2 5
run_program '2011-05-01 12:00:00'
wait_for 10 "the main window" main_window_viewable
window=$(main_window)

# frame_inside X Y W H: the window's whole frame lies inside that rectangle.
frame_inside() {
  local x1 y1 x2 y2
  read -r x1 y1 x2 y2 _ < <(frame_rectangle "$window") || return 1
  [ "$x1" -ge "$1" ] && [ "$y1" -ge "$2" ] && [ "$x2" -lt $(($1 + $3)) ] && [ "$y2" -lt $(($2 + $4)) ]
}
on_left() { frame_inside 0 0 1440 900; }
on_right() { frame_inside 1440 0 1280 1024; }
on_one_monitor() { on_left || on_right; }
# expect_frame WHAT CHECK...: waits for the frame to pass the check.
expect_frame() {
  local what=$1
  shift
  local deadline=$((SECONDS + $(scaled 10)))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "the frame (x1 y1 x2 y2 top right) $(frame_rectangle "$window" || true) is not inside $what"
    sleep 0.05
  done
}
expect_frame "one monitor" on_one_monitor

# The monitor the window is on becomes 1024 x 768 at the same place, on a screen that
# keeps its size.
if on_left; then
  monitor=LEFT origin=0 primary='*'
else
  monitor=RIGHT origin=1440 primary=''
fi
xrandr --delmonitor "$monitor" >/dev/null
xrandr --setmonitor "$primary$monitor" "1024/271x768/203+$origin+0" "$([ -n "$primary" ] && echo VNC-0 || echo none)" \
  >/dev/null
expect_frame "the $monitor monitor at 1024 x 768" frame_inside "$origin" 0 1024 768

# The monitors go and the screen itself shrinks to 1024 x 768.
xrandr --delmonitor LEFT >/dev/null
xrandr --delmonitor RIGHT >/dev/null
xrandr -s 1024x768
expect_frame "the 1024 x 768 screen" frame_inside 0 0 1024 768
read -r x1 y1 x2 y2 top right < <(frame_rectangle "$window")
echo "the frame is ($x1, $y1) - ($x2, $y2)"

# The close button, at the title bar's right end, is on the screen: a click on it ends
# the program.
xdotool mousemove $((x2 - right - top / 2)) $((y1 + top / 2)) click 1
ended() { ! kill -0 "$program_pid" 2>/dev/null; }
wait_for 10 "the program to end after a click on the close button" ended
wait_program
[ "$status" = 0 ] || fail "the program ended with status $status"
echo "PASS"
