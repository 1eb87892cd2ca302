// Small Xlib helpers shared by the window, the message and the wallpaper. The types are
// declared, not included, so that Xlib's macros stay out of every header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/x11/x11_picture.h"

struct _XDisplay;
struct _XImage;

namespace x11 {

struct CloseDisplay {
  void operator()(_XDisplay* display) const;
};
// A connection of its own to the display named by $DISPLAY (null when it cannot be
// opened), closed when its owner goes.
using DisplayConnection = std::unique_ptr<_XDisplay, CloseDisplay>;
DisplayConnection openDisplay();
// The name of the display that openDisplay connects to, for messages.
std::string displayName();

// Makes X protocol errors non-fatal for the whole program: a stray error (a window gone
// while we draw into it) must not end it. Idempotent.
void ignoreProtocolErrors();

// While it lives, the protocol errors of one connection are caught and the first is kept
// for the message; errors of other connections go on to the handler that was installed
// before, which is put back at the end.
class ErrorTrap {
 public:
  explicit ErrorTrap(_XDisplay* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits until the server has handled every request so far; then "" when none failed,
  // else the first error's text with the request it answered, e.g.
  // "BadPixmap (invalid Pixmap parameter) in X_FreePixmap".
  std::string check();

 private:
  friend struct ErrorTrapHandler;
  _XDisplay* display_;
  void (*previous_)();  // Xlib's handler type, which names a type that cannot be declared here
  ErrorTrap* outer_;
  std::string first_;
};

// Fills `rowCount` rows of 0x00RRGGBB pixels, the first being row `firstRow` of the whole,
// each row `stride` pixels after the one above it.
using RowFiller = std::function<void(int firstRow, int rowCount, std::uint32_t* out, std::size_t stride)>;

// Draws width x height pixels made by `fill` into the drawable at its top left, a band of
// rows at a time, so that no buffer of the whole is held. "" or what failed.
std::string uploadBands(_XDisplay* display, int screen, unsigned long drawable, int width, int height,
                        const RowFiller& fill);

// An XImage of the picture in the screen's default visual, or nullptr with `error` set
// when that visual holds no true colour. Free it with destroyXImage.
_XImage* createXImage(_XDisplay* display, int screen, const Image& image, std::string& error);
// A pixmap of the picture in the screen's default depth, or 0 with `error` set when the
// visual holds no true colour. Free it with XFreePixmap.
unsigned long createPicturePixmap(_XDisplay* display, int screen, unsigned long drawable,
                                  const Image& picture, std::string& error);
void destroyXImage(_XImage* image);

// Gives a top-level window its title (WM_NAME and _NET_WM_NAME), a fixed size (equal
// minimum and maximum size hints), input from the window manager, the class
// instanceName / "Calendar-tevorin" and the program's icon (_NET_WM_ICON).
void setTopLevelProperties(_XDisplay* display, unsigned long window, const char* title, int width,
                           int height, const char* instanceName);

// Interns an atom.
unsigned long atom(_XDisplay* display, const char* name);

}  // namespace x11
