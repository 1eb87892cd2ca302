// A push button of our own on X11: a child window with a raised frame that looks pressed
// while held, activates when the mouse button is released inside it (or on Space and
// Enter when it has the focus), and shows a focus rectangle.
#pragma once

#include <string>

#include "platform/x11/window/x11_paint.h"

struct _XDisplay;
union _XEvent;

namespace x11 {

class PushButton {
 public:
  // `textSize`: the caption's height in pixels.
  PushButton(_XDisplay* display, unsigned long parent, const Rect& place, std::string caption,
             double textSize = kTextSize);
  ~PushButton();
  PushButton(const PushButton&) = delete;
  PushButton& operator=(const PushButton&) = delete;

  unsigned long window() const { return window_; }
  void setFocused(bool focused);
  void raise();

  // Handles an event of the button's window. True when the button was activated.
  bool handle(const _XEvent& event);
  // Keys are sent by the window that has the focus: Space presses and, on release,
  // activates; Enter activates at once. True when the button was activated.
  bool keyPress(bool space, bool enter);
  bool keyRelease(bool space);

  void paint();

 private:
  void setPressed(bool pressed);

  _XDisplay* display_;
  unsigned long window_;
  Rect place_;
  std::string caption_;
  double textSize_;
  bool focused_ = false;
  bool pressed_ = false;  // the look
  bool mouseHeld_ = false;
  bool spaceHeld_ = false;
};

}  // namespace x11
