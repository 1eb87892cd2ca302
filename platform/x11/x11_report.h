// The layer's one channel for messages to standard error: each is one line under the
// program's name, flushed at once so that it is seen even when the program then hangs.
// What a message carries from outside (paths, names) is made printable on its way, so
// that nothing in it reaches a terminal as a command or breaks the line.
#pragma once

#include <string>

#include "platform/printable.h"

namespace x11 {

void reportError(const std::string& message);

using platform::printable;

}  // namespace x11
