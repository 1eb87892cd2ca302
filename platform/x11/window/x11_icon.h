// The program's icon, the one drawing of it rendered by the build: a calendar page with
// today's cell boxed in red.
#pragma once

#include <vector>

namespace x11 {

// The icon as the _NET_WM_ICON property holds it: width, height, then ARGB pixels row by
// row (one pixel per unsigned long, as Xlib passes 32-bit property items).
std::vector<unsigned long> programIcon();

}  // namespace x11
