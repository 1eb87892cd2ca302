# Shared steps of the XFCE tests, sourced after desktop_lib.sh: xfdesktop's redraws of
# the backdrops it shows, as the root window shows them (it replaces _XROOTPMAP_ID each
# time it has drawn one, and names the first monitor's picture in XFDESKTOP_IMAGE_FILE_0
# once it has drawn it), and whether xfdesktop lived through the program's changes.

# start_xfdesktop: xfdesktop as XFCE's session starts it, once the root names its desktop
# window (which it maps only when it has drawn the backdrop); its process id is in
# $xfdesktop_pid.
xfdesktop_pid=""
start_xfdesktop() {
  session_program xfdesktop xfdesktop --sm-client-disable
  xfdesktop_pid=$!
  wait_for 60 "the desktop window of xfdesktop" xfdesktop_window_named
}
xfdesktop_window_named() { xprop -root XFCE_DESKTOP_WINDOW 2>/dev/null | grep -q 'window id'; }

xfdesktop_drawn() { xprop -root XFDESKTOP_IMAGE_FILE_0 2>/dev/null | grep -q ' = '; }

# watch_redraws: from now on the root window's property changes are logged; it returns
# once the log has begun, so that no later redraw is missed.
watch_redraws() {
  stdbuf -oL xev -root -event property >"$e2e_tmp/root-events.log" 2>&1 &
  wait_for 10 "the root window's changes to be watched" root_changes_watched
}
root_changes_watched() {
  xprop -root -f TEVORIN_TEST_MARK 8s -set TEVORIN_TEST_MARK "$RANDOM"
  grep -q '(TEVORIN_TEST_MARK)' "$e2e_tmp/root-events.log"
}

# redraws: how many times xfdesktop has drawn a backdrop since watch_redraws.
redraws() { grep -c '(_XROOTPMAP_ID)' "$e2e_tmp/root-events.log" || true; }

# xfdesktop_survived: xfdesktop still runs, and none of its picture loads was cancelled
# by a change that reached it during the load (which it does not always survive).
xfdesktop_survived() {
  kill -0 "$xfdesktop_pid" 2>/dev/null || fail "xfdesktop has ended"
  if grep -q 'GdkPixbufLoader finalized without' "$e2e_tmp/session-xfdesktop.log"; then
    fail "a change reached xfdesktop while it was still loading a picture"
  fi
}
