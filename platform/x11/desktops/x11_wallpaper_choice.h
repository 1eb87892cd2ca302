// Which desktop the session runs, from XDG_CURRENT_DESKTOP and from the signs its
// programs leave on the X screen and the session bus.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/x11/desktops/x11_wallpaper_setter.h"

struct _XDisplay;

namespace x11 {

// What the X screen shows of the desktop programs that run on it.
struct DesktopSigns {
  // WM_CLASS instance and class of each viewable _NET_WM_WINDOW_TYPE_DESKTOP window.
  struct Window {
    std::string instance, windowClass;
  };
  std::vector<Window> desktopWindows;
  // The setters' root-window properties that are set; one that names a window counts
  // only while that window exists, so a desktop that crashed leaves no sign.
  std::vector<std::string> rootProperties;
};

// Reads the signs from the server, looking for the root properties of `setters`.
DesktopSigns readDesktopSigns(_XDisplay* display, const std::vector<const DesktopSetter*>& setters);

using BusOwnerFn = std::function<bool(const std::string& name)>;

// The setter for the running desktop: the first entry of XDG_CURRENT_DESKTOP that names
// one; else the first setter whose desktop window is shown; else whose root property is
// set; else whose session-bus name has an owner. nullptr when none is found.
const DesktopSetter* chooseSetter(const std::vector<const DesktopSetter*>& setters,
                                  const std::string& currentDesktop, const DesktopSigns& signs,
                                  const BusOwnerFn& hasOwner);

// What hides the root window's background, as a text for messages: a desktop window
// whose desktop paints its own background (any desktop window we do not know to show
// the root through), or a live root property of such a desktop. "" when nothing does.
std::string rootCoveredBy(const std::vector<const DesktopSetter*>& setters, const DesktopSigns& signs);

}  // namespace x11
