// Window properties: what a window manager reads from the program's top-level windows
// (title, fixed size, class and icon).
#pragma once

struct _XDisplay;

namespace x11 {

// Gives a top-level window its title (WM_NAME and _NET_WM_NAME), a fixed size (equal
// minimum and maximum size hints), input from the window manager, the class
// instanceName / "Calendar-tevorin".
void setTopLevelProperties(_XDisplay* display, unsigned long window, const char* title, int width,
                           int height, const char* instanceName);
// Gives a top-level window the program's icon (_NET_WM_ICON). Its drawing needs the
// program's module, so a window gets it as it is first shown, not as it is made.
void setProgramIcon(_XDisplay* display, unsigned long window);

}  // namespace x11
