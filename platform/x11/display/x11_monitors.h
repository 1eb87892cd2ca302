// The monitors of the X screen as RandR 1.5 reports them, including those made with
// `xrandr --setmonitor`; the wallpaper is laid over each of them.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace x11 {

struct Monitor {
  std::string name;  // the monitor's atom name, usually its output's ("VNC-0", "HDMI-1")
  int x = 0, y = 0, width = 0, height = 0;
  bool primary = false;
  // The names of the outputs that show it, as RandR 1.5 reports them: none for a monitor
  // that no output shows, several for one made with `xrandr --setmonitor` over them. Not
  // known without RandR 1.5, nor for the whole screen standing in for the monitors, nor
  // when readMonitors was not asked for them; the monitor's own name is then its output's.
  std::optional<std::vector<std::string>> outputs = std::nullopt;
};

// Whether the server has RandR 1.5, whose monitors readMonitors reports.
bool hasRandr15(_XDisplay* display);

// Whether readMonitors asks for the monitors' outputs too: a round trip for the screen's
// resources and one for each output, which only an installation needs.
enum class MonitorOutputs { Skip, Read };

// The active monitors, with their outputs when asked, read afresh from the server; one
// monitor covering the whole screen when the server has no RandR 1.5 or reports none.
std::vector<Monitor> readMonitors(_XDisplay* display, MonitorOutputs outputs = MonitorOutputs::Skip);

// The monitor the screen size is taken from, as on Windows: the primary one, else the
// first. `monitors` must not be empty.
const Monitor& primaryMonitor(const std::vector<Monitor>& monitors);

}  // namespace x11
