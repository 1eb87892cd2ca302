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
  const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
  if (owner != 0) XSetTransientForHint(display, window, owner);
}

}  // namespace

void showErrorMessage(_XDisplay* display, const std::string& text, unsigned long owner) {
  const std::vector<std::string> lines = wrapText(display, text, kMaxTextWidth);
  int textWidthMax = 0;
  for (const std::string& line : lines)
    textWidthMax = std::max(textWidthMax, textWidth(display, line));
  const int width = std::max(textWidthMax, 200) + 2 * kMargin;
  const int textHeight = static_cast<int>(lines.size()) * lineHeight();
  const int height = kMargin + textHeight + kMargin + kButtonHeight + 12;

  const Monitor screen = primaryMonitor(readMonitors(display));
  XSetWindowAttributes attributes{};
  attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
  attributes.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask;
  const Window window =
      XCreateWindow(display, DefaultRootWindow(display), screen.x + std::max(0, (screen.width - width) / 2),
                    screen.y + std::max(0, (screen.height - height) / 2), static_cast<unsigned>(width),
                    static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWBackPixel | CWEventMask, &attributes);
  setDialogProperties(display, window, owner, width, height);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);

  const Rect buttonPlace{(width - kButtonWidth) / 2, height - 12 - kButtonHeight, kButtonWidth,
                         kButtonHeight};
  const Rect band{0, buttonPlace.y - 12, width, height - (buttonPlace.y - 12)};
  auto button = std::make_unique<PushButton>(display, window, buttonPlace, "OK");
  PushButton& ok = *button;
  ok.setFocused(true);  // the only button, and the default one
  XMapWindow(display, window);

  // The program goes on after the message: what came for its other windows and the
  // screen meanwhile is handed back to it afterwards, in order.
  std::vector<XEvent> others;
  bool dismissed = false;
  while (!dismissed) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.xany.window == ok.window()) {
      dismissed = ok.handle(event);
      continue;
    }
    if (event.xany.window != window) {
      others.push_back(event);
      continue;
    }
    switch (event.type) {
      case MapNotify:
        // Take the keyboard, so Enter dismisses the message at once (a window manager
        // may refuse; then the user clicks into it first).
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        break;
      case Expose:
        if (event.xexpose.count == 0) {
          fillRect(display, window, band, kButtonFace);
          for (std::size_t i = 0; i < lines.size(); ++i) {
            drawText(
                display, window,
                Rect{kMargin, kMargin + static_cast<int>(i) * lineHeight(), width, lineHeight()},
                lines[i], false);
          }
          ok.paint();
        }
        break;
      case KeyPress: {
        const KeySym sym = XLookupKeysym(&event.xkey, 0);
        if (sym == XK_Return || sym == XK_KP_Enter || sym == XK_Escape) dismissed = true;
        if (sym == XK_space) ok.keyPress(true, false);
        break;
      }
      case KeyRelease:
        if (XLookupKeysym(&event.xkey, 0) == XK_space) dismissed = ok.keyRelease(true);
        break;
      case ClientMessage:
        if (event.xclient.message_type == protocols &&
            static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
          dismissed = true;
        }
        break;
      default:
        break;
    }
  }
  button.reset();
  XDestroyWindow(display, window);
  XFlush(display);
  for (auto event = others.rbegin(); event != others.rend(); ++event) XPutBackEvent(display, &*event);
}

}  // namespace x11
