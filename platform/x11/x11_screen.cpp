/*
 * Asks the X server for the primary monitor's size through RandR, and falls back to the size of
 * the whole screen. randrSize tries the primary output first, then the connected ones in the
 * server's order; crtcSize measures each and writes the size only when it succeeds. Nothing is
 * kept between calls.
 */
#include "platform/x11/x11_screen.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace x11 {
namespace {

bool crtcSize(Display* display, XRRScreenResources* resources, RRCrtc crtc, ScreenSize& size) {
  // An output that shows nothing has CRTC 0, even with a monitor plugged in.
  if (crtc == 0) return false;
  XRRCrtcInfo* info = XRRGetCrtcInfo(display, resources, crtc);
  if (info == nullptr) return false;
  const bool lit = info->mode != 0 && info->width > 0 && info->height > 0;
  if (lit) size = {static_cast<int>(info->width), static_cast<int>(info->height)};
  XRRFreeCrtcInfo(info);
  return lit;
}

bool randrSize(Display* display, Window root, ScreenSize& size) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  // XRRGetScreenResourcesCurrent and XRRGetOutputPrimary need RandR 1.3, so a server with 1.2 is
  // treated as having none.
  if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
      !XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 3)) {
    return false;
  }
  // Takes what the server already knows; XRRGetScreenResources may have it probe the outputs
  // again, which can be slow.
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
  if (resources == nullptr) return false;
  bool found = false;
  if (const RROutput primary = XRRGetOutputPrimary(display, root); primary != 0) {
    if (XRROutputInfo* out = XRRGetOutputInfo(display, resources, primary)) {
      found = crtcSize(display, resources, out->crtc, size);
      XRRFreeOutputInfo(out);
    }
  }
  // Runs when no output is primary, or when the primary one is dark.
  for (int i = 0; !found && i < resources->noutput; ++i) {
    if (XRROutputInfo* out = XRRGetOutputInfo(display, resources, resources->outputs[i])) {
      if (out->connection == RR_Connected) found = crtcSize(display, resources, out->crtc, size);
      XRRFreeOutputInfo(out);
    }
  }
  XRRFreeScreenResources(resources);
  return found;
}

}  // namespace

ScreenSize primaryMonitorSize(_XDisplay* display) {
  const Window root = DefaultRootWindow(display);
  ScreenSize size;
  if (randrSize(display, root, size)) return size;
  // Xlib's cached screen size is not updated on a resize; the root's geometry is.
  Window rootReturn = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (XGetGeometry(display, root, &rootReturn, &x, &y, &width, &height, &border, &depth)) {
    return {static_cast<int>(width), static_cast<int>(height)};
  }
  return {DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
}

}  // namespace x11
