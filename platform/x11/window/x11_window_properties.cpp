#include "platform/x11/window/x11_window_properties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <vector>

#include "platform/x11/window/x11_icon.h"
#include "platform/x11/display/x11_owners.h"

namespace x11 {

LongProperty readLongProperty(Display* display, Window window, Atom property, Atom type, long most) {
  LongProperty result;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* raw = nullptr;
  if (XGetWindowProperty(display, window, property, 0, most, False, type, &result.type, &format, &count, &after,
                         &raw) != Success) {
    return LongProperty{};
  }
  const XMemory<unsigned char> data(raw);
  result.format = format;
  // Xlib hands 32-bit items over as longs.
  if (data && format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data.get());
    result.items.assign(values, values + count);
  }
  return result;
}

void setTopLevelProperties(Display* display, Window window, const char* title, int width,
                           int height, const char* instanceName) {
  XStoreName(display, window, title);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title),
                  static_cast<int>(std::strlen(title)));

  const XMemory<XSizeHints> size(XAllocSizeHints());
  size->flags = PMinSize | PMaxSize;
  size->min_width = size->max_width = width;
  size->min_height = size->max_height = height;
  const XMemory<XWMHints> wm(XAllocWMHints());
  wm->flags = InputHint | StateHint;
  wm->input = True;
  wm->initial_state = NormalState;
  const XMemory<XClassHint> cls(XAllocClassHint());
  std::vector<char> name(instanceName, instanceName + std::strlen(instanceName) + 1);
  char className[] = "Calendar-tevorin";
  cls->res_name = name.data();
  cls->res_class = className;
  XSetWMProperties(display, window, nullptr, nullptr, nullptr, 0, size.get(), wm.get(), cls.get());

  const std::vector<unsigned long> icon = programIcon();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(icon.data()),
                  static_cast<int>(icon.size()));
}

}  // namespace x11
