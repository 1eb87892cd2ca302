// A small tool for the end-to-end tests: does to the program's windows what a window
// manager or the desktop would, and answers questions xprop cannot.
//   x11_probe close WINDOW      sends WM_DELETE_WINDOW, as a window manager's close button
//   x11_probe pixmap-alive ID   exits 0 when the pixmap still exists on the server
//   x11_probe cover-screen SECS maps a window over the whole screen for that long and
//                               unmaps it, so that what is below is exposed again
//   x11_probe keep-above WINDOW asks the window manager to keep the window above others
//                               (_NET_WM_STATE), as its window menu would
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool failed = false;

int noteError(Display*, XErrorEvent*) {
  failed = true;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s close WINDOW | pixmap-alive PIXMAP | cover-screen SECONDS | keep-above WINDOW\n",
                 argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "%s: cannot open display\n", argv[0]);
    return 2;
  }
  XSetErrorHandler(noteError);
  const unsigned long id = std::strtoul(argv[2], nullptr, 0);
  if (std::strcmp(argv[1], "close") == 0) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, id, False, NoEventMask, &event);
  } else if (std::strcmp(argv[1], "pixmap-alive") == 0) {
    Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    XGetGeometry(display, id, &root, &x, &y, &w, &h, &border, &depth);
  } else if (std::strcmp(argv[1], "cover-screen") == 0) {
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, screen);
    const Window cover = XCreateWindow(display, RootWindow(display, screen), 0, 0,
                                       static_cast<unsigned>(DisplayWidth(display, screen)),
                                       static_cast<unsigned>(DisplayHeight(display, screen)), 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    ::usleep(static_cast<useconds_t>(std::strtod(argv[2], nullptr) * 1e6));
    XDestroyWindow(display, cover);
  } else if (std::strcmp(argv[1], "keep-above") == 0) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // add
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_ABOVE", False));
    event.xclient.data.l[3] = 2;  // from a pager or the user
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
  } else {
    std::fprintf(stderr, "%s: unknown command %s\n", argv[0], argv[1]);
    return 2;
  }
  XSync(display, False);
  XCloseDisplay(display);
  return failed ? 1 : 0;
}
