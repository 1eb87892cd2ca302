// The wlroots compositors' background, on its own for the tests: which running swaybg is
// one that this program started, and where the one it started last is recorded.
#pragma once

#include <string>

#include "platform/result.h"

namespace x11 {

// True when process `pid` runs swaybg and shows a picture from `copyFolder` (an "-i"
// argument names a file in it): only such a swaybg is ours to end.
bool isOurSwaybg(long pid, const std::string& copyFolder);

// The file that records the process id of the swaybg this program started last for the
// Wayland display the session runs on, in $XDG_RUNTIME_DIR/calendar-tevorin/, into
// `file`; a failure when there is no runtime folder.
Result swaybgPidFile(std::string& file);

}  // namespace x11
