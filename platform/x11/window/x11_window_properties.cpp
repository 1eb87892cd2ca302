/*
 * Gives a window manager what it reads from a top-level window, each item written through Xlib as
 * a property on the window and replacing what was there. Title, size limits, input hint and class
 * go out together, while the icon has its own call so that it can follow later.
 */
#include "platform/x11/window/x11_window_properties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <vector>

#include "platform/x11/window/x11_icon.h"
#include "platform/x11/display/x11_owners.h"

namespace x11 {

void setTopLevelProperties(Display* display, Window window, const char* title, int width,
                           int height, const char* instanceName) {
  XStoreName(display, window, title);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title),
                  static_cast<int>(std::strlen(title)));

  // The hint structures come from Xlib's own allocators, and only the fields named in flags are
  // read from them.
  const XMemory<XSizeHints> size(XAllocSizeHints());
  size->flags = PMinSize | PMaxSize;
  size->min_width = size->max_width = width;
  size->min_height = size->max_height = height;
  const XMemory<XWMHints> wm(XAllocWMHints());
  wm->flags = InputHint | StateHint;
  wm->input = True;
  wm->initial_state = NormalState;
  const XMemory<XClassHint> cls(XAllocClassHint());
  // XClassHint takes writable char pointers, so the name is copied, its closing zero included.
  std::vector<char> name(instanceName, instanceName + std::strlen(instanceName) + 1);
  char className[] = "Calendar-tevorin";
  cls->res_name = name.data();
  cls->res_class = className;
  // The null names leave the title set above untouched.
  XSetWMProperties(display, window, nullptr, nullptr, nullptr, 0, size.get(), wm.get(), cls.get());
}

void setProgramIcon(Display* display, Window window) {
  const std::vector<unsigned long> icon = programIcon();
  // Format 32 means an array of C longs, even where a long has 64 bits, and the count is in items,
  // not bytes.
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(icon.data()),
                  static_cast<int>(icon.size()));
}

}  // namespace x11
