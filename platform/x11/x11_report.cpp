#include "platform/x11/x11_report.h"

#include <cstdio>

#include "platform/x11/files/x11_utf8.h"

namespace x11 {
namespace {

// The name a line on standard error begins with, so that it is known to be this program's.
constexpr const char* kMessagePrefix = "Calendar Tevorin";

}  // namespace

void reportError(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kMessagePrefix, message.c_str());
  std::fflush(stderr);
}

}  // namespace x11

namespace x11 {

std::string printable(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8SequenceLength(text, at);
    const auto byte = static_cast<unsigned char>(text[at]);
    if (length == 0 || byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      out += escape;
      ++at;
    } else {
      out.append(text, at, length);
      at += length;
    }
  }
  return out;
}

}  // namespace x11
