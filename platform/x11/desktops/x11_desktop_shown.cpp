#include "platform/x11/desktops/x11_desktop_shown.h"

#include <strings.h>

#include "platform/x11/desktops/x11_wallpaper_choice.h"
#include "platform/x11/display/x11_display.h"

namespace x11 {

std::string desktopShown(const DesktopSetter& setter) {
  const DisplayConnection display = openDisplay();
  if (!display) return "cannot open display " + displayName();
  const DesktopSigns signs = readDesktopSigns(display.get(), {&setter});
  if (!signs.rootProperties.empty()) return "";
  for (const DesktopSigns::Window& window : signs.desktopWindows) {
    for (const std::string& name : setter.desktopWindowClasses) {
      if (::strcasecmp(window.instance.c_str(), name.c_str()) == 0 ||
          ::strcasecmp(window.windowClass.c_str(), name.c_str()) == 0) {
        return "";
      }
    }
  }
  std::string names;
  for (const std::string& name : setter.desktopWindowClasses) names += (names.empty() ? "" : " or ") + name;
  return "no desktop window of " + names + " is shown";
}

}  // namespace x11
