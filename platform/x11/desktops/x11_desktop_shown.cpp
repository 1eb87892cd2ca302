/*
 * Compares signs already read from the screen with the setter's root properties, then its window
 * classes, without asking the X server; the first match succeeds.
 */
#include "platform/x11/desktops/x11_desktop_shown.h"

#include <strings.h>

#include <algorithm>

namespace x11 {

Result desktopShown(const DesktopSetter& setter, const DesktopSigns& signs) {
  for (const std::string& property : signs.rootProperties) {
    if (std::find(setter.rootProperties.begin(), setter.rootProperties.end(), property) !=
        setter.rootProperties.end()) {
      return {};
    }
  }
  for (const DesktopSigns::Window& window : signs.desktopWindows) {
    for (const std::string& name : setter.desktopWindowClasses) {
      // Either half of WM_CLASS is enough, in any letter case; property names above must match
      // exactly.
      if (::strcasecmp(window.instance.c_str(), name.c_str()) == 0 ||
          ::strcasecmp(window.windowClass.c_str(), name.c_str()) == 0) {
        return {};
      }
    }
  }
  std::string names;
  // Classes "a" and "b" give "a or b"; root properties go unmentioned.
  for (const std::string& name : setter.desktopWindowClasses) names += (names.empty() ? "" : " or ") + name;
  return Result::failed("no desktop window of " + names + " is shown");
}

}  // namespace x11
