/*
 * Carries pixels from the program's pictures to an X server and keeps protocol errors from ending
 * the program. An upload asks a filler for one band of 0x00RRGGBB rows at a time, converts them if
 * the screen's visual stores pixels differently, and sends them into a drawable; pixmaps are made
 * through the same path. Error traps form a linked stack whose top is a global pointer, so they
 * must end in the reverse order of their creation. Xlib reports most request errors later through
 * a handler, so the strings returned here cover only failures seen on the client side.
 */
#include "platform/x11/x11_xlib.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/x11/x11_icon.h"

namespace x11 {
namespace {

// Xlib's default handler prints the error and exits; returning from this one lets the program go
// on.
int ignoreError(Display*, XErrorEvent*) { return 0; }

// The trap that is catching errors now; traps nest.
ErrorTrap* currentTrap = nullptr;

// Position of the lowest set bit: 0xFF00 gives 8. A zero mask gives 0 instead of looping for ever.
int shiftOf(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// Length of the run of ones that starts at the lowest set bit: 0xF800 is shifted down to 0x1F and
// gives 5.
int bitsOf(unsigned long mask) {
  int bits = 0;
  for (mask >>= shiftOf(mask); mask & 1; mask >>= 1) ++bits;
  return bits;
}

// Places an 8-bit channel into the visual's mask.
unsigned long channel(std::uint32_t value8, unsigned long mask) {
  const int bits = bitsOf(mask);
  // Narrow masks drop low bits, wide ones gain zero bits. For mask 0xF800, 255 >> 3 is 31, placed
  // at bit 11 as 0xF800; for a 10-bit mask, 255 << 2 is 1020.
  const unsigned long v = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
  return (v << shiftOf(mask)) & mask;
}

}  // namespace

using Handler = int (*)(Display*, XErrorEvent*);

struct ErrorTrapHandler {
  static int handle(Display* display, XErrorEvent* event) {
    // Searched from the innermost trap outwards, so with two traps on one connection the inner one
    // takes the error and the outer one never sees it.
    for (ErrorTrap* trap = currentTrap; trap != nullptr; trap = trap->outer_) {
      if (trap->display_ != display) continue;
      // Later errors are often consequences of the first, so they are dropped. A described error
      // always contains " in ", so an empty string reliably means none yet.
      if (trap->first_.empty()) trap->first_ = describe(display, *event);
      return 0;
    }
    // Not a trapped connection: the handler from before the outermost trap decides.
    ErrorTrap* outermost = currentTrap;
    while (outermost != nullptr && outermost->outer_ != nullptr) outermost = outermost->outer_;
    // Only the outermost trap saved a foreign handler. An inner trap's previous_ is this same
    // function, and calling it would recurse without end.
    const auto previous = outermost != nullptr ? reinterpret_cast<Handler>(outermost->previous_) : nullptr;
    return previous != nullptr ? previous(display, event) : 0;
  }

  static std::string describe(Display* display, const XErrorEvent& event) {
    char text[256] = "";
    XGetErrorText(display, event.error_code, text, sizeof text);
    char request[128] = "";
    const std::string code = std::to_string(event.request_code);
    // The database is keyed by the request number as text; a number it doesn't know, such as an
    // extension's, comes out as "request 140".
    XGetErrorDatabaseText(display, "XRequest", code.c_str(), ("request " + code).c_str(), request,
                          sizeof request);
    return std::string(text) + " in " + request;
  }
};

// unique_ptr skips its deleter for null, so a failed openDisplay needs no check here.
void CloseDisplay::operator()(_XDisplay* display) const { XCloseDisplay(display); }
DisplayConnection openDisplay() { return DisplayConnection(XOpenDisplay(nullptr)); }
std::string displayName() { return XDisplayName(nullptr); }

// The handler is process-wide, so this belongs outside any living trap, whose handler it would
// displace.
void ignoreProtocolErrors() { XSetErrorHandler(ignoreError); }

ErrorTrap::ErrorTrap(_XDisplay* display) : display_(display), outer_(currentTrap) {
  XSync(display_, False);  // errors of earlier requests are not this trap's
  // outer_ was read in the initialiser list, before currentTrap changes below; swapping the two
  // would link the trap to itself.
  previous_ = reinterpret_cast<void (*)()>(XSetErrorHandler(ErrorTrapHandler::handle));
  currentTrap = this;
}

ErrorTrap::~ErrorTrap() {
  // Errors still on their way must arrive while this trap is linked and its handler installed, so
  // the sync comes before both are undone.
  XSync(display_, False);
  currentTrap = outer_;
  XSetErrorHandler(reinterpret_cast<Handler>(previous_));
}

std::string ErrorTrap::check() {
  // first_ is not cleared, so once a request has failed every later check returns the same error.
  XSync(display_, False);
  return first_;
}

namespace {

// An XImage of width x height pixels whose values are not set yet, or nullptr with
// `error` set.
XImage* createBlankXImage(Display* display, int screen, int width, int height, std::string& error) {
  Visual* visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);
  if (visual->c_class != TrueColor && visual->c_class != DirectColor) {
    error = "the screen has no true-colour visual";
    return nullptr;
  }
  // With no data and a line length of 0, Xlib works out bytes_per_line from the width and the
  // 32-bit padding; the buffer can be sized only afterwards.
  XImage* ximage = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (ximage == nullptr) {
    error = "cannot make an image of the picture";
    return nullptr;
  }
  const std::size_t bytes = static_cast<std::size_t>(ximage->bytes_per_line) * static_cast<std::size_t>(height);
  // Must come from malloc, because XDestroyImage releases the data with free along with the image.
  ximage->data = static_cast<char*>(std::malloc(bytes));
  if (ximage->data == nullptr) {
    XDestroyImage(ximage);
    error = "out of memory for the picture";
    return nullptr;
  }
  return ximage;
}

struct DestroyXImage {
  void operator()(XImage* image) const { XDestroyImage(image); }
};
using OwnedXImage = std::unique_ptr<XImage, DestroyXImage>;

// The image's pixel rows when they hold 0x00RRGGBB words, as on the usual 24-bit screen,
// with `stride` set to the pixels from one row to the next; else nullptr.
std::uint32_t* rgbPixels(XImage* image, std::size_t& stride) {
  const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                      image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
                      image->byte_order == LSBFirst && image->bytes_per_line % 4 == 0;
  if (!direct) return nullptr;
  // Counted in pixels, not bytes, hence the test above that the line length divides by 4.
  stride = static_cast<std::size_t>(image->bytes_per_line) / 4;
  return reinterpret_cast<std::uint32_t*>(image->data);
}

// Packs rows of 0x00RRGGBB pixels into the image's first rows, in whatever layout its
// visual has.
void packPixels(const std::uint32_t* rows, std::size_t stride, int width, int rowCount, XImage* image) {
  for (int y = 0; y < rowCount; ++y) {
    const std::uint32_t* row = rows + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = row[x];
      XPutPixel(image, x, y,
                channel(p >> 16 & 0xFF, image->red_mask) | channel(p >> 8 & 0xFF, image->green_mask) |
                    channel(p & 0xFF, image->blue_mask));
    }
  }
}

}  // namespace

namespace {

// The rows of a band: as many as one PutImage request may carry, so that each band goes
// to the server whole in one request, but no more than about half a megabyte, so that
// the band stays small beside the pictures the program holds.
int bandRows(Display* display, int width, int height) {
  constexpr std::size_t kBandBytes = 512 * 1024;
  constexpr std::size_t kPutImageHeader = 24;
  // The extended limit is 0 when the server lacks big requests. Both limits count 4-byte units.
  const long units = XExtendedMaxRequestSize(display) > 0 ? XExtendedMaxRequestSize(display) : XMaxRequestSize(display);
  const std::size_t requestBytes = static_cast<std::size_t>(units) * 4 - kPutImageHeader;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  // At width 1920 a row is 7680 bytes, so half a megabyte holds 68 rows; a server limited to 65535
  // units gets 34. Width and height must be positive, for this division and the clamp below.
  const std::size_t rows = std::min(requestBytes, kBandBytes) / rowBytes;
  return static_cast<int>(std::clamp<std::size_t>(rows, 1, static_cast<std::size_t>(height)));
}

}  // namespace

std::string uploadBands(_XDisplay* display, int screen, unsigned long drawable, int width, int height,
                        const RowFiller& fill) {
  if (width <= 0 || height <= 0) return "";
  const int band = bandRows(display, width, height);
  std::string error;
  // Owned, so the image is freed on each way out, including when `fill` throws.
  const OwnedXImage image(createBlankXImage(display, screen, width, band, error));
  if (!image) return error;
  std::size_t stride = 0;
  std::uint32_t* pixels = rgbPixels(image.get(), stride);
  std::vector<std::uint32_t> staging;  // for screens that store pixels otherwise
  if (pixels == nullptr) {
    staging.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(band));
    pixels = staging.data();
    stride = static_cast<std::size_t>(width);
  }
  GC gc = XCreateGC(display, drawable, 0, nullptr);
  // The GC has no owning wrapper, so an exception from `fill` must release it by hand before going
  // on.
  try {
    for (int top = 0; top < height; top += band) {
      // The last band may be short: 1080 rows in bands of 68 end with one of 60.
      const int rows = std::min(band, height - top);
      fill(top, rows, pixels, stride);
      if (!staging.empty()) packPixels(pixels, stride, width, rows, image.get());
      // Xlib copies the pixels before returning, so the same image can be refilled for the next
      // band; it is read from row 0 each time and lands at `top`.
      XPutImage(display, drawable, gc, image.get(), 0, 0, 0, top, static_cast<unsigned>(width),
                static_cast<unsigned>(rows));
    }
  } catch (...) {
    XFreeGC(display, gc);
    throw;
  }
  XFreeGC(display, gc);
  return "";
}

_XImage* createXImage(_XDisplay* display, int screen, const Image& image, std::string& error) {
  XImage* ximage = createBlankXImage(display, screen, image.width, image.height, error);
  if (ximage == nullptr) return nullptr;
  std::size_t stride = 0;
  if (std::uint32_t* direct = rgbPixels(ximage, stride)) {
    for (int y = 0; y < image.height; ++y) {
      // Copied row by row because the image's stride may differ from the picture's, whose rows
      // follow each other without gaps.
      std::memcpy(direct + static_cast<std::size_t>(y) * stride, image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
                  static_cast<std::size_t>(image.width) * 4);
    }
  } else {
    packPixels(image.pixels.data(), static_cast<std::size_t>(image.width), image.width, image.height, ximage);
  }
  return ximage;
}

void destroyXImage(_XImage* image) {
  if (image != nullptr) XDestroyImage(image);
}

unsigned long createPicturePixmap(_XDisplay* display, int screen, unsigned long drawable,
                                  const Image& picture, std::string& error) {
  const Pixmap pixmap = XCreatePixmap(display, drawable, static_cast<unsigned>(picture.width),
                                      static_cast<unsigned>(picture.height),
                                      static_cast<unsigned>(DefaultDepth(display, screen)));
  error = uploadBands(display, screen, pixmap, picture.width, picture.height,
                      [&](int firstRow, int rowCount, std::uint32_t* out, std::size_t stride) {
                        for (int y = 0; y < rowCount; ++y) {
                          std::memcpy(out + static_cast<std::size_t>(y) * stride, picture.pixels.data() + static_cast<std::size_t>(firstRow + y) * static_cast<std::size_t>(picture.width),
                                      static_cast<std::size_t>(picture.width) * 4);
                        }
                      });
  if (!error.empty()) {
    // The caller gets 0 and no id to free, so the pixmap is released here.
    XFreePixmap(display, pixmap);
    return 0;
  }
  return pixmap;
}

unsigned long atom(_XDisplay* display, const char* name) {
  return XInternAtom(display, name, False);
}

void setTopLevelProperties(Display* display, Window window, const char* title, int width,
                           int height, const char* instanceName) {
  XStoreName(display, window, title);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title),
                  static_cast<int>(std::strlen(title)));

  XSizeHints* size = XAllocSizeHints();
  size->flags = PMinSize | PMaxSize;
  size->min_width = size->max_width = width;
  size->min_height = size->max_height = height;
  XWMHints* wm = XAllocWMHints();
  wm->flags = InputHint | StateHint;
  wm->input = True;
  wm->initial_state = NormalState;
  XClassHint* cls = XAllocClassHint();
  // XClassHint takes non-const char pointers, so the name is copied, with its terminator; the copy
  // must live until XSetWMProperties has run.
  std::vector<char> name(instanceName, instanceName + std::strlen(instanceName) + 1);
  char className[] = "Calendar-tevorin";
  cls->res_name = name.data();
  cls->res_class = className;
  // The null names leave the titles set above untouched.
  XSetWMProperties(display, window, nullptr, nullptr, nullptr, 0, size, wm, cls);
  XFree(size);
  XFree(wm);
  XFree(cls);

  // Xlib reads format 32 data as an array of longs, even where a long has 64 bits, and the count
  // below is in elements, not bytes.
  const std::vector<unsigned long> icon = programIcon();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(icon.data()),
                  static_cast<int>(icon.size()));
}

}  // namespace x11
