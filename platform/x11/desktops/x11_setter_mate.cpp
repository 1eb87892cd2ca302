// MATE: caja paints the desktop window's background from org.mate.background, which
// names the picture by its path, and reloads it when the keys change.
#include "platform/x11/ipc/x11_gio.h"
#include "platform/x11/desktops/x11_setter_gsettings.h"
#include "platform/x11/desktops/x11_wallpaper_setter.h"

namespace x11 {
namespace {

Result setMateWallpaper(const WallpaperRequest& request) {
  return setGsettingsBackground("org.mate.background", {{"picture-filename", gvariantString(request.copyPath)}},
                                request.style, request.spanned);
}

}  // namespace

const DesktopSetter& mateSetter() {
  // caja exports its own background pixmap on the root window: the root setter must
  // leave it alone.
  static const DesktopSetter setter{.name = "MATE",
                                    .currentDesktopNames = {"MATE"},
                                    .desktopWindowClasses = {"desktop_window", "Caja"},
                                    .rootProperties = {"CAJA_DESKTOP_WINDOW_ID"},
                                    .drawsOwnBackground = true,
                                    .set = setMateWallpaper,
                                    .takesAnyPath = false,
                                    .spansMonitors = true};
  return setter;
}

}  // namespace x11
