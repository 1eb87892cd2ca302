// The main window on sway, which has no minimized state: a window that starts minimized
// waits in sway's scratchpad, out of sight, and a second start brings it back.
#pragma once

#include <string>

namespace x11 {

// Moves the X window, just mapped, to sway's scratchpad. "" or what failed.
std::string hideInSwayScratchpad(unsigned long window);
// Shows the X window again, from the scratchpad too, and focuses it. "" or what failed.
std::string focusOnSway(unsigned long window);

}  // namespace x11
