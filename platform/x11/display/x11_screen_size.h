// The size of the primary monitor that GetDC and GetDeviceCaps report, and the monitors, read from the
// server once and then only after RandR or the root window tell of a change, so that
// Timer1's tick, which reads it at every tick, makes no round trip to the X server. The
// events that tell of a change also bring the host's next tick.
#pragma once

#include <vector>

#include "platform/platform.h"

struct _XDisplay;
union _XEvent;

namespace x11 {

class ScreenSize {
 public:
  // Asks the server for the events that announce a new screen size or new monitors.
  explicit ScreenSize(_XDisplay* display);

  // Takes note of a change of the screen or its monitors. True when the event was one of
  // those, which no one else needs.
  bool handle(_XEvent& event);

  // Whether the next width() or height() reads from the server.
  bool changed() const { return changed_; }
  // The primary monitor's size, read again first when a change was announced.
  int width();
  int height();
  // The monitors, read again first when a change was announced.
  const std::vector<platform::Monitor>& monitors();

 private:
  void readIfChanged();

  _XDisplay* display_;
  int randrEventBase_ = -1;  // -1 without RandR
  bool changed_ = true;
  int width_ = 0;
  int height_ = 0;
  std::vector<platform::Monitor> monitors_;
};

}  // namespace x11
