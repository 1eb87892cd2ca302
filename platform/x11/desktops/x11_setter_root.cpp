// The root window's background, for bare window managers and as the fallback: each
// monitor's rectangle gets its own card, or the whole picture, in the style, black
// between them. The
// pixmap is made on a connection of its own that is closed in RetainPermanent mode, so it
// stays after the program exits, and its id is published in _XROOTPMAP_ID (read by
// compositors and transparent terminals) and ESETROOT_PMAP_ID (which tells the next tool
// whose pixmap it may free).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/x11/picture/x11_bmp.h"
#include "platform/x11/picture/x11_wallpaper_render.h"

#include "platform/x11/desktops/x11_wallpaper_choice.h"
#include "platform/x11/display/x11_display.h"
#include "platform/x11/display/x11_upload.h"
#include "platform/x11/display/x11_owners.h"
#include "platform/x11/display/x11_properties.h"

namespace x11 {
namespace {

// Names the pixmap this program left on the root window. Both conventional properties
// are also set by desktop programs that export their own live background (a file
// manager's desktop does), so the two matching proves nothing about who owns the
// pixmap; killing its owner would kill that desktop. Only a pixmap that this marker
// still names, and that the conventional properties still name too, is ours, made on a
// connection that has gone and left it behind, and only then is its owner killed.
constexpr const char* kOwnPixmapProperty = "_CALENDAR_TEVORIN_PMAP_ID";

Pixmap pixmapProperty(Display* display, Window root, Atom property) {
  const LongProperty found = readLongProperty(display, root, property, XA_PIXMAP, 1);
  return found.type == XA_PIXMAP && found.items.size() == 1 ? found.items[0] : 0;
}

void setPixmapProperty(Display* display, Window root, Atom property, Pixmap pixmap) {
  XChangeProperty(display, root, property, XA_PIXMAP, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pixmap), 1);
}

// Rows of the root window's picture: black, with each monitor's part laid over it, made
// by that monitor's own renderer from its own reader of the picture's rows.
void rootRows(const std::vector<Monitor>& monitors,
              const std::vector<std::unique_ptr<WallpaperRenderer>>& renderers, int rootWidth,
              int firstRow, int rowCount, std::uint32_t* out, std::size_t stride) {
  // Black first, unless one monitor covers the whole band (the usual single screen), whose
  // picture then paints every pixel of it.
  const bool covered = std::any_of(monitors.begin(), monitors.end(), [&](const Monitor& m) {
    return m.x <= 0 && m.x + m.width >= rootWidth && m.y <= firstRow && m.y + m.height >= firstRow + rowCount;
  });
  for (int y = 0; y < rowCount && !covered; ++y) {
    std::fill(out + static_cast<std::size_t>(y) * stride, out + static_cast<std::size_t>(y) * stride + rootWidth,
              0x000000u);
  }
  std::vector<std::uint32_t> clipped;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const Monitor& m = monitors[i];
    WallpaperRenderer& renderer = *renderers[i];
    const int top = std::max(firstRow, m.y), bottom = std::min(firstRow + rowCount, m.y + m.height);
    const int left = std::max(0, m.x), right = std::min(rootWidth, m.x + m.width);
    if (top >= bottom || left >= right) continue;
    std::uint32_t* at = out + static_cast<std::size_t>(top - firstRow) * stride;
    const int rows = bottom - top;
    if (left == m.x && right == m.x + m.width) {
      renderer.rows(top - m.y, rows, at + m.x, stride);
      continue;
    }
    // A monitor reaching past the root window: made whole, then the part on the root kept.
    clipped.resize(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(rows));
    renderer.rows(top - m.y, rows, clipped.data(), static_cast<std::size_t>(m.width));
    for (int y = 0; y < rows; ++y) {
      std::memcpy(at + static_cast<std::size_t>(y) * stride + left,
                  clipped.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m.width) + (left - m.x),
                  static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
    }
  }
}

Result setRootWindow(const WallpaperRequest& request) {
  // A desktop's own background window hides the root; its background is that desktop's
  // business, and changing the root's pixmap or properties under it can break it.
  const std::string covered = rootCoveredBy(desktopSetters(), request.signs);
  if (!covered.empty()) return Result::failed(covered + " hides the root window; its background is left alone");
  // A connection of its own, unlike the installation's: it is closed in RetainPermanent
  // mode, so that the server keeps the pixmap made on it.
  const DisplayConnection connection = openDisplay();
  if (!connection) return Result::failed("cannot open display " + displayName());
  Display* display = connection.get();

  ErrorTrap trap(display);
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  Window rootReturn = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  XGetGeometry(display, root, &rootReturn, &x, &y, &width, &height, &border, &depth);
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  std::vector<Monitor> monitors = request.monitors;
  if (monitors.empty()) monitors.push_back({"", 0, 0, w, h, true});
  WallpaperRequest shown = request;
  shown.monitors = monitors;

  // The bitmap's rows are read as the bands need them, each monitor reading its own way
  // through them: the whole picture is never held.
  std::vector<std::unique_ptr<PictureRows>> pictures;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    std::unique_ptr<BmpFileRows> rows;
    if (Result opened = BmpFileRows::open(monitorPicture(shown, i, true), rows); !opened) return opened;
    pictures.push_back(std::move(rows));
  }
  // Each monitor's stretch is worked out once for all the bands.
  std::vector<std::unique_ptr<WallpaperRenderer>> renderers;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    renderers.push_back(std::make_unique<WallpaperRenderer>(*pictures[i], monitors[i].width,
                                                            monitors[i].height, request.style));
  }

  OwnedPixmap pixmap(display, XCreatePixmap(display, root, width, height,
                                            static_cast<unsigned>(DefaultDepth(display, screen))));
  const Result uploaded = uploadBands(display, screen, pixmap.get(), w, h,
                                      [&](int firstRow, int rowCount, std::uint32_t* out, std::size_t stride) {
                                        rootRows(monitors, renderers, w, firstRow, rowCount, out, stride);
                                      });
  if (!uploaded) return uploaded;
  // A bitmap that changed while it was read leaves black rows in the pixmap, which is
  // then not shown.
  for (const std::unique_ptr<PictureRows>& picture : pictures) {
    if (Result read = picture->failure(); !read) return read;
  }
  renderers.clear();
  pictures.clear();
  if (const Result made = trap.check(); !made) {
    return Result::failed("cannot make the wallpaper pixmap: " + made.error());
  }

  const Atom rootPixmap = XInternAtom(display, "_XROOTPMAP_ID", False);
  const Atom setRootPixmap = XInternAtom(display, "ESETROOT_PMAP_ID", False);
  const Atom ownPixmap = XInternAtom(display, kOwnPixmapProperty, False);
  XGrabServer(display);
  const Pixmap oldRoot = pixmapProperty(display, root, rootPixmap);
  const bool oldIsOurs = oldRoot != 0 && pixmapProperty(display, root, setRootPixmap) == oldRoot &&
                         pixmapProperty(display, root, ownPixmap) == oldRoot;
  // The server keeps the pixmap from before the properties name it: a program ended
  // between the two would otherwise leave them naming a freed pixmap, whose id the server
  // then deals out again to the next client in that slot, and the next installation would
  // kill that live client (as like as not the program's own window) in place of a
  // retained one. From here on the pixmap is the server's, whatever fails.
  XSetCloseDownMode(display, RetainPermanent);
  const Pixmap kept = pixmap.release();
  setPixmapProperty(display, root, rootPixmap, kept);
  setPixmapProperty(display, root, setRootPixmap, kept);
  setPixmapProperty(display, root, ownPixmap, kept);
  XSetWindowBackgroundPixmap(display, root, kept);
  XClearWindow(display, root);
  if (oldIsOurs) {
    // Someone may have freed it since; then there is nothing left to free.
    ErrorTrap gone(display);
    XKillClient(display, oldRoot);
    static_cast<void>(gone.check());
  }
  XUngrabServer(display);
  if (const Result set = trap.check(); !set) {
    return Result::failed("cannot set the root window's background: " + set.error());
  }
  return {};
}

}  // namespace

const DesktopSetter& rootSetter() {
  static const DesktopSetter setter{.name = "the root window", .drawsOwnBackground = false, .set = setRootWindow};
  return setter;
}

}  // namespace x11
