#include "platform/x11/x11_report.h"

#include <cstdio>

namespace x11 {
namespace {

// The name a line on standard error begins with, so that it is known to be this program's.
constexpr const char* kMessagePrefix = "Calendar Tevorin";

}  // namespace

void reportError(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kMessagePrefix, printable(message).c_str());
  std::fflush(stderr);
}

}  // namespace x11

