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
// The same, of width x height pixels whose values are not set yet.
_XImage* createBlankXImage(_XDisplay* display, int screen, int width, int height,
                           std::string& error);
// The image's pixel rows when they hold 0x00RRGGBB words, as on the usual 24-bit screen,
// with `stride` set to the pixels from one row to the next; else nullptr.
std::uint32_t* rgbPixels(_XImage* image, std::size_t& stride);
// Sets the image's pixels from a picture of its size, in whatever layout the visual has.
void fillXImage(_XImage* image, const Image& picture);
// Sets the image's first `rows` rows from the picture's rows firstRow .. firstRow+rows-1.
void fillXImageRows(_XImage* image, const Image& picture, int firstRow, int rows);
// A pixmap of the picture in the screen's default depth, sent a band of rows at a time so
// that no second picture-sized buffer is held in the program; 0 with `error` set when the
// visual holds no true colour. Free it with XFreePixmap.
unsigned long createPicturePixmap(_XDisplay* display, int screen, unsigned long drawable,
                                  const Image& picture, std::string& error);
void destroyXImage(_XImage* image);

// Gives a top-level window the program's title (WM_NAME and _NET_WM_NAME), a fixed size
// (equal minimum and maximum size hints), input from the window manager, the class
// instanceName / "Calendar-tevorin" and the program's icon (_NET_WM_ICON).
void setTopLevelProperties(_XDisplay* display, unsigned long window, int width, int height,
                           const char* instanceName);

// Interns an atom.
unsigned long atom(_XDisplay* display, const char* name);

}  // namespace x11
