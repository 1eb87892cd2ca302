// XFCE: xfdesktop draws the backdrop that its settings daemon (xfconf, channel
// xfce4-desktop) names, one backdrop for each monitor and workspace, and redraws the
// backdrops it shows as soon as one of their settings changes.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/x11/desktops/x11_desktop_shown.h"
#include "platform/x11/ipc/x11_gio.h"
#include "platform/x11/display/x11_monitors.h"
#include "platform/x11/desktops/x11_wallpaper_setter.h"
#include "platform/x11/display/x11_properties.h"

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

// What the root window says of the screen: the number of the X screen, the workspaces
// the window manager keeps (_NET_NUMBER_OF_DESKTOPS, at least one) and the one it shows
// (_NET_CURRENT_DESKTOP).
struct Screen {
  int number = 0;
  long workspaces = 1;
  long currentWorkspace = 0;
};

// A CARDINAL of the root window, or `otherwise` when it is not set.
long rootCardinal(Display* display, Window root, const char* name, long otherwise) {
  const LongProperty found = readLongProperty(display, root, XInternAtom(display, name, False), XA_CARDINAL, 1);
  if (found.type != XA_CARDINAL || found.items.size() != 1) return otherwise;
  return static_cast<long>(found.items[0]);
}

Screen readScreen(Display* display) {
  Screen result;
  result.number = DefaultScreen(display);
  const Window root = RootWindow(display, result.number);
  // Bounded, so that a window manager's stray value cannot make endless calls.
  result.workspaces = std::clamp(rootCardinal(display, root, "_NET_NUMBER_OF_DESKTOPS", 1), 1L, kMostWorkspaces);
  result.currentWorkspace = rootCardinal(display, root, "_NET_CURRENT_DESKTOP", 0);
  return result;
}

// xfdesktop's redraws, as the root window shows them: when it has drawn a backdrop it
// replaces the root's background (_XROOTPMAP_ID), and once it has drawn the first
// monitor's it names that picture there (XFDESKTOP_IMAGE_FILE_0, which it removes when it
// ends). A change of the shown backdrop that reaches xfdesktop while it is still loading
// a picture cancels that load, which xfdesktop does not always survive; so the shown
// backdrop is changed only once it has drawn, and each change is waited for.
// The connection is the host's: only the root's background changes are taken off it, the
// host's events stay queued for it, and the root's events are selected as they were once
// the redraws have been waited for.
class Redraws {
 public:
  explicit Redraws(Display* display)
      : display_(display),
        root_(DefaultRootWindow(display)),
        background_(XInternAtom(display, "_XROOTPMAP_ID", False)),
        firstPicture_(XInternAtom(display, "XFDESKTOP_IMAGE_FILE_0", False)) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, root_, &attributes);
    rootMask_ = attributes.your_event_mask;
    XSelectInput(display_, root_, rootMask_ | PropertyChangeMask);
  }
  ~Redraws() {
    XSelectInput(display_, root_, rootMask_);
    XFlush(display_);
  }
  Redraws(const Redraws&) = delete;
  Redraws& operator=(const Redraws&) = delete;

  bool drawnOnce() { return readLongProperty(display_, root_, firstPicture_, AnyPropertyType, 0).type != None; }

  // Forgets the redraws so far, so that the next wait sees only those after a change.
  void forget() {
    XSync(display_, False);
    XEvent event;
    while (takeRedraw(event)) {
    }
  }

  // Waits for the next redraw, until the deadline at most. A redraw that does not come
  // is no failure: the settings are written, and xfdesktop draws them in its own time.
  void wait(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
      XEvent event;
      if (takeRedraw(event)) return;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return;
      pollfd connection{ConnectionNumber(display_), POLLIN, 0};
      if (poll(&connection, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return;
    }
  }

 private:
  // Takes the first change of the root's background off the connection, reading what has
  // arrived without waiting; every other event stays where it is.
  bool takeRedraw(XEvent& event) {
    return XCheckIfEvent(display_, &event, &Redraws::isRedraw, reinterpret_cast<XPointer>(this)) == True;
  }
  static Bool isRedraw(Display*, XEvent* event, XPointer self) {
    const Redraws& redraws = *reinterpret_cast<const Redraws*>(self);
    return event->type == PropertyNotify && event->xproperty.window == redraws.root_ &&
                   event->xproperty.atom == redraws.background_
               ? True
               : False;
  }

  Display* display_;
  Window root_;
  Atom background_, firstPicture_;
  long rootMask_ = 0;  // what the connection had selected on the root before
};

// How long one installation waits for xfdesktop at most: its start-up load of the
// pictures it shows, and its redraws after the shown backdrops' changes, all together.
constexpr std::chrono::seconds kLongestWait{15};

Result xfconfCall(const std::string& method, const std::string& arguments, Variant* reply = nullptr,
                  const char* replyType = nullptr) {
  return sessionBusCall("org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", method,
                        "('xfce4-desktop', " + arguments + ")", reply, replyType);
}

// xfconf's answer for a property that has no value.
constexpr const char* kNotSet = "org.xfce.Xfconf.Error.PropertyNotFound";

// The property's value into `value`, empty when it is not set.
Result property(const std::string& name, Variant& value) {
  value.reset();
  Variant reply;
  if (Result got = xfconfCall("GetProperty", gvariantString(name), &reply, "(v)"); !got) {
    if (got.dbusError() == kNotSet) return {};
    return got;
  }
  value = replyItem(reply, 0);
  return {};
}

// The workspace whose backdrops xfdesktop shows into `shown`: the one of its
// single-workspace-number on every workspace while its single-workspace-mode is on (as it
// is when not set), else the window manager's current one.
Result shownWorkspace(const Screen& screen, long& shown) {
  Variant mode, number;
  if (Result got = property("/backdrop/single-workspace-mode", mode); !got) return got;
  if (variantBoolean(mode) == false) {
    shown = screen.currentWorkspace;
    return {};
  }
  if (Result got = property("/backdrop/single-workspace-number", number); !got) return got;
  shown = static_cast<long>(variantInteger(number).value_or(0));
  return {};
}

struct Setting {
  std::string property;
  std::string valueText;
};

// Without xfdesktop the settings would be kept but nobody would draw them; the root
// window shows instead, until xfdesktop comes.
Result xfdesktopUp(const WallpaperRequest& request) { return desktopShown(xfceSetter(), request.signs); }

Result setXfce(const WallpaperRequest& request) {
  if (request.display == nullptr) return Result::failed("no display connection was handed to the XFCE setter");
  const Screen screen = readScreen(request.display);
  long shown = 0;
  if (Result got = shownWorkspace(screen, shown); !got) return got;
  const std::string style = std::to_string(imageStyle(request.style));

  // A setting that already holds its value is left alone: writing it would not redraw
  // anything, and there would be no redraw to wait for.
  const auto differs = [](const Setting& setting, bool& result) -> Result {
    Variant value;
    Result got = property(setting.property, value);
    // The value as the typed value xfconf would answer with.
    result = !variantsEqual(value, parseVariant(setting.valueText));
    return got;
  };
  const auto set = [](const Setting& setting) {
    return xfconfCall("SetProperty", gvariantString(setting.property) + ", <" + setting.valueText + ">");
  };
  // The backdrops xfdesktop shows are set last, in groups that each redraw a monitor once:
  // its picture, then its style. So when the style changes too, both of the loads it
  // costs are of the program's copy, never of the picture it replaces.
  std::vector<std::vector<Setting>> shownGroups;
  for (std::size_t i = 0; i < request.monitors.size(); ++i) {
    const Monitor& monitor = request.monitors[i];
    // Each monitor's own card, where it has one.
    const std::string image = gvariantString(monitorPicture(request, i));
    // xfdesktop names a monitor after its output; a monitor made with xrandr
    // --setmonitor has a name of its own besides, under which it is set too but never
    // shown. Without RandR 1.5 the monitor's own name is its output's.
    std::vector<std::string> names = monitor.outputs.value_or(std::vector<std::string>{monitor.name});
    const std::size_t shownNames = names.size();
    if (std::find(names.begin(), names.end(), monitor.name) == names.end()) names.push_back(monitor.name);
    std::vector<Setting> pictures, styles;
    for (std::size_t n = 0; n < names.size(); ++n) {
      for (long workspace = 0; workspace < screen.workspaces; ++workspace) {
        const std::string backdrop = "/backdrop/screen" + std::to_string(screen.number) + "/monitor" + names[n] +
                                     "/workspace" + std::to_string(workspace) + "/";
        const Setting settings[] = {{backdrop + "last-image", image}, {backdrop + "image-style", style}};
        if (workspace == shown && n < shownNames) {
          pictures.push_back(settings[0]);
          styles.push_back(settings[1]);
          continue;
        }
        // Not shown: xfdesktop keeps it without drawing it.
        for (const Setting& setting : settings) {
          bool changes = false;
          if (Result got = differs(setting, changes); !got) return got;
          if (!changes) continue;
          if (Result done = set(setting); !done) return done;
        }
      }
    }
    shownGroups.push_back(std::move(pictures));
    shownGroups.push_back(std::move(styles));
  }

  Redraws redraws(request.display);
  const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
  bool startedUp = false;
  for (const std::vector<Setting>& group : shownGroups) {
    bool changed = false;
    for (const Setting& setting : group) {
      bool changes = false;
      if (Result got = differs(setting, changes); !got) return got;
      if (!changes) continue;
      if (!changed) {
        // xfdesktop's start-up load ends with its first drawing.
        if (!startedUp && !redraws.drawnOnce()) redraws.wait(deadline);
        startedUp = true;
        redraws.forget();
      }
      if (Result done = set(setting); !done) return done;
      changed = true;
    }
    if (changed) redraws.wait(deadline);
  }
  return {};
}

}  // namespace

const DesktopSetter& xfceSetter() {
  static const DesktopSetter setter{.name = "XFCE",
                                    .currentDesktopNames = {"XFCE"},
                                    .desktopWindowClasses = {"xfdesktop"},
                                    .rootProperties = {"XFCE_DESKTOP_WINDOW"},
                                    .busNames = {"org.xfce.Xfconf"},
                                    .drawsOwnBackground = true,
                                    .set = setXfce,
                                    .takesAnyPath = false,
                                    .ready = xfdesktopUp};
  return setter;
}

}  // namespace x11
