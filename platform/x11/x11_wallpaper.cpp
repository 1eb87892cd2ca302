// Setting the root window's background the way desktop tools agree on: the pixmap is
// made on a connection of its own that is closed in RetainPermanent mode, so the pixmap
// stays after the program exits, and its id is published in _XROOTPMAP_ID (read by
// compositors and transparent terminals) and ESETROOT_PMAP_ID (which tells the next
// tool whose pixmap it may free).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

#include "platform/x11/x11_wallpaper.h"
#include "platform/x11/x11_xlib.h"

namespace x11 {
namespace {

// The rows of the screen's picture made and sent at a time.
constexpr int kBandRows = 64;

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

// Sets the root window's background. With `owned`, the picture is that object, which is
// freed as soon as the screen's image is made from it, so the two are not held longer
// together than needed.
std::string setRoot(const Image& picture, WallpaperStyle style, Image* owned) {
  installErrorTrap();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return std::string("cannot open display ") + XDisplayName(nullptr);
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);

  Window rootReturn = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  XGetGeometry(display, root, &rootReturn, &x, &y, &width, &height, &border, &depth);
  // The picture is laid over the screen a band of rows at a time into one small image
  // that is sent into the pixmap band by band, so no screen-sized buffer is needed.
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  const int band = std::max(1, std::min(h, kBandRows));
  std::string error;
  _XImage* image = createBlankXImage(display, screen, w, band, error);
  if (image == nullptr) {
    if (owned != nullptr) *owned = Image();
    XCloseDisplay(display);
    return error;
  }
  const unsigned long errorsBefore = protocolErrorCount();
  const Pixmap pixmap = XCreatePixmap(display, root, width, height, static_cast<unsigned>(DefaultDepth(display, screen)));
  GC gc = XCreateGC(display, pixmap, 0, nullptr);
  try {
    std::size_t stride = 0;
    std::uint32_t* pixels = rgbPixels(image, stride);
    Image converted;  // the band in 0x00RRGGBB, for screens that store pixels otherwise
    if (pixels == nullptr) {
      converted = Image(w, band);
      pixels = converted.pixels.data();
      stride = static_cast<std::size_t>(w);
    }
    for (int top = 0; top < h; top += band) {
      const int rows = std::min(band, h - top);
      renderWallpaperRows(picture, w, h, style, top, rows, pixels, stride);
      if (!converted.pixels.empty()) fillXImage(image, converted);
      XPutImage(display, pixmap, gc, image, 0, 0, 0, top, width, static_cast<unsigned>(rows));
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (owned != nullptr) *owned = Image();
  XFreeGC(display, gc);
  destroyXImage(image);
  if (!error.empty()) {
    XCloseDisplay(display);  // frees the pixmap: nothing changes
    return error;
  }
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

}  // namespace

std::string setRootWallpaper(const Image& picture, WallpaperStyle style) {
  return setRoot(picture, style, nullptr);
}

bool installWallpaperFile(const std::string& path, RegistryStore& store, bool record) {
  Image picture;
  if (!loadBmpFile(path, picture)) return false;
  const WallpaperStyle style = wallpaperStyle(store.readString(kDesktopKeyPath, "TileWallpaper"),
                                              store.readString(kDesktopKeyPath, "WallpaperStyle"));
  if (!setRoot(picture, style, &picture).empty()) return false;
  if (record) {
    return store.writeString(kDesktopKeyPath, "Wallpaper", path) == platform::ERROR_SUCCESS;
  }
  return true;
}

}  // namespace x11
