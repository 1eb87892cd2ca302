// The monitors of the desktop and their own wallpapers: the monitors as Windows lists
// them, and each monitor's card given through the desktop wallpaper object of Windows 8
// and later, beside the one wallpaper that SystemParametersInfoA installs.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/result.h"

namespace win32 {

// The display monitors, in the order EnumDisplayMonitors gives them, with their
// rectangles on the virtual screen and the primary one marked.
std::vector<platform::Monitor> displayMonitors();

// The monitors as the desktop wallpaper object lists them: a rectangle each, and the
// call that gives one of them a picture of its own.
class MonitorWallpapers {
 public:
  virtual ~MonitorWallpapers() = default;
  virtual unsigned count() = 0;
  // The monitor's rectangle; false when the object does not give it (a monitor not
  // attached to the desktop).
  virtual bool rect(unsigned index, platform::Monitor& monitor) = 0;
  virtual Result setWallpaper(unsigned index, const std::string& path) = 0;
};

// Gives each monitor that has a card other than `installed` (the picture every monitor
// got) its card, the monitors matched by their rectangles. The first failure is
// returned; the monitors before it keep their cards.
Result giveMonitorsTheirCards(MonitorWallpapers& monitors, const std::vector<platform::MonitorCard>& cards,
                              const std::string& installed);

// The same through Windows' own desktop wallpaper object. Where it cannot be created
// (before Windows 8, or a system without it) nothing is done and nothing fails: the
// monitors keep the one picture.
Result giveMonitorsTheirCards(const std::vector<platform::MonitorCard>& cards, const std::string& installed);

// The program's own data folder (Calendar Tevorin in the local application data),
// made if need be.
Result programDataFolder(std::string& folder);

}  // namespace win32
