// LXQt: pcmanfm-qt draws the desktop and takes a new wallpaper over the session bus. It
// reads the picture when it is given one, so each installation hands it over again.
#include "platform/x11/x11_gio.h"
#include "platform/x11/x11_pcmanfm_mode.h"
#include "platform/x11/x11_wallpaper_setter.h"

namespace x11 {
namespace {

constexpr const char* kFileManager = "org.pcmanfm.PCManFM";

std::string setLxqt(const WallpaperRequest& request) {
  // Calling the name when nothing owns it would have the bus start a file manager that
  // draws no desktop.
  if (!sessionBusHasOwner(kFileManager)) {
    return std::string("pcmanfm-qt (") + kFileManager + ") is not on the session bus";
  }
  return sessionBusCall(kFileManager, "/Application", "org.pcmanfm.Application", "setWallpaper",
                        "(" + gvariantString(request.copyPath) + ", " + gvariantString(pcmanfmWallpaperMode(request.style)) +
                            ")");
}

}  // namespace

const DesktopSetter& lxqtSetter() {
  static const DesktopSetter setter{"LXQt", {"LXQt"}, {"pcmanfm-qt"}, {}, {kFileManager}, true, setLxqt};
  return setter;
}

}  // namespace x11
