// Reading the properties that other clients (the window manager, the desktop's programs)
// keep on their windows and on the root window.
#pragma once

#include <vector>

struct _XDisplay;

namespace x11 {

// A window's property as the server keeps it, read as 32-bit items (window and pixmap
// ids, cardinals).
struct LongProperty {
  unsigned long type = 0;            // 0 (None) when the window has no such property
  int format = 0;                    // 8, 16 or 32 bits an item; 0 when there is none
  std::vector<unsigned long> items;  // only of a property of the type asked for, in format 32
};
// Reads at most `most` items of the property; `type` is the type asked for, 0 for any.
LongProperty readLongProperty(_XDisplay* display, unsigned long window, unsigned long property,
                              unsigned long type, long most);

}  // namespace x11
