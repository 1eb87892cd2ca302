// Setting the root window's background the way desktop tools agree on: the pixmap is
// made on a connection of its own that is closed in RetainPermanent mode, so the pixmap
// stays after the program exits, and its id is published in _XROOTPMAP_ID (read by
// compositors and transparent terminals) and ESETROOT_PMAP_ID (which tells the next
// tool whose pixmap it may free).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/x11/x11_wallpaper.h"
#include "platform/x11/x11_xlib.h"

namespace x11 {
namespace {

Pixmap pixmapProperty(Display* display, Window root, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Pixmap result = 0;
  if (XGetWindowProperty(display, root, property, 0, 1, False, XA_PIXMAP, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_PIXMAP && format == 32 && count == 1 && data != nullptr) {
    result = *reinterpret_cast<Pixmap*>(data);
  }
  if (data != nullptr) XFree(data);
  return result;
}

}  // namespace

std::string setRootWallpaper(const Image& picture, WallpaperStyle style) {
  installErrorTrap();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return std::string("cannot open display ") + XDisplayName(nullptr);
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);

  Window rootReturn = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  XGetGeometry(display, root, &rootReturn, &x, &y, &width, &height, &border, &depth);
  std::string error;
  _XImage* image = nullptr;
  try {
    image = createXImage(display, screen,
                         renderWallpaper(picture, static_cast<int>(width), static_cast<int>(height), style),
                         error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (image == nullptr) {
    XCloseDisplay(display);
    return error;
  }

  const unsigned long errorsBefore = protocolErrorCount();
  const Pixmap pixmap = XCreatePixmap(display, root, width, height, static_cast<unsigned>(DefaultDepth(display, screen)));
  GC gc = XCreateGC(display, pixmap, 0, nullptr);
  XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, width, height);
  XFreeGC(display, gc);
  destroyXImage(image);
  XSync(display, False);
  if (protocolErrorCount() != errorsBefore) {
    XCloseDisplay(display);  // frees the pixmap: nothing changes
    return "cannot make the wallpaper pixmap (X error " + std::to_string(lastProtocolError()) + ")";
  }

  const Atom rootPixmap = XInternAtom(display, "_XROOTPMAP_ID", False);
  const Atom setRootPixmap = XInternAtom(display, "ESETROOT_PMAP_ID", False);
  XGrabServer(display);
  const Pixmap oldRoot = pixmapProperty(display, root, rootPixmap);
  const Pixmap oldSetRoot = pixmapProperty(display, root, setRootPixmap);
  // Only a pixmap named by both properties was left behind by a tool like this one, on a
  // retained connection of its own; killing that connection frees it. Any other pixmap
  // belongs to a live client.
  if (oldRoot != 0 && oldRoot == oldSetRoot) XKillClient(display, oldSetRoot);
  XChangeProperty(display, root, rootPixmap, XA_PIXMAP, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pixmap), 1);
  XChangeProperty(display, root, setRootPixmap, XA_PIXMAP, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pixmap), 1);
  XSetWindowBackgroundPixmap(display, root, pixmap);
  XClearWindow(display, root);
  XUngrabServer(display);
  XSetCloseDownMode(display, RetainPermanent);
  XSync(display, False);
  XCloseDisplay(display);
  return "";
}

bool installWallpaperFile(const std::string& path, RegistryStore& store, bool record) {
  Image picture;
  if (!loadBmpFile(path, picture)) return false;
  const WallpaperStyle style = wallpaperStyle(store.readString(kDesktopKeyPath, "TileWallpaper"),
                                              store.readString(kDesktopKeyPath, "WallpaperStyle"));
  if (!setRootWallpaper(picture, style).empty()) return false;
  if (record) {
    return store.writeString(kDesktopKeyPath, "Wallpaper", path) == platform::ERROR_SUCCESS;
  }
  return true;
}

}  // namespace x11
