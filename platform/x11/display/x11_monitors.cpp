/*
 * Reads the screen's monitors from the server through RandR 1.5 and falls back to one monitor the
 * size of the root window. The list returned is thus never empty, which the choice of the primary
 * monitor relies on. Replies from Xlib and RandR are held in owning wrappers, so skipping an entry
 * leaks nothing.
 */
#include "platform/x11/display/x11_monitors.h"
#include "platform/x11/display/x11_owners.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace x11 {
namespace {

// The whole screen as one monitor. Xlib's cached screen size is not updated on a resize;
// the root's geometry is.
Monitor wholeScreen(Display* display, Window root) {
  Window rootReturn = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  Monitor screen{"default", 0, 0, DisplayWidth(display, DefaultScreen(display)),
                 DisplayHeight(display, DefaultScreen(display)), true};
  // On failure the cached size set above stays in place.
  if (XGetGeometry(display, root, &rootReturn, &x, &y, &width, &height, &border, &depth)) {
    screen.width = static_cast<int>(width);
    screen.height = static_cast<int>(height);
  }
  return screen;
}

// The names of the outputs that show a RandR 1.5 monitor.
std::vector<std::string> outputNames(Display* display, XRRScreenResources* resources,
                                     const XRRMonitorInfo& monitor) {
  std::vector<std::string> names;
  for (int j = 0; j < monitor.noutput; ++j) {
    const OwnedOutputInfo info(XRRGetOutputInfo(display, resources, monitor.outputs[j]));
    // The name is built from its stated length, not from a terminator. An output whose details
    // can't be read is left out.
    if (info) names.emplace_back(info->name, static_cast<std::size_t>(info->nameLen));
  }
  return names;
}

}  // namespace

bool hasRandr15(_XDisplay* display) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  // Version 1.4 fails and 1.5 or 2.0 passes; the version is asked for only once the extension is
  // known to exist.
  return XRRQueryExtension(display, &eventBase, &errorBase) && XRRQueryVersion(display, &major, &minor) &&
         (major > 1 || (major == 1 && minor >= 5));
}

std::vector<Monitor> readMonitors(_XDisplay* display, MonitorOutputs outputs) {
  const Window root = DefaultRootWindow(display);
  std::vector<Monitor> result;
  if (hasRandr15(display)) {
    int count = 0;
    // True asks for active monitors only.
    const OwnedMonitors monitors(XRRGetMonitors(display, root, True, &count));
    // When this stays null, each monitor's outputs remain unset, which differs from an empty list:
    // unset means not known, empty means that no output was reported.
    const OwnedScreenResources resources(
        outputs == MonitorOutputs::Read ? XRRGetScreenResourcesCurrent(display, root) : nullptr);
    for (int i = 0; monitors && i < count; ++i) {
      const XRRMonitorInfo& m = monitors.get()[i];
      // A monitor without an area has nothing to show, and if all are skipped the whole screen
      // stands in below.
      if (m.width <= 0 || m.height <= 0) continue;
      const XMemory<char> name(XGetAtomName(display, m.name));
      Monitor monitor{name ? name.get() : "", m.x, m.y, m.width, m.height, m.primary != 0};
      // A monitor without a name or without the screen's resources is known by its own name only.
      if (name && resources) monitor.outputs = outputNames(display, resources.get(), m);
      result.push_back(std::move(monitor));
    }
  }
  if (result.empty()) result.push_back(wholeScreen(display, root));
  return result;
}

const Monitor& primaryMonitor(const std::vector<Monitor>& monitors) {
  for (const Monitor& m : monitors) {
    if (m.primary) return m;
  }
  // Undefined for an empty vector. The reference points into the caller's vector, so it must not
  // outlive it.
  return monitors.front();
}

}  // namespace x11
