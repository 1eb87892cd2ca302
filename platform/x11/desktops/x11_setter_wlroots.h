// The wlroots compositors' background: sway's, set again after a reload of its
// configuration; and, on its own for the tests, which running swaybg is one that this
// program started, and where the one it started last is recorded.
#pragma once

#include <string>

#include "platform/result.h"

namespace x11 {

// Sets sway's background again to the picture the sway setter set last: a reload of
// sway's configuration puts the configuration's background back on every output. Done
// at once when it has set none.
Result restoreSwayBackground();

// True when process `pid` runs swaybg and shows a picture from `copyFolder` (an "-i"
// argument names a file in it): only such a swaybg is ours to end.
bool isOurSwaybg(long pid, const std::string& copyFolder);

// The file that records the process id of the swaybg this program started last for the
// Wayland display the session runs on, in $XDG_RUNTIME_DIR/calendar-tevorin/, into
// `file` (its log is beside it); a failure when there is no runtime folder. The display
// goes by its socket, so that each spelling of WAYLAND_DISPLAY and of the runtime
// folder gives the same file.
Result swaybgPidFile(std::string& file);

}  // namespace x11
