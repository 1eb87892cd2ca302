// XFCE: xfdesktop draws the backdrop that its settings daemon (xfconf, channel
// xfce4-desktop) names, one backdrop for each monitor and workspace, and redraws as soon
// as a setting changes.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/x11/x11_desktop_shown.h"
#include "platform/x11/x11_gio.h"
#include "platform/x11/x11_wallpaper_setter.h"
#include "platform/x11/x11_display.h"

namespace x11 {
namespace {

constexpr long kMostWorkspaces = 256;

// xfdesktop's image-style values.
int imageStyle(WallpaperStyle style) {
  switch (style) {
    case WallpaperStyle::Stretch: return 3;
    case WallpaperStyle::Tile: return 2;
    case WallpaperStyle::Center: return 1;
  }
  return 3;
}

// The workspaces the window manager keeps (_NET_NUMBER_OF_DESKTOPS), at least one, the
// number of the X screen, and the names of the outputs that show each monitor.
struct Screen {
  int number = 0;
  long workspaces = 1;
  std::map<std::string, std::vector<std::string>> outputs;
};

struct FreeMonitors {
  void operator()(XRRMonitorInfo* monitors) const { XRRFreeMonitors(monitors); }
};
struct FreeResources {
  void operator()(XRRScreenResources* resources) const { XRRFreeScreenResources(resources); }
};
struct FreeOutputInfo {
  void operator()(XRROutputInfo* info) const { XRRFreeOutputInfo(info); }
};
struct FreeX {
  void operator()(char* p) const { XFree(p); }
};

std::map<std::string, std::vector<std::string>> monitorOutputs(Display* display) {
  std::map<std::string, std::vector<std::string>> result;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
      (major == 1 && minor < 5) || major < 1) {
    return result;  // no monitors of RandR 1.5: each is known by its own name only
  }
  const Window root = DefaultRootWindow(display);
  int count = 0;
  const std::unique_ptr<XRRMonitorInfo, FreeMonitors> monitors(XRRGetMonitors(display, root, True, &count));
  const std::unique_ptr<XRRScreenResources, FreeResources> resources(XRRGetScreenResourcesCurrent(display, root));
  for (int i = 0; monitors && resources && i < count; ++i) {
    const XRRMonitorInfo& monitor = monitors.get()[i];
    const std::unique_ptr<char, FreeX> name(XGetAtomName(display, monitor.name));
    if (!name) continue;
    for (int j = 0; j < monitor.noutput; ++j) {
      const std::unique_ptr<XRROutputInfo, FreeOutputInfo> info(
          XRRGetOutputInfo(display, resources.get(), monitor.outputs[j]));
      if (info) result[name.get()].emplace_back(info->name, static_cast<std::size_t>(info->nameLen));
    }
  }
  return result;
}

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
                         XInternAtom(display.get(), "_NET_NUMBER_OF_DESKTOPS", False), 0, 1, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) == Success &&
      type == XA_CARDINAL && format == 32 && count == 1 && data != nullptr) {
    // Bounded, so that a window manager's stray value cannot make endless calls.
    result.workspaces = std::clamp(*reinterpret_cast<long*>(data), 1L, kMostWorkspaces);
  }
  if (data != nullptr) XFree(data);
  result.outputs = monitorOutputs(display.get());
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
  Screen screen = readScreen(error);
  if (!error.empty()) return error;
  const std::string image = gvariantString(request.copyPath);
  const std::string style = std::to_string(imageStyle(request.style));
  for (const Monitor& monitor : request.monitors) {
    // xfdesktop names a monitor after its output; a monitor made with xrandr
    // --setmonitor has a name of its own besides, under which it is set too.
    std::vector<std::string> names = screen.outputs[monitor.name];
    if (std::find(names.begin(), names.end(), monitor.name) == names.end()) names.push_back(monitor.name);
    for (const std::string& name : names) {
      for (long workspace = 0; workspace < screen.workspaces; ++workspace) {
        const std::string backdrop = "/backdrop/screen" + std::to_string(screen.number) + "/monitor" + name +
                                     "/workspace" + std::to_string(workspace) + "/";
        // The style first: xfdesktop redraws on each change, and the picture's change
        // then draws it once in the right style.
        if (error = setProperty(backdrop + "image-style", style); !error.empty()) return error;
        if (error = setProperty(backdrop + "last-image", image); !error.empty()) return error;
      }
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
