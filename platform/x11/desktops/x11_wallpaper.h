// The system wallpaper on X11: a bitmap file handed, in the settings store's style, to
// the setter of the desktop the session runs, or laid over the root window where no
// desktop draws its own background.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/result.h"
#include "platform/x11/display/x11_monitors.h"
#include "platform/x11/store/x11_registry.h"
#include "platform/x11/desktops/x11_desktop_signs.h"
#include "platform/x11/picture/x11_wallpaper_style.h"

struct _XDisplay;

namespace x11 {

struct DesktopSetter;

// One installation with its choices made.
struct Installation {
  const DesktopSetter* desktop = nullptr;   // the running desktop's setter; nullptr when none was found
  const DesktopSetter* fallback = nullptr;  // used when there is no desktop or its setter fails; nullptr under Wayland
  std::string copyFolder;                   // where the desktop's copies of the picture are kept
  // Where they go instead for a desktop that takes only plain paths when copyFolder's
  // path is not one (the session's runtime folder); "" when there is no such folder.
  std::string plainCopyFolder;
  std::string copyOwner;                    // the display and screen that the copies are for, as copyOwner() names them
  std::vector<Monitor> monitors;
  // The bitmap each monitor shows, in the monitors' order: the card composed for it, or
  // the installed file for a monitor without one. Empty when every monitor shows the
  // installed file.
  std::vector<std::string> pictures;
  // The installation's one display connection, the host's, on which the monitors and the
  // signs were read; nullptr when there is none. Handed to the setters with the signs.
  // A setter that waits on it for events of its own leaves the host's events queued.
  _XDisplay* display = nullptr;
  DesktopSigns signs;
  // Whether the display and screen that a copy's name carries (another display's) has
  // ended: once the desktop has the new copy, the copies of ended displays go too.
  // nullptr: every other display's copies stay.
  bool (*displayEnded)(const std::string& owner) = nullptr;
};

// Whether the display of a copy's owner ("1.0") has ended: a local display whose socket
// is gone, as a file in the socket folder and as an abstract socket in the table of unix
// sockets. A display on another host ("host_10.0") is never taken for ended.
bool localDisplayEnded(const std::string& owner, const std::string& socketFolder = "/tmp/.X11-unix",
                       const std::string& unixSockets = "/proc/net/unix");

// The display and screen as a copy's name carries them: ":1" on screen 0 is "1.0",
// "host:10.0" is "host_10.0". Only letters, digits, '.' and '_'.
std::string copyOwner(const std::string& displayName, int screen);

// What became of one installation.
struct Installed {
  // The picture is where the session shows it: set by the desktop's setter, or by the
  // fallback where nothing hides the root window (no desktop, or one not up yet, or one
  // that shows the root through).
  bool shown = false;
  // The desktop chosen for the session; nullptr when none was found.
  const DesktopSetter* desktop = nullptr;
  // The desktop's own program is not up yet (its setter is not ready): it gets the
  // picture when it comes. Not a failure while the fallback shows the picture.
  bool awaited = false;
  // What failed, as stderr was told; "" when nothing did.
  std::string error;
};

// Installs a bitmap file: the desktop's setter gets a copy of it (a link where it can be
// one) under a new name in copyFolder, or in plainCopyFolder when the desktop takes only
// plain paths and copyFolder's is not one; the name has the display, the screen and the
// process in it. Once the desktop has it, the older copies of that display and screen
// go; those of other displays stay, their desktops show them. When the setter fails
// (stderr says which desktop and what failed) the new copy goes and the fallback sets
// the picture. A desktop whose program is not up yet is not failed: the
// fallback shows the picture, with nothing on stderr. With no desktop, the fallback sets
// it.
Installed installBitmap(const std::string& path, WallpaperStyle style, const Installation& installation);

// What SystemParametersInfoA(SPI_SETDESKWALLPAPER) does on the host's connection to the
// display: loads the bitmap file, chooses the running desktop's setter, installs the file
// in the store's style on every monitor and, with `record` and only when the picture is
// shown, writes "Wallpaper" = path into the store's desktop key. What failed is in the
// result's error.
Installed installWallpaperFile(_XDisplay* display, const std::string& path, RegistryStore& store, bool record);

// The same installation again, with the style it had, and nothing recorded: for a
// desktop's program that came after it.
Installed installAgain(_XDisplay* display, const std::string& path, WallpaperStyle style);

// The monitors' cards for the next installWallpaperFile alone; installAgain shows the
// cards of the installation it repeats. A monitor is given its card when its rectangle is
// the card's.
void setCardsForNextInstallation(std::vector<platform::MonitorCard> cards);

// The program's own data folder, where the cards of the monitors besides the primary one
// are kept: made if need be, and the user's own. A failure names the folder and why.
Result makeCardFolder(std::string& folder);

}  // namespace x11
