// Reading the desktop's signs from the X screen: its desktop windows and the properties
// it sets on the root window.
#include "platform/x11/desktops/x11_desktop_signs.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

#include "platform/x11/desktops/x11_wallpaper_choice.h"
#include "platform/x11/display/x11_display.h"
#include "platform/x11/display/x11_owners.h"
#include "platform/x11/display/x11_properties.h"

namespace x11 {
namespace {

// The 32-bit items of a window's property, or none.
std::vector<unsigned long> longProperty(Display* display, Window window, Atom property, Atom* type = nullptr) {
  const LongProperty found = readLongProperty(display, window, property, AnyPropertyType, 64);
  if (type != nullptr) *type = found.type;
  if (found.format == 32) return found.items;
  if (found.type != None) return {0};  // set, but not a list of ids
  return {};
}

bool isDesktopWindow(Display* display, Window window, Atom windowType, Atom desktopType) {
  for (const unsigned long type : longProperty(display, window, windowType)) {
    if (type == desktopType) return true;
  }
  return false;
}

bool viewable(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

std::vector<Window> children(Display* display, Window window) {
  Window root = 0, parent = 0, *raw = nullptr;
  unsigned count = 0;
  std::vector<Window> result;
  if (!XQueryTree(display, window, &root, &parent, &raw, &count)) return result;
  const XMemory<Window> list(raw);
  if (list) result.assign(list.get(), list.get() + count);
  return result;
}

void addDesktopWindow(Display* display, Window window, DesktopSigns& signs) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) {
    signs.desktopWindows.push_back({"", ""});
    return;
  }
  const XMemory<char> instance(hint.res_name), windowClass(hint.res_class);
  signs.desktopWindows.push_back({instance ? instance.get() : "", windowClass ? windowClass.get() : ""});
}

}  // namespace

DesktopSigns readDesktopSigns(_XDisplay* display, const std::vector<const DesktopSetter*>& setters) {
  DesktopSigns signs;
  // Windows can go while they are looked at; such errors only mean there is nothing to see.
  ErrorTrap trap(display);
  const Window root = DefaultRootWindow(display);
  const Atom windowType = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  const Atom desktopType = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
  // A desktop window is a child of the root, or of the frame a window manager put
  // around it.
  for (const Window top : children(display, root)) {
    if (!viewable(display, top)) continue;
    if (isDesktopWindow(display, top, windowType, desktopType)) {
      addDesktopWindow(display, top, signs);
      continue;
    }
    for (const Window inner : children(display, top)) {
      if (isDesktopWindow(display, inner, windowType, desktopType) && viewable(display, inner)) {
        addDesktopWindow(display, inner, signs);
      }
    }
  }

  for (const DesktopSetter* setter : setters) {
    for (const std::string& name : setter->rootProperties) {
      const Atom property = XInternAtom(display, name.c_str(), True);
      if (property == 0) continue;  // never interned: never set
      Atom type = 0;
      const std::vector<unsigned long> items = longProperty(display, root, property, &type);
      if (items.empty()) continue;
      // A property naming a window counts only while that window is there.
      XWindowAttributes attributes{};
      if (type == XA_WINDOW && (items[0] == 0 || !XGetWindowAttributes(display, items[0], &attributes))) {
        continue;
      }
      signs.rootProperties.push_back(name);
    }
  }
  return signs;
}

}  // namespace x11
