// GNOME (and Budgie, Unity and Pantheon, which share its background settings): gnome-shell
// draws the background from org.gnome.desktop.background and reloads it when the keys change.
#include "platform/x11/desktops/x11_file_uri.h"
#include "platform/x11/ipc/x11_gio.h"
#include "platform/x11/desktops/x11_setter_gsettings.h"
#include "platform/x11/desktops/x11_wallpaper_setter.h"

namespace x11 {
namespace {

constexpr const char* kSchema = "org.gnome.desktop.background";

Result setGnomeWallpaper(const WallpaperRequest& request) {
  const std::string uri = gvariantString(fileUri(request.copyPath));
  std::vector<std::pair<std::string, std::string>> keys = {{"picture-uri", uri}};
  // The dark style's picture (GNOME 42 and later): without it a dark session would keep
  // its old background. Older schemas have no such key.
  if (gsettingsGet(kSchema, "picture-uri-dark")) keys.emplace_back("picture-uri-dark", uri);
  return setGsettingsBackground(kSchema, keys, request.style, request.spanned);
}

}  // namespace

const DesktopSetter& gnomeSetter() {
  // The shell composites the whole screen, so the root window's background is never seen.
  static const DesktopSetter setter{.name = "GNOME",
                                    .currentDesktopNames = {"GNOME", "Budgie", "Unity", "Pantheon"},
                                    .busNames = {"org.gnome.Shell"},
                                    .drawsOwnBackground = true,
                                    .set = setGnomeWallpaper,
                                    .takesAnyPath = true,
                                    .spansMonitors = true};
  return setter;
}

}  // namespace x11
