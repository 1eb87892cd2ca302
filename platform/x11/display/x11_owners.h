// Owners of what Xlib and RandR hand out, each freed when its owner goes. Included only by
// source files, since it brings in Xlib and its macros.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>
#include <type_traits>
#include <utility>

namespace x11 {

// Memory that Xlib allocated for the caller: property data, hints, atom names.
struct XFreeMemory {
  void operator()(void* memory) const { XFree(memory); }
};
template <class T>
using XMemory = std::unique_ptr<T, XFreeMemory>;

struct FreeMonitors {
  void operator()(XRRMonitorInfo* monitors) const { XRRFreeMonitors(monitors); }
};
struct FreeScreenResources {
  void operator()(XRRScreenResources* resources) const { XRRFreeScreenResources(resources); }
};
struct FreeOutputInfo {
  void operator()(XRROutputInfo* info) const { XRRFreeOutputInfo(info); }
};
using OwnedMonitors = std::unique_ptr<XRRMonitorInfo, FreeMonitors>;
using OwnedScreenResources = std::unique_ptr<XRRScreenResources, FreeScreenResources>;
using OwnedOutputInfo = std::unique_ptr<XRROutputInfo, FreeOutputInfo>;

// A graphics context made for one drawing.
class OwnedGC {
 public:
  OwnedGC(Display* display, Drawable drawable) : display_(display), gc_(XCreateGC(display, drawable, 0, nullptr)) {}
  ~OwnedGC() { XFreeGC(display_, gc_); }
  OwnedGC(const OwnedGC&) = delete;
  OwnedGC& operator=(const OwnedGC&) = delete;
  GC get() const { return gc_; }

 private:
  Display* display_;
  GC gc_;
};

// A pixmap freed when its owner goes, unless it has been handed on.
class OwnedPixmap {
 public:
  OwnedPixmap(Display* display, Pixmap pixmap) : display_(display), pixmap_(pixmap) {}
  ~OwnedPixmap() {
    if (pixmap_ != 0) XFreePixmap(display_, pixmap_);
  }
  OwnedPixmap(const OwnedPixmap&) = delete;
  OwnedPixmap& operator=(const OwnedPixmap&) = delete;
  Pixmap get() const { return pixmap_; }
  // Hands the pixmap on (to the caller, or to the server to keep); it is no longer freed here.
  Pixmap release() { return std::exchange(pixmap_, 0); }

 private:
  Display* display_;
  Pixmap pixmap_;
};

}  // namespace x11
