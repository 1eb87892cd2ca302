#!/usr/bin/env bash
# MATE's file manager draws the desktop and exports its own background pixmap in both
# root-window pixmap properties. The program leaves that pixmap and its owner alone:
# caja is still running, and still draws its desktop, after the program ran and windows
# over the desktop came and went.
source "$(dirname "$0")/desktop_lib.sh"

start_desktop_x MATE 1440x900
month_picture 5 5
start_desktop caja 20 caja --force-desktop -n
caja_window=$(desktop_window caja)
caja_pid=$(xprop -id "$caja_window" _NET_WM_PID | awk '{print $NF}')
kill -0 "$caja_pid" 2>/dev/null || fail "cannot find caja's process (_NET_WM_PID $caja_pid)"
caja_exports() { [ -n "$(root_pixmap _XROOTPMAP_ID)" ]; }
wait_for 10 "caja's background in _XROOTPMAP_ID" caja_exports
[ "$(root_pixmap ESETROOT_PMAP_ID)" = "$(root_pixmap _XROOTPMAP_ID)" ] \
  || fail "caja does not export its pixmap in both properties; this test needs it to"

# The window appears once the first refresh has installed the wallpaper, whichever way
# the installation went.
run_program '2011-05-01 12:00:00'
wait_for 30 "currwall.bmp" test -f "$docs/currwall.bmp"
wait_for 30 "the main window" main_window_viewable
# The desktop is exposed where the program's window was, then again where a black window
# of the whole screen's size was mapped over it. The server keeps no background of its own
# for caja's desktop window, so the screen shows the wallpaper again only once caja has
# drawn the exposed desktop.
hide_main_window
"$X11_PROBE" cover-screen 0.5 || fail "cannot map a window over the desktop"
(screen_shows_wallpaper 1370 70 1407 95) || fail "caja did not draw its desktop again once it was exposed"
kill -0 "$caja_pid" 2>/dev/null || fail "caja died after the program ran"
desktop_window caja >/dev/null || fail "caja's desktop window is gone"
if xprop -root _CALENDAR_TEVORIN_PMAP_ID 2>/dev/null | grep -q 'pixmap id'; then
  fail "the program set the root window's background under caja's desktop"
fi
echo PASS
