// Small Xlib helpers shared by the window, the message and the wallpaper. The types are
// declared, not included, so that Xlib's macros stay out of every header.
#pragma once

#include <string>

#include "platform/x11/x11_picture.h"

struct _XDisplay;
struct _XImage;

namespace x11 {

// Makes X protocol errors non-fatal: they are counted instead of ending the program
// (a stale wallpaper pixmap must not take the program down). Idempotent.
void installErrorTrap();
// The number of protocol errors seen so far, and the code of the last one.
unsigned long protocolErrorCount();
int lastProtocolError();

// An XImage of the picture in the screen's default visual, or nullptr with `error` set
// when that visual holds no true colour. Free it with destroyXImage.
_XImage* createXImage(_XDisplay* display, int screen, const Image& image, std::string& error);
void destroyXImage(_XImage* image);

// Gives a top-level window the program's title (WM_NAME and _NET_WM_NAME), a fixed size
// (equal minimum and maximum size hints), input from the window manager, the class
// instanceName / "Calendar-tevorin" and the program's icon (_NET_WM_ICON).
void setTopLevelProperties(_XDisplay* display, unsigned long window, int width, int height,
                           const char* instanceName);

// Interns an atom.
unsigned long atom(_XDisplay* display, const char* name);

}  // namespace x11
