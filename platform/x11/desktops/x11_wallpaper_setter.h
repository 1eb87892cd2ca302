// The seam between installing the wallpaper and the desktops: each kind of desktop has a
// setter of its own (one file x11_setter_<desktop>.cpp), and the signs by which a running
// session is recognised as that desktop.
#pragma once

#include <string>
#include <vector>

#include "platform/result.h"
#include "platform/x11/desktops/x11_desktop_signs.h"
#include "platform/x11/picture/x11_wallpaper_style.h"
#include "platform/x11/display/x11_monitors.h"

struct _XDisplay;

namespace x11 {

// What a desktop's setter is handed for one installation.
struct WallpaperRequest {
  std::string copyPath;           // the desktop's own copy of the picture (24-bit BMP), a new name at each installation
  std::string bitmapPath;         // the bitmap to show: the copy, or the file given where there is none; the root-window setter reads it itself
  WallpaperStyle style;           // from the settings store: Center, Tile or Stretch
  std::vector<Monitor> monitors;  // as readMonitors reports them
  // The installation's one connection to the display, the program's own, which the
  // monitors and the signs were read on; setters that watch the screen use it, taking off
  // it only the events they wait for and leaving its selections as they found them.
  // nullptr when there is none.
  _XDisplay* display = nullptr;
  DesktopSigns signs;             // read once for the installation
  // The bitmap each monitor shows, in the monitors' order: the desktop's copy of that
  // monitor's card, or for the root-window setter the card itself. Empty when every
  // monitor shows the one picture.
  std::vector<std::string> monitorPictures = {};
  // The picture is one of the monitors' bounding box, each monitor's card at its place,
  // to be shown spanned across them as it is.
  bool spanned = false;
};

// The picture monitor `index` shows: its own, else the request's one picture (the copy
// for a desktop's setter, the bitmap for the root window's).
const std::string& monitorPicture(const WallpaperRequest& request, std::size_t index, bool root = false);

// Sets the wallpaper on one kind of desktop; a failure names the schema, service, call or command.
using SetWallpaperFn = Result (*)(const WallpaperRequest& request);

// A desktop's setter and the signs by which the running session is recognised as that desktop.
// Each setter's entry names its fields (designated initializers), so that no flag is
// read by its place.
struct DesktopSetter {
  std::string name = {};                               // shown in messages: "XFCE"
  std::vector<std::string> currentDesktopNames = {};   // entries of XDG_CURRENT_DESKTOP (a colon-separated list) that name it, matched without case
  std::vector<std::string> desktopWindowClasses = {};  // WM_CLASS (instance or class) of its _NET_WM_WINDOW_TYPE_DESKTOP window
  std::vector<std::string> rootProperties = {};        // root-window properties it sets (e.g. XFCE_DESKTOP_WINDOW)
  std::vector<std::string> busNames = {};              // session-bus names it owns (e.g. org.xfce.Xfconf)
  bool drawsOwnBackground = false;                     // true when it paints a window over the root (so the root setter leaves the root alone)
  SetWallpaperFn set = nullptr;
  // True when any path reaches the desktop unchanged (as a percent-encoded file:// URI).
  // Else it is handed only plain paths: UTF-8 text without line breaks or other control
  // characters, which its settings (D-Bus strings, text files of lines) can hold.
  bool takesAnyPath = false;
  // Done when the desktop's own program is there to take the picture; else the failure
  // says what is missing, and the desktop is awaited: the root window shows the picture
  // meanwhile, and the desktop gets it as soon as it comes. nullptr: always there.
  SetWallpaperFn ready = nullptr;
  // The desktop shows one picture across all monitors: monitors with cards of their own
  // get one picture of them all, shown spanned.
  bool spansMonitors = false;
};

// The desktops' setters, each in its own file.
const DesktopSetter& gnomeSetter();
const DesktopSetter& cinnamonSetter();
const DesktopSetter& mateSetter();
const DesktopSetter& xfceSetter();
const DesktopSetter& plasmaSetter();
const DesktopSetter& lxqtSetter();
const DesktopSetter& lxdeSetter();
// sway, through its IPC; the other wlroots compositors, through a swaybg of our own,
// which also serves a Wayland session where no desktop is found.
const DesktopSetter& swaySetter();
const DesktopSetter& wlrootsSetter();
// The root window's background: bare window managers, and whenever no desktop is found
// or a desktop's setter fails. Not in desktopSetters().
const DesktopSetter& rootSetter();

}  // namespace x11
