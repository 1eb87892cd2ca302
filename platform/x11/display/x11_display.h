// The layer's own connections to the X display and the catching of their protocol errors.
// The types are declared, not included, so that Xlib's macros stay out of every header.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/result.h"

struct _XDisplay;

namespace x11 {

struct CloseDisplay {
  void operator()(_XDisplay* display) const;
};
// A connection of its own to the display named by $DISPLAY (null when it cannot be
// opened), closed when its owner goes.
using DisplayConnection = std::unique_ptr<_XDisplay, CloseDisplay>;
DisplayConnection openDisplay();
// The same for the program's start, where Xlib would wait for ever for a display that
// takes the connection and never answers: one that has not answered within `limit` ends
// the program with status 1 and a line on standard error that names it.
DisplayConnection openDisplayWithin(std::chrono::seconds limit);
// The name of the display that openDisplay connects to, for messages.
std::string displayName();
// Why openDisplay found no display, for the program's start: DISPLAY is not set (the
// program is an X client, and needs Xwayland under Wayland), or the display it names
// cannot be opened.
std::string cannotOpenDisplayText();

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

  // Waits until the server has handled every request so far; then done when none failed,
  // else the failure is the first error's text with the request it answered, e.g.
  // "BadPixmap (invalid Pixmap parameter) in X_FreePixmap".
  Result check();

 private:
  friend struct ErrorTrapHandler;
  _XDisplay* display_;
  void (*previous_)();  // Xlib's handler type, which names a type that cannot be declared here
  ErrorTrap* outer_;
  std::string first_;
};

}  // namespace x11
