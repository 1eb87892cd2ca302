// Whether a desktop's own program is drawing the desktop now, for setters whose settings
// would otherwise go to a program that is not running (and show nothing) or start one
// that never ends.
#pragma once

#include "platform/result.h"
#include "platform/x11/desktops/x11_desktop_signs.h"
#include "platform/x11/desktops/x11_wallpaper_setter.h"

namespace x11 {

// Done when the signs show one of the setter's desktop windows or one of its root
// properties; else the failure says what is missing.
Result desktopShown(const DesktopSetter& setter, const DesktopSigns& signs);

}  // namespace x11
