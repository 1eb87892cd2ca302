// The layer's one channel for messages to standard error: each is one line under the
// program's name, flushed at once so that it is seen even when the program then hangs.
#pragma once

#include <string>
#include <string_view>

namespace x11 {

void reportError(const std::string& message);

// Text from outside the program (a path, an argument, a locale's name) as a message may
// show it: bytes that are not UTF-8 text, and control characters, as \xNN, so that
// nothing in it reaches a terminal as a command.
std::string printable(std::string_view text);

}  // namespace x11
