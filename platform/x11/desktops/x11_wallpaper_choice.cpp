// The desktops' setters in the order their signs are tried, and the choice among them.
#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "platform/x11/desktops/x11_wallpaper_choice.h"
#include "platform/x11/ipc/x11_gio.h"
#include "platform/x11/ipc/x11_sway_ipc.h"

namespace x11 {
namespace {

bool sameName(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }

bool anyIn(const std::vector<std::string>& names, const std::vector<std::string>& present) {
  for (const std::string& name : names) {
    for (const std::string& seen : present) {
      if (sameName(name, seen)) return true;
    }
  }
  return false;
}

// The first setter that knows the window by its instance or class name.
const DesktopSetter* ownerOf(const std::vector<const DesktopSetter*>& setters, const DesktopSigns::Window& window) {
  for (const DesktopSetter* setter : setters) {
    if (anyIn(setter->desktopWindowClasses, {window.instance, window.windowClass})) return setter;
  }
  return nullptr;
}

std::vector<std::string> entries(const std::string& list) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t colon = std::min(list.find(':', start), list.size());
    if (colon > start) result.push_back(list.substr(start, colon - start));
    start = colon + 1;
  }
  return result;
}

// XDG_CURRENT_DESKTOP, with sway's name after it when the session runs under sway: the
// names the choice tries first.
std::string sessionDesktopNames() {
  const char* currentDesktop = std::getenv("XDG_CURRENT_DESKTOP");
  std::string names = currentDesktop != nullptr ? currentDesktop : "";
  // sway names itself surely only in its socket's variable; a desktop the session names
  // still comes first.
  if (underSway()) names += ":sway";
  return names;
}

// A compositor tells its clients its socket, whatever the session's type says.
bool underWayland() {
  const char* sessionType = std::getenv("XDG_SESSION_TYPE");
  return (sessionType != nullptr && std::strcmp(sessionType, "wayland") == 0) || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

}  // namespace

const std::vector<const DesktopSetter*>& desktopSetters() {
  // Desktops whose signs could be mistaken for another's come first: Cinnamon before
  // GNOME (its shell descends from GNOME's), LXQt before LXDE (both run a pcmanfm).
  static const std::vector<const DesktopSetter*> setters = {
      // GSettings desktops
      &cinnamonSetter(),
      &gnomeSetter(),
      &mateSetter(),

      // D-Bus and command desktops
      &xfceSetter(),
      &plasmaSetter(),
      &lxqtSetter(),
      &lxdeSetter(),

      // Wayland compositors, known by their names only
      &swaySetter(),
      &wlrootsSetter(),
  };
  return setters;
}

const DesktopSetter* chooseSetter(const std::vector<const DesktopSetter*>& setters,
                                  const std::string& currentDesktop, const DesktopSigns& signs,
                                  const BusOwnerFn& hasOwner) {
  for (const std::string& entry : entries(currentDesktop)) {
    for (const DesktopSetter* setter : setters) {
      if (anyIn(setter->currentDesktopNames, {entry})) return setter;
    }
  }
  // The desktop window is the surest sign: it is what the user sees. A root property
  // can outlive a desktop that has been replaced, and a bus name is owned by services
  // that may run without their desktop.
  for (const DesktopSigns::Window& window : signs.desktopWindows) {
    if (const DesktopSetter* setter = ownerOf(setters, window)) return setter;
  }
  for (const DesktopSetter* setter : setters) {
    if (anyIn(setter->rootProperties, signs.rootProperties)) return setter;
  }
  for (const DesktopSetter* setter : setters) {
    for (const std::string& name : setter->busNames) {
      if (hasOwner(name)) return setter;
    }
  }
  return nullptr;
}

SessionSetters sessionSetters(const DesktopSigns& signs) {
  SessionSetters chosen;
  chosen.desktop = chooseSetter(desktopSetters(), sessionDesktopNames(), signs, sessionBusHasOwner);
  if (!underWayland()) {
    chosen.fallback = &rootSetter();
  } else if (chosen.desktop == nullptr) {
    // A Wayland compositor that is no desktop we know may still draw a swaybg.
    chosen.desktop = &wlrootsSetter();
  }
  return chosen;
}

std::string rootCoveredBy(const std::vector<const DesktopSetter*>& setters, const DesktopSigns& signs) {
  for (const DesktopSigns::Window& window : signs.desktopWindows) {
    const DesktopSetter* owner = ownerOf(setters, window);
    const std::string seen = " (" + window.instance + "/" + window.windowClass + ")";
    if (owner == nullptr) return "a desktop window" + seen;
    if (owner->drawsOwnBackground) return owner->name + "'s desktop window" + seen;
  }
  for (const DesktopSetter* setter : setters) {
    if (setter->drawsOwnBackground && anyIn(setter->rootProperties, signs.rootProperties)) {
      return setter->name + "'s desktop window";
    }
  }
  return "";
}

}  // namespace x11
