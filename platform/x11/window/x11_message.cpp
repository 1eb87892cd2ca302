/*
 * Shows a text above an OK button in a window of its own and waits until the user dismisses it.
 * The constructor wraps the text first, because the window's size and the button's place follow
 * from the lines. After that, showErrorMessage feeds events to handle until one of them sets the
 * dismissed flag. Keys reach the message window, not the button, so handle passes Space on to it.
 */
#include "platform/x11/window/x11_message.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/main_form.h"
#include "platform/x11/window/x11_button.h"
#include "platform/x11/display/x11_monitors.h"
#include "platform/x11/window/x11_window_properties.h"

namespace x11 {
namespace {

// The message window's WM_CLASS instance name, apart from the main window's.
constexpr const char* kMessageInstanceName = "calendar-tevorin-error";
constexpr int kMargin = 20;
constexpr int kMaxTextWidth = 440;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

void setDialogProperties(Display* display, Window window, Window owner, int width, int height) {
  setTopLevelProperties(display, window, kMainForm.caption, width, height, kMessageInstanceName);
  setProgramIcon(display, window);
  const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  // Xlib takes items of format 32 as an array of long, which is the size of an Atom, so the
  // address of the atom itself can be passed.
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
  // An owner of 0 means there is no window to stay above, and the hint is left off.
  if (owner != 0) XSetTransientForHint(display, window, owner);
}

}  // namespace

MessageWindow::MessageWindow(_XDisplay* display, const std::string& text, unsigned long owner)
    : display_(display), lines_(wrapText(display, text, kMaxTextWidth)) {
  int textWidthMax = 0;
  for (const std::string& line : lines_) textWidthMax = std::max(textWidthMax, textWidth(display, line));
  // Short texts still get 200 pixels, so the window is never narrower than 240.
  width_ = std::max(textWidthMax, 200) + 2 * kMargin;
  const int textHeight = static_cast<int>(lines_.size()) * lineHeight();
  // The fixed parts add up to 75 pixels. The text ends 55 above the bottom edge and the button's
  // band starts 47 above it, which leaves 8 between them; paint relies on the same numbers.
  height_ = kMargin + textHeight + kMargin + kButtonHeight + 12;

  const Monitor screen = primaryMonitor(readMonitors(display));
  XSetWindowAttributes attributes{};
  attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
  attributes.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask;
  // Centred on the primary monitor; a window larger than the monitor starts at its left or top
  // edge instead of outside it.
  window_ = XCreateWindow(display, DefaultRootWindow(display), screen.x + std::max(0, (screen.width - width_) / 2),
                          screen.y + std::max(0, (screen.height - height_) / 2), static_cast<unsigned>(width_),
                          static_cast<unsigned>(height_), 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWBackPixel | CWEventMask, &attributes);
  setDialogProperties(display, window_, owner, width_, height_);
  // With this protocol set, the window manager sends a message on close, which handle takes as a
  // dismissal, rather than cutting the program's connection.
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window_, &deleteWindow, 1);

  const Rect buttonPlace{(width_ - kButtonWidth) / 2, height_ - 12 - kButtonHeight, kButtonWidth,
                         kButtonHeight};
  ok_ = std::make_unique<PushButton>(display, window_, buttonPlace, "OK");
  ok_->setFocused(true);  // the only button, and the default one
  XMapWindow(display, window_);
  XFlush(display);
}

MessageWindow::~MessageWindow() {
  // The button goes first: destroying the parent also destroys its child windows, and the button's
  // destructor would then name a window that no longer exists.
  ok_.reset();
  XDestroyWindow(display_, window_);
  XFlush(display_);
}

void MessageWindow::paint() {
  const Rect buttonBand{0, height_ - 24 - kButtonHeight, width_, 24 + kButtonHeight};
  fillRect(display_, window_, buttonBand, kButtonFace);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    drawText(display_, window_,
             Rect{kMargin, kMargin + static_cast<int>(i) * lineHeight(), width_, lineHeight()}, lines_[i],
             false);
  }
  ok_->paint();
}

bool MessageWindow::handle(const XEvent& event) {
  // The button receives its own mouse and Expose events, since it is a separate window.
  if (event.xany.window == ok_->window()) {
    if (ok_->handle(event)) dismissed_ = true;
    return true;
  }
  if (event.xany.window != window_) return false;
  switch (event.type) {
    case MapNotify:
      // Take the keyboard, so Enter dismisses the message at once (a window manager
      // may refuse; then the user clicks into it first).
      XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
      break;
    case Expose:
      if (event.xexpose.count == 0) paint();
      break;
    case KeyPress: {
      XKeyEvent key = event.xkey;
      // Index 0 looks up the key without its modifiers, so Shift or Caps Lock makes no difference.
      const KeySym sym = XLookupKeysym(&key, 0);
      if (sym == XK_Return || sym == XK_KP_Enter || sym == XK_Escape) dismissed_ = true;
      // Pressing Space only shows the button pressed; the dismissal follows on release.
      if (sym == XK_space) ok_->keyPress(true, false);
      break;
    }
    case KeyRelease: {
      XKeyEvent key = event.xkey;
      if (XLookupKeysym(&key, 0) == XK_space && ok_->keyRelease(true)) dismissed_ = true;
      break;
    }
    case ClientMessage:
      if (event.xclient.message_type == XInternAtom(display_, "WM_PROTOCOLS", False) &&
          static_cast<Atom>(event.xclient.data.l[0]) == XInternAtom(display_, "WM_DELETE_WINDOW", False)) {
        dismissed_ = true;
      }
      break;
    default:
      break;
  }
  return true;
}

// Blocks the caller until the message is dismissed. The loop takes every event of the connection,
// and those of other windows go unused, because the result of handle is not looked at.
void showErrorMessage(_XDisplay* display, const std::string& text, unsigned long owner) {
  MessageWindow message(display, text, owner);
  while (!message.dismissed()) {
    XEvent event;
    XNextEvent(display, &event);
    message.handle(event);
  }
}

}  // namespace x11
