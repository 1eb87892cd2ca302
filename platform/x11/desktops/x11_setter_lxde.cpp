// LXDE: pcmanfm draws the desktop and has no bus interface; a second pcmanfm started
// with --set-wallpaper hands the picture to the running one and ends. It reads the
// picture when it is given one, so each installation hands it over again.
#include <chrono>

#include "platform/x11/desktops/x11_desktop_shown.h"
#include "platform/x11/desktops/x11_pcmanfm_mode.h"
#include "platform/x11/files/x11_process.h"

namespace x11 {
namespace {

// How long pcmanfm may take to hand the picture over.
constexpr auto kCommandTime = std::chrono::seconds(10);

// With no pcmanfm drawing the desktop the root window shows the picture, until it comes.
Result pcmanfmUp(const WallpaperRequest& request) { return desktopShown(lxdeSetter(), request.signs); }

Result setLxde(const WallpaperRequest& request) {
  // With no pcmanfm drawing the desktop, the one started here would stay on as a file
  // manager that draws nothing, and the wallpaper would not show.
  if (Result shown = desktopShown(lxdeSetter(), request.signs); !shown) return shown;
  return runWaiting({"pcmanfm", "--set-wallpaper=" + request.copyPath,
                     std::string("--wallpaper-mode=") + pcmanfmWallpaperMode(request.style)},
                    kCommandTime);
}

}  // namespace

const DesktopSetter& lxdeSetter() {
  static const DesktopSetter setter{.name = "LXDE",
                                    .currentDesktopNames = {"LXDE"},
                                    .desktopWindowClasses = {"pcmanfm"},
                                    .drawsOwnBackground = true,
                                    .set = setLxde,
                                    .takesAnyPath = false,
                                    .ready = pcmanfmUp};
  return setter;
}

}  // namespace x11
