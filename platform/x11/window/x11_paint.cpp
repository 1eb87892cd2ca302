/*
 * Draws fills, frames and focus outlines through Xlib and text through cairo, straight onto a
 * window. Each drawing function creates its own graphics or cairo context and gives it up on
 * return, so no pen or font setting carries over, and later drawing simply covers earlier.
 * Wrapping relies on textWidth, which measures on an offscreen surface with the same family as
 * drawText but at kTextSize, so wrapped lines fit only when drawn at that size.
 * releaseTextResources comes last, after all text work.
 */
#include "platform/x11/window/x11_paint.h"
#include "platform/x11/display/x11_owners.h"

#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>

#if defined(__SANITIZE_ADDRESS__)
#define TEVORIN_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC announces the sanitizer with the macro above, Clang through __has_feature. The test is
// nested because a preprocessor lacking __has_feature could not parse the call.
#define TEVORIN_LEAK_CHECKER 1
#endif
#endif
#ifdef TEVORIN_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace x11 {
namespace {

constexpr std::uint32_t kLight = 0xFFFFFF;
constexpr std::uint32_t kShadow = 0xA0A0A0;
constexpr std::uint32_t kDarkShadow = 0x696969;
constexpr std::uint32_t kTextColor = 0x000000;
constexpr const char* kFontFamily = "DejaVu Sans";

unsigned long pixelOf(Display* display, std::uint32_t rgb) {
  // The layer draws only on true-colour screens; see createXImage.
  Visual* visual = DefaultVisual(display, DefaultScreen(display));
  // Fits an 8-bit channel into the bits its mask covers. With the mask 0xF800, shift is 11 and
  // bits is 5, so 0xFF becomes 0xFF >> 3 = 31, then 31 << 11 = 0xF800.
  auto place = [](std::uint32_t v8, unsigned long mask) {
    int shift = 0;
    // The test for zero matters: an empty mask has no low bit to find, and the loop would never
    // end.
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    int bits = 0;
    for (unsigned long m = mask; m & 1; m >>= 1) ++bits;
    const unsigned long v = bits >= 8 ? v8 << (bits - 8) : v8 >> (8 - bits);
    return v << shift;
  };
  return place(rgb >> 16 & 0xFF, visual->red_mask) | place(rgb >> 8 & 0xFF, visual->green_mask) |
         place(rgb & 0xFF, visual->blue_mask);
}

void line(Display* display, Window window, GC gc, int x1, int y1, int x2, int y2, std::uint32_t rgb) {
  XSetForeground(display, gc, pixelOf(display, rgb));
  XDrawLine(display, window, gc, x1, y1, x2, y2);
}

// A cairo context on the window, for text.
struct CairoOn {
  cairo_surface_t* surface;
  cairo_t* cr;
  CairoOn(Display* display, Window window) {
    XWindowAttributes attributes{};
    // cairo cannot find out the window's visual or size itself, and it clips drawing to the size
    // given here.
    XGetWindowAttributes(display, window, &attributes);
    surface = cairo_xlib_surface_create(display, window, attributes.visual, attributes.width,
                                        attributes.height);
    cr = cairo_create(surface);
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kTextSize);
  }
  ~CairoOn() {
    // The context goes before its surface, and the flush hands any pending drawing to Xlib while
    // the surface still exists.
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
  }
  CairoOn(const CairoOn&) = delete;
  CairoOn& operator=(const CairoOn&) = delete;
};

// Measuring needs no window: an image surface has the same font metrics.
double measure(const std::string& text) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kTextSize);
  cairo_text_extents_t extents{};
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // The advance, unlike the ink width, counts trailing spaces.
  return extents.x_advance;
}

}  // namespace

// Covers exactly width by height pixels. Neither may be negative, since the cast to unsigned would
// make it huge.
void fillRect(_XDisplay* display, unsigned long window, const Rect& r, std::uint32_t rgb) {
  const OwnedGC owner(display, window);
  const GC gc = owner.get();
  XSetForeground(display, gc, pixelOf(display, rgb));
  XFillRectangle(display, window, gc, r.x, r.y, static_cast<unsigned>(r.width),
                 static_cast<unsigned>(r.height));
}

void drawButtonFrame(_XDisplay* display, unsigned long window, const Rect& r, bool pressed) {
  const OwnedGC owner(display, window);
  const GC gc = owner.get();
  // XDrawLine paints both end points, so right and bottom are the last pixels inside: x 10 and
  // width 75 give right 84.
  const int left = r.x, top = r.y, right = r.x + r.width - 1, bottom = r.y + r.height - 1;
  if (pressed) {
    line(display, window, gc, left, top, right, top, kDarkShadow);
    line(display, window, gc, left, top, left, bottom, kDarkShadow);
    line(display, window, gc, left, bottom, right, bottom, kDarkShadow);
    line(display, window, gc, right, top, right, bottom, kDarkShadow);
    line(display, window, gc, left + 1, top + 1, right - 1, top + 1, kShadow);
    line(display, window, gc, left + 1, top + 1, left + 1, bottom - 1, kShadow);
  } else {
    // The light edges stop one pixel short, leaving the top right and bottom left corners to the
    // dark edges.
    line(display, window, gc, left, top, right - 1, top, kLight);
    line(display, window, gc, left, top, left, bottom - 1, kLight);
    line(display, window, gc, left, bottom, right, bottom, kDarkShadow);
    line(display, window, gc, right, top, right, bottom, kDarkShadow);
    line(display, window, gc, left + 1, bottom - 1, right - 1, bottom - 1, kShadow);
    line(display, window, gc, right - 1, top + 1, right - 1, bottom - 1, kShadow);
  }
}

void drawFocusRect(_XDisplay* display, unsigned long window, const Rect& r) {
  const OwnedGC owner(display, window);
  const GC gc = owner.get();
  XSetForeground(display, gc, pixelOf(display, kTextColor));
  XSetLineAttributes(display, gc, 0, LineOnOffDash, CapButt, JoinMiter);
  const char dashes[] = {1, 1};
  XSetDashes(display, gc, 0, dashes, 2);
  // XDrawRectangle covers one pixel more than the size it is given, hence the subtraction. The
  // rectangle must be at least one pixel each way, or the cast wraps round.
  XDrawRectangle(display, window, gc, r.x, r.y, static_cast<unsigned>(r.width - 1),
                 static_cast<unsigned>(r.height - 1));
}

void drawText(_XDisplay* display, unsigned long window, const Rect& r, const std::string& text,
              bool centred, double size) {
  CairoOn on(display, window);
  // Replaces the size set by the constructor, and must precede the measuring below.
  cairo_set_font_size(on.cr, size);
  cairo_font_extents_t font{};
  cairo_font_extents(on.cr, &font);
  cairo_text_extents_t extents{};
  cairo_text_extents(on.cr, text.c_str(), &extents);
  const double width = extents.x_advance;
  // Text wider than the rectangle sticks out equally on both sides: 120 in 100 starts 10 pixels to
  // the left.
  const double x = centred ? r.x + (r.width - width) / 2 : r.x;
  // cairo places text by its baseline. With height 20, ascent 10 and descent 3, it lies 3.5 + 10 =
  // 13.5 below the top, before rounding. Font extents keep it the same whatever the letters.
  const double y = r.y + (r.height - (font.ascent + font.descent)) / 2 + font.ascent;
  cairo_set_source_rgb(on.cr, 0, 0, 0);
  cairo_move_to(on.cr, std::round(x), std::round(y));
  // The first text shown on the display makes cairo set up glyph state of its own (360
  // bytes in one block) that it keeps after the display is closed and its static data
  // is reset. In sanitizer builds the leak checker ignores what that one call allocates;
  // every later call is checked, so a leak of each paint is still found.
#ifdef TEVORIN_LEAK_CHECKER
  static bool firstText = true;
  if (firstText) __lsan_disable();
  cairo_show_text(on.cr, text.c_str());
  if (firstText) __lsan_enable();
  // Cleared only after the enable, so that disable and enable stay paired.
  firstText = false;
#else
  cairo_show_text(on.cr, text.c_str());
#endif
}

int textWidth(_XDisplay*, const std::string& text) {
  return static_cast<int>(std::ceil(measure(text)));
}

void releaseTextResources() {
  // cairo's cached fonts hold Fontconfig objects, so they are dropped before Fontconfig itself
  // shuts down.
  cairo_debug_reset_static_data();
  FcFini();
}

int lineHeight() { return static_cast<int>(std::ceil(kTextSize * 1.4)); }

std::vector<std::string> wrapText(_XDisplay* display, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // With <=, empty text still gives one empty line, and a final line break gives an empty last
  // line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string paragraph = text.substr(start, end - start);
    std::string current;
    std::size_t at = 0;
    while (at <= paragraph.size()) {
      std::size_t space = paragraph.find(' ', at);
      if (space == std::string::npos) space = paragraph.size();
      const std::string word = paragraph.substr(at, space - at);
      const std::string candidate = current.empty() ? word : current + " " + word;
      // A word too wide by itself is kept whole on its own line. If "save the" fits but "save the
      // file" does not, "save the" is stored and "file" starts the next line.
      if (!current.empty() && textWidth(display, candidate) > width) {
        lines.push_back(current);
        current = word;
      } else {
        current = candidate;
      }
      at = space + 1;
    }
    // The loop stores a line only when another word overflows it, so the last one is stored here.
    lines.push_back(current);
    start = end + 1;
  }
  return lines;
}

}  // namespace x11
