// The watch on the session's desktop program, from the root window's events and the
// session bus's owner changes.
#include "platform/x11/desktops/x11_desktop_watch.h"

#include <X11/Xlib.h>

#include <algorithm>

#include "platform/x11/ipc/x11_gio.h"
#include "platform/x11/desktops/x11_wallpaper_choice.h"
#include "platform/x11/desktops/x11_wallpaper_setter.h"
#include "platform/platform.h"

namespace x11 {
namespace {

// The session-bus names that the desktops' programs own.
std::vector<std::string> desktopBusNames() {
  std::vector<std::string> names;
  for (const DesktopSetter* setter : desktopSetters()) {
    names.insert(names.end(), setter->busNames.begin(), setter->busNames.end());
  }
  return names;
}

}  // namespace

void DesktopSeen::installed(const Installed& outcome) {
  desktop_ = outcome.desktop;
  up_ = outcome.desktop != nullptr && !outcome.awaited;
}

bool DesktopSeen::cameSince(const DesktopSetter* desktop, bool up) {
  const bool came = up && (desktop != desktop_ || !up_);
  desktop_ = desktop;
  up_ = up;
  return came;
}

DesktopWatch::DesktopWatch(_XDisplay* display)
    : display_(display), root_(DefaultRootWindow(display)), bus_(std::make_unique<BusOwnerWatch>(desktopBusNames())) {
  // The root's properties name a desktop's window (XFCE_DESKTOP_WINDOW) or the windows
  // the window manager keeps (_NET_CLIENT_LIST); its children's maps show a desktop
  // window where no window manager keeps one. Added to what the host already selects.
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, root_, &attributes);
  rootMask_ = attributes.your_event_mask;
  XSelectInput(display_, root_, rootMask_ | PropertyChangeMask | SubstructureNotifyMask);
  watchedAtoms_.push_back(XInternAtom(display_, "_NET_CLIENT_LIST", False));
  for (const DesktopSetter* setter : desktopSetters()) {
    for (const std::string& name : setter->rootProperties) {
      watchedAtoms_.push_back(XInternAtom(display_, name.c_str(), False));
    }
  }
}

// The root's children come and go until the end, our own windows among them: their events
// stop here, so that none arrives while the connection is being closed.
DesktopWatch::~DesktopWatch() { XSelectInput(display_, root_, rootMask_); }

void DesktopWatch::installed(const std::string& path, WallpaperStyle style, const Installed& outcome) {
  path_ = path;
  style_ = style;
  seen_.installed(outcome);
  // The bus may have been reached only by this installation, or anew after it went away:
  // its owners are watched from now on.
  (void)bus_->watching();
}

void DesktopWatch::look(const _XEvent& event) {
  switch (event.type) {
    case PropertyNotify:
      if (event.xproperty.window == root_ &&
          std::find(watchedAtoms_.begin(), watchedAtoms_.end(), event.xproperty.atom) != watchedAtoms_.end()) {
        changed_ = true;
      }
      break;
    case MapNotify:
    case UnmapNotify:
    case DestroyNotify:
      if (event.xany.window == root_) changed_ = true;  // a child of the root, as SubstructureNotify reports it
      break;
    default:
      break;
  }
}

const DesktopSetter* DesktopWatch::desktopUp(bool& up) {
  WallpaperRequest request{};
  request.display = display_;
  request.signs = readDesktopSigns(display_, desktopSetters());
  const DesktopSetter* desktop = sessionSetters(request.signs).desktop;
  up = desktop != nullptr && (desktop->ready == nullptr || desktop->ready(request).ok());
  return desktop;
}

TEVORIN_EVERY_TICK bool DesktopWatch::installWhenCome() {
  if (bus_->changed()) changed_ = true;
  if (!changed_) return false;
  changed_ = false;
  bool up = false;
  const DesktopSetter* desktop = desktopUp(up);
  if (!seen_.cameSince(desktop, up) || path_.empty()) return false;
  seen_.installed(installAgain(display_, path_, style_));
  return true;
}

}  // namespace x11
