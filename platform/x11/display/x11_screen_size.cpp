#include "platform/x11/display/x11_screen_size.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "platform/x11/display/x11_monitors.h"
#include "platform/platform.h"

namespace x11 {

ScreenSize::ScreenSize(_XDisplay* display) : display_(display) {
  const Window root = DefaultRootWindow(display);
  int errorBase = 0;
  if (XRRQueryExtension(display, &randrEventBase_, &errorBase)) {
    // A new mode or screen size comes as a screen change; monitors made, moved or
    // removed, and a new primary output, come as changes of the outputs and CRTCs.
    XRRSelectInput(display, root,
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask |
                       RROutputPropertyNotifyMask);
  } else {
    randrEventBase_ = -1;
  }
  // Without RandR the root window's own size is the screen's.
  XWindowAttributes attributes;
  const long mask = XGetWindowAttributes(display, root, &attributes) ? attributes.your_event_mask : 0;
  XSelectInput(display, root, mask | StructureNotifyMask);
  readIfChanged();
}

bool ScreenSize::handle(XEvent& event) {
  const bool rootChanged = event.type == ConfigureNotify && event.xconfigure.window == DefaultRootWindow(display_);
  const bool randrChanged = randrEventBase_ >= 0 && (event.type == randrEventBase_ + RRScreenChangeNotify ||
                                                     event.type == randrEventBase_ + RRNotify);
  if (!rootChanged && !randrChanged) return false;
  // Keeps Xlib's own idea of the screen's size current too.
  if (randrChanged) XRRUpdateConfiguration(&event);
  changed_ = true;
  return true;
}

TEVORIN_EVERY_TICK int ScreenSize::width() {
  readIfChanged();
  return width_;
}

TEVORIN_EVERY_TICK int ScreenSize::height() {
  readIfChanged();
  return height_;
}

TEVORIN_EVERY_TICK const std::vector<platform::Monitor>& ScreenSize::monitors() {
  readIfChanged();
  return monitors_;
}

TEVORIN_EVERY_TICK void ScreenSize::readIfChanged() {
  if (!changed_) return;
  changed_ = false;
  const std::vector<Monitor> monitors = readMonitors(display_);
  const Monitor& primary = primaryMonitor(monitors);
  width_ = primary.width;
  height_ = primary.height;
  monitors_.clear();
  for (const Monitor& m : monitors) monitors_.push_back({m.x, m.y, m.width, m.height, m.primary});
}

}  // namespace x11
