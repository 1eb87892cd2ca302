// Cinnamon: its settings daemon draws the root window's background from
// org.cinnamon.desktop.background and reloads it when the keys change.
#include "platform/x11/desktops/x11_file_uri.h"
#include "platform/x11/ipc/x11_gio.h"
#include "platform/x11/desktops/x11_setter_gsettings.h"
#include "platform/x11/desktops/x11_wallpaper_setter.h"

namespace x11 {
namespace {

Result setCinnamonWallpaper(const WallpaperRequest& request) {
  return setGsettingsBackground("org.cinnamon.desktop.background",
                                {{"picture-uri", gvariantString(fileUri(request.copyPath))}}, request.style, request.spanned);
}

}  // namespace

const DesktopSetter& cinnamonSetter() {
  // Cinnamon shows the root window's background (its settings daemon draws the picture
  // there), so the root window is still the place to fall back to.
  static const DesktopSetter setter{.name = "Cinnamon",
                                    .currentDesktopNames = {"X-Cinnamon"},
                                    .desktopWindowClasses = {"nemo-desktop"},
                                    .busNames = {"org.Cinnamon"},
                                    .drawsOwnBackground = false,
                                    .set = setCinnamonWallpaper,
                                    .takesAnyPath = true,
                                    .spansMonitors = true};
  return setter;
}

}  // namespace x11
