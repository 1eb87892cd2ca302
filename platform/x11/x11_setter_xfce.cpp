// XFCE: xfdesktop draws the backdrop that its settings daemon (xfconf, channel
// xfce4-desktop) names, one backdrop for each monitor and workspace, and redraws as soon
// as a setting changes.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

#include "platform/x11/x11_desktop_shown.h"
#include "platform/x11/x11_gio.h"
#include "platform/x11/x11_wallpaper_setter.h"
#include "platform/x11/x11_xlib.h"

namespace x11 {
namespace {

// xfdesktop's image-style values.
int imageStyle(WallpaperStyle style) {
  switch (style) {
    case WallpaperStyle::Stretch: return 3;
    case WallpaperStyle::Tile: return 2;
    case WallpaperStyle::Center: return 1;
  }
  return 3;
}

// The workspaces the window manager keeps (_NET_NUMBER_OF_DESKTOPS), at least one, and
// the number of the X screen.
struct Screen {
  int number = 0;
  long workspaces = 1;
};

Screen readScreen(std::string& error) {
  Screen result;
  const DisplayConnection display = openDisplay();
  if (!display) {
    error = "cannot open display " + displayName();
    return result;
  }
  result.number = DefaultScreen(display.get());
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display.get(), RootWindow(display.get(), result.number),
                         atom(display.get(), "_NET_NUMBER_OF_DESKTOPS"), 0, 1, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) == Success &&
      type == XA_CARDINAL && format == 32 && count == 1 && data != nullptr) {
    result.workspaces = std::max(1L, *reinterpret_cast<long*>(data));
  }
  if (data != nullptr) XFree(data);
  return result;
}

std::string setProperty(const std::string& property, const std::string& valueText) {
  return sessionBusCall("org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", "SetProperty",
                        "('xfce4-desktop', " + gvariantString(property) + ", <" + valueText + ">)");
}

std::string setXfce(const WallpaperRequest& request) {
  // Without xfdesktop the settings would be kept but nobody would draw them; the root
  // window shows instead.
  if (std::string missing = desktopShown(xfceSetter()); !missing.empty()) return missing;
  std::string error;
  const Screen screen = readScreen(error);
  if (!error.empty()) return error;
  const std::string image = gvariantString(request.copyPath);
  const std::string style = std::to_string(imageStyle(request.style));
  for (const Monitor& monitor : request.monitors) {
    for (long workspace = 0; workspace < screen.workspaces; ++workspace) {
      const std::string backdrop = "/backdrop/screen" + std::to_string(screen.number) + "/monitor" + monitor.name +
                                   "/workspace" + std::to_string(workspace) + "/";
      // The style first: xfdesktop redraws on each change, and the picture's change then
      // draws it once in the right style.
      if (error = setProperty(backdrop + "image-style", style); !error.empty()) return error;
      if (error = setProperty(backdrop + "last-image", image); !error.empty()) return error;
    }
  }
  return "";
}

}  // namespace

const DesktopSetter& xfceSetter() {
  static const DesktopSetter setter{
      "XFCE", {"XFCE"}, {"xfdesktop"}, {"XFCE_DESKTOP_WINDOW"}, {"org.xfce.Xfconf"}, true, setXfce};
  return setter;
}

}  // namespace x11
