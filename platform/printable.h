// Text from outside the program (an argument, a path, a locale's name) as a message shows
// it: on a terminal, a control character in it would be a command to the terminal, and an
// argument may be of any length.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace platform {

// The text with its control characters (C0, DEL and C1) and the bytes that are not UTF-8
// text shown as \xNN, and the rest as it is.
inline std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8SequenceLength(text, at);
    const auto byte = static_cast<unsigned char>(text[at]);
    // U+0080..U+009F are C2 80..C2 9F: the C1 controls, CSI among them.
    const bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
    if (length == 0 || byte < 0x20 || byte == 0x7F || c1) {
      const std::size_t escaped = c1 ? 2 : 1;
      for (std::size_t i = 0; i < escaped; ++i) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(text[at + i]));
        out += escape;
      }
      at += escaped;
    } else {
      out.append(text, at, length);
      at += length;
    }
  }
  return out;
}

// The most characters of an argument that a message echoes.
inline constexpr std::size_t kEchoedArgumentLimit = 200;

// An argument as a message echoes it: its first kEchoedArgumentLimit characters (a byte
// that is not UTF-8 text counts as one), made printable, and "..." where it was cut.
inline std::string printableArgument(std::string_view argument) {
  std::size_t at = 0;
  for (std::size_t characters = 0; at < argument.size() && characters < kEchoedArgumentLimit; ++characters) {
    const std::size_t length = utf8SequenceLength(argument, at);
    at += length == 0 ? 1 : length;
  }
  return printable(argument.substr(0, at)) + (at < argument.size() ? "..." : "");
}

}  // namespace platform
