// The reference line for one wallpaper installation of a picture of the screen's size,
// written as plainly as it can be: the BMP's rows are read a piece at a time straight into
// the pixels of one band, each band goes into a pixmap of the screen's size, and the
// pixmap becomes the root window's background, named in _XROOTPMAP_ID and
// ESETROOT_PMAP_ID, the pixmap named there before being freed. No stretch, no settings
// store, no checks beyond what the X server needs.
//
//   install-floor BMP
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "install-floor: %s\n", what);
  std::exit(1);
}

std::uint32_t get32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

Pixmap pixmapProperty(Display* display, Window root, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Pixmap result = 0;
  if (XGetWindowProperty(display, root, property, 0, 1, False, XA_PIXMAP, &type, &format, &count, &after,
                         &data) == Success && type == XA_PIXMAP && count == 1) {
    result = *reinterpret_cast<Pixmap*>(data);
  }
  if (data != nullptr) XFree(data);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) fail("usage: install-floor BMP");
  const int fd = open(argv[1], O_RDONLY);
  if (fd < 0) fail("cannot open the bitmap");
  unsigned char header[54];
  if (pread(fd, header, sizeof header, 0) != sizeof header || header[0] != 'B' || header[28] != 24) {
    fail("not a 24-bit bitmap");
  }
  const std::uint32_t offset = get32(header + 10);
  const int width = static_cast<int>(get32(header + 18)), height = static_cast<int>(get32(header + 22));
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) fail("cannot open the display");
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  const long units = XExtendedMaxRequestSize(display) > 0 ? XExtendedMaxRequestSize(display) : XMaxRequestSize(display);
  const std::size_t requestBytes = static_cast<std::size_t>(units) * 4 - 24;
  const int band = static_cast<int>(std::clamp<std::size_t>(
      std::min<std::size_t>(requestBytes, 512 * 1024) / (static_cast<std::size_t>(width) * 4), 1,
      static_cast<std::size_t>(height)));

  const Pixmap pixmap = XCreatePixmap(display, root, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                      static_cast<unsigned>(DefaultDepth(display, screen)));
  XImage* image = XCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
                               ZPixmap, 0, nullptr, static_cast<unsigned>(width), static_cast<unsigned>(band), 32, 0);
  image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * band));
  std::vector<unsigned char> rows(stride * static_cast<std::size_t>(band));
  const GC gc = XCreateGC(display, pixmap, 0, nullptr);
  for (int top = 0; top < height; top += band) {
    const int n = std::min(band, height - top);
    // Rows top .. top + n - 1 are stored bottom-up, one after the other.
    const off_t at = offset + static_cast<off_t>(stride) * (height - top - n);
    if (pread(fd, rows.data(), stride * static_cast<std::size_t>(n), at) != static_cast<ssize_t>(stride * n)) {
      fail("the bitmap is cut short");
    }
    for (int y = 0; y < n; ++y) {
      const unsigned char* src = rows.data() + stride * static_cast<std::size_t>(n - 1 - y);
      auto* dst = reinterpret_cast<std::uint32_t*>(image->data + static_cast<std::size_t>(image->bytes_per_line) * y);
      for (int x = 0; x < width; ++x, src += 3) {
        dst[x] = static_cast<std::uint32_t>(src[0]) | static_cast<std::uint32_t>(src[1]) << 8 |
                 static_cast<std::uint32_t>(src[2]) << 16;
      }
    }
    XPutImage(display, pixmap, gc, image, 0, 0, 0, top, static_cast<unsigned>(width), static_cast<unsigned>(n));
  }
  XFreeGC(display, gc);
  XDestroyImage(image);
  close(fd);

  const Atom rootPixmap = XInternAtom(display, "_XROOTPMAP_ID", False);
  const Atom setRootPixmap = XInternAtom(display, "ESETROOT_PMAP_ID", False);
  const Pixmap old = pixmapProperty(display, root, setRootPixmap);
  XChangeProperty(display, root, rootPixmap, XA_PIXMAP, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pixmap), 1);
  XChangeProperty(display, root, setRootPixmap, XA_PIXMAP, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pixmap), 1);
  XSetWindowBackgroundPixmap(display, root, pixmap);
  XClearWindow(display, root);
  if (old != 0) XKillClient(display, old);
  XSetCloseDownMode(display, RetainPermanent);
  XCloseDisplay(display);
  return 0;
}
