// A file's path as a file:// URI, the form desktops take a picture's location in.
#pragma once

#include <string>

namespace x11 {

// The absolute path as a file:// URI. Every byte but the unreserved characters and "/" is
// percent-encoded, so the URI holds no quote, space or backslash: it is plain data in a
// GVariant text, a script's string literal or a command's argument.
std::string fileUri(const std::string& absolutePath);

}  // namespace x11
