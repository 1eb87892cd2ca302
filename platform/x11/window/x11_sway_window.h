// The main window on sway, which has no minimized state: a window that starts minimized
// waits in sway's scratchpad, out of sight, and a second start brings it back.
#pragma once

#include "platform/result.h"

namespace x11 {

// Moves the X window, just mapped, to sway's scratchpad.
Result hideInSwayScratchpad(unsigned long window);
// Shows the X window again, from the scratchpad too, and focuses it.
Result focusOnSway(unsigned long window);

}  // namespace x11
