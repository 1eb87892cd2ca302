#include "platform/x11/x11_xlib.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/x11/x11_icon.h"
#include "platform/x11/x11_window.h"

namespace x11 {
namespace {

unsigned long errorCount = 0;
int lastError = 0;

int countError(Display*, XErrorEvent* event) {
  ++errorCount;
  lastError = event->error_code;
  return 0;
}

int shiftOf(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

int bitsOf(unsigned long mask) {
  int bits = 0;
  for (mask >>= shiftOf(mask); mask & 1; mask >>= 1) ++bits;
  return bits;
}

// Places an 8-bit channel into the visual's mask.
unsigned long channel(std::uint32_t value8, unsigned long mask) {
  const int bits = bitsOf(mask);
  const unsigned long v = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
  return (v << shiftOf(mask)) & mask;
}

}  // namespace

void installErrorTrap() { XSetErrorHandler(countError); }
unsigned long protocolErrorCount() { return errorCount; }
int lastProtocolError() { return lastError; }

_XImage* createXImage(_XDisplay* display, int screen, const Image& image, std::string& error) {
  Visual* visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);
  if (visual->c_class != TrueColor && visual->c_class != DirectColor) {
    error = "the screen has no true-colour visual";
    return nullptr;
  }
  XImage* ximage =
      XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                   static_cast<unsigned>(image.width), static_cast<unsigned>(image.height), 32, 0);
  if (ximage == nullptr) {
    error = "cannot make an image of the picture";
    return nullptr;
  }
  const std::size_t bytes =
      static_cast<std::size_t>(ximage->bytes_per_line) * static_cast<std::size_t>(image.height);
  ximage->data = static_cast<char*>(std::malloc(bytes));
  if (ximage->data == nullptr) {
    XDestroyImage(ximage);
    error = "out of memory for the picture";
    return nullptr;
  }
  const bool direct = ximage->bits_per_pixel == 32 && ximage->red_mask == 0xFF0000 &&
                      ximage->green_mask == 0xFF00 && ximage->blue_mask == 0xFF &&
                      ximage->byte_order == LSBFirst;
  for (int y = 0; y < image.height; ++y) {
    const std::uint32_t* row = &image.pixels[static_cast<std::size_t>(y) * image.width];
    if (direct) {  // the usual 24-bit screen: rows copy as they are
      std::memcpy(ximage->data + static_cast<std::size_t>(y) * ximage->bytes_per_line, row,
                  static_cast<std::size_t>(image.width) * 4);
      continue;
    }
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t p = row[x];
      XPutPixel(ximage, x, y,
                channel(p >> 16 & 0xFF, ximage->red_mask) |
                    channel(p >> 8 & 0xFF, ximage->green_mask) |
                    channel(p & 0xFF, ximage->blue_mask));
    }
  }
  return ximage;
}

void destroyXImage(_XImage* image) {
  if (image != nullptr) XDestroyImage(image);
}

unsigned long atom(_XDisplay* display, const char* name) {
  return XInternAtom(display, name, False);
}

void setTopLevelProperties(Display* display, Window window, int width, int height,
                           const char* instanceName) {
  XStoreName(display, window, kProgramTitle);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(kProgramTitle),
                  static_cast<int>(std::strlen(kProgramTitle)));

  XSizeHints* size = XAllocSizeHints();
  size->flags = PMinSize | PMaxSize;
  size->min_width = size->max_width = width;
  size->min_height = size->max_height = height;
  XWMHints* wm = XAllocWMHints();
  wm->flags = InputHint | StateHint;
  wm->input = True;
  wm->initial_state = NormalState;
  XClassHint* cls = XAllocClassHint();
  std::vector<char> name(instanceName, instanceName + std::strlen(instanceName) + 1);
  char className[] = "Calendar-tevorin";
  cls->res_name = name.data();
  cls->res_class = className;
  XSetWMProperties(display, window, nullptr, nullptr, nullptr, 0, size, wm, cls);
  XFree(size);
  XFree(wm);
  XFree(cls);

  const std::vector<unsigned long> icon = programIcon();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(icon.data()),
                  static_cast<int>(icon.size()));
}

}  // namespace x11
