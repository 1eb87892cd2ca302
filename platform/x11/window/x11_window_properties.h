// Window properties: what a window manager reads from the program's top-level windows
// (title, fixed size, class and icon), and the reading of other clients' properties.
#pragma once

#include <vector>

struct _XDisplay;

namespace x11 {

// Gives a top-level window its title (WM_NAME and _NET_WM_NAME), a fixed size (equal
// minimum and maximum size hints), input from the window manager, the class
// instanceName / "Calendar-tevorin" and the program's icon (_NET_WM_ICON).
void setTopLevelProperties(_XDisplay* display, unsigned long window, const char* title, int width,
                           int height, const char* instanceName);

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
