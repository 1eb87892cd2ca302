// Which desktop the session runs, from XDG_CURRENT_DESKTOP and from the signs its
// programs leave on the X screen and the session bus; the setters in the order their
// signs are tried.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/x11/desktops/x11_desktop_signs.h"
#include "platform/x11/desktops/x11_wallpaper_setter.h"

namespace x11 {

// Every desktop's setter, in the order their signs are tried.
const std::vector<const DesktopSetter*>& desktopSetters();

using BusOwnerFn = std::function<bool(const std::string& name)>;

// The setter for the running desktop: the first entry of XDG_CURRENT_DESKTOP that names
// one; else the first setter whose desktop window is shown; else whose root property is
// set; else whose session-bus name has an owner. nullptr when none is found.
const DesktopSetter* chooseSetter(const std::vector<const DesktopSetter*>& setters,
                                  const std::string& currentDesktop, const DesktopSigns& signs,
                                  const BusOwnerFn& hasOwner);

// The setters for the session as it runs.
struct SessionSetters {
  const DesktopSetter* desktop = nullptr;   // the running desktop's; nullptr when none was found
  const DesktopSetter* fallback = nullptr;  // for no desktop, or one whose setter fails; nullptr under Wayland
};

// The one choice of the setters, for an installation and for the watch on the desktop
// alike: chooseSetter among desktopSetters() on the session's names (XDG_CURRENT_DESKTOP,
// and sway's under sway), the signs and the session bus's owners; the root window to fall
// back to. Under Wayland the X root window is Xwayland's, which nobody sees: there is no
// fallback, and where no desktop is found a swaybg of our own is tried.
SessionSetters sessionSetters(const DesktopSigns& signs);

// What hides the root window's background, as a text for messages: a desktop window
// whose desktop paints its own background (any desktop window we do not know to show
// the root through), or a live root property of such a desktop. "" when nothing does.
std::string rootCoveredBy(const std::vector<const DesktopSetter*>& setters, const DesktopSigns& signs);

}  // namespace x11
