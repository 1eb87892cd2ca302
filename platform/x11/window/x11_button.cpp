/*
 * Runs a button in its own child window. Mouse and Space are tracked as separate holds, from which
 * the pressed look is derived, and each change of look repaints at once. The event and key methods
 * only report an activation through their return value; acting on it is left to the caller.
 */
#include "platform/x11/window/x11_button.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>


namespace x11 {

PushButton::PushButton(_XDisplay* display, unsigned long parent, const Rect& place,
                       std::string caption, double textSize)
    : display_(display), place_(place), caption_(std::move(caption)), textSize_(textSize) {
  XSetWindowAttributes attributes{};
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | ButtonMotionMask;
  attributes.background_pixmap = None;  // painted whole on each Expose, without flicker
  window_ = XCreateWindow(display_, parent, place.x, place.y, static_cast<unsigned>(place.width),
                          static_cast<unsigned>(place.height), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWEventMask | CWBackPixmap, &attributes);
  // Named after its caption, so that tools which drive the desktop can find it.
  XStoreName(display_, window_, caption_.c_str());
  // The caption's font is loaded when the button is first painted, after the first
  // refresh has saved its picture: setting up the fonts is most of the start-up's work.
  XMapWindow(display_, window_);
}

PushButton::~PushButton() { XDestroyWindow(display_, window_); }

void PushButton::setFocused(bool focused) {
  if (focused_ == focused) return;
  focused_ = focused;
  // The release of Space may now go to another window, so the hold ends here and a late keyRelease
  // activates nothing.
  if (!focused) spaceHeld_ = false;
  setPressed(mouseHeld_ || spaceHeld_);
  // setPressed repaints only when the look changes, but the focus rectangle has changed in any
  // case.
  paint();
}

void PushButton::raise() { XRaiseWindow(display_, window_); }

void PushButton::setPressed(bool pressed) {
  if (pressed_ == pressed) return;
  pressed_ = pressed;
  paint();
}

bool PushButton::handle(const _XEvent& event) {
  switch (event.type) {
    case Expose:
      // The count tells how many Expose events still follow; one full paint on the last covers
      // them all.
      if (event.xexpose.count == 0) paint();
      return false;
    case ButtonPress:
      if (event.xbutton.button == Button1) {
        mouseHeld_ = true;
        setPressed(true);
      }
      return false;
    case MotionNotify:
      if (mouseHeld_) {
        const int x = event.xmotion.x, y = event.xmotion.y;
        // X keeps reporting motion here while the button is held, even outside the window, with
        // coordinates below 0 or past the size. At width 75, x from 0 to 74 is inside.
        setPressed(x >= 0 && y >= 0 && x < place_.width && y < place_.height);
      }
      return false;
    case ButtonRelease: {
      if (event.xbutton.button != Button1 || !mouseHeld_) return false;
      mouseHeld_ = false;
      const int x = event.xbutton.x, y = event.xbutton.y;
      const bool inside = x >= 0 && y >= 0 && x < place_.width && y < place_.height;
      setPressed(spaceHeld_);
      return inside;
    }
    default:
      return false;
  }
}

bool PushButton::keyPress(bool space, bool enter) {
  if (space) {
    spaceHeld_ = true;
    setPressed(true);
    return false;
  }
  return enter;
}

bool PushButton::keyRelease(bool space) {
  if (!space || !spaceHeld_) return false;
  spaceHeld_ = false;
  setPressed(mouseHeld_);
  // While the mouse still holds the button, its own release decides about the activation.
  return !mouseHeld_;
}

void PushButton::paint() {
  const Rect all{0, 0, place_.width, place_.height};
  fillRect(display_, window_, all, kButtonFace);
  drawButtonFrame(display_, window_, all, pressed_);
  const int shift = pressed_ ? 1 : 0;
  drawText(display_, window_, Rect{shift, shift, place_.width, place_.height}, caption_, true, textSize_);
  if (focused_) drawFocusRect(display_, window_, Rect{3, 3, place_.width - 6, place_.height - 6});
  XFlush(display_);
}

}  // namespace x11
