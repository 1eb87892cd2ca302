// Screen metrics on X11: the size of the primary monitor (RandR), read afresh from the
// server at every call, so that a change made with xrandr is seen at once.
#pragma once

struct _XDisplay;

namespace x11 {

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// The primary monitor's size; the first lit monitor when none is primary; the whole
// screen without RandR.
ScreenSize primaryMonitorSize(_XDisplay* display);

}  // namespace x11
