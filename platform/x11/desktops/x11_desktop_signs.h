// The signs that desktop programs leave on the X screen, read once for each installation
// of the wallpaper and handed to the choice of the setter and to the setters.
#pragma once

#include <string>
#include <vector>

struct _XDisplay;

namespace x11 {

struct DesktopSetter;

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

}  // namespace x11
