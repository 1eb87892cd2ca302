// The layer's one channel for messages to standard error: each is one line under the
// program's name, flushed at once so that it is seen even when the program then hangs.
#pragma once

#include <string>

namespace x11 {

void reportError(const std::string& message);

}  // namespace x11
