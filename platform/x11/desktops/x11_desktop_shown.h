// Whether a desktop's own program is drawing the desktop now, for setters whose settings
// would otherwise go to a program that is not running (and show nothing) or start one
// that never ends.
#pragma once

#include <string>

#include "platform/x11/desktops/x11_wallpaper_setter.h"

namespace x11 {

// "" when one of the setter's desktop windows is shown or one of its root properties is
// set on the display named by $DISPLAY, else what is missing.
std::string desktopShown(const DesktopSetter& setter);

}  // namespace x11
