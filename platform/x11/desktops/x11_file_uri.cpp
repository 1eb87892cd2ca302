/*
 * Builds the URI byte by byte, whatever the path's encoding, so a two-byte UTF-8 letter becomes
 * two escapes.
 */
#include "platform/x11/desktops/x11_file_uri.h"

namespace x11 {

std::string fileUri(const std::string& absolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char c : absolutePath) {
    // Plain char may be signed: 0xC3 would then be negative and its shift would index before kHex.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                            byte == '~' || byte == '/';
    if (unreserved) {
      uri += c;
    } else {
      uri += '%';
      // High four bits first: a space, 0x20, becomes %20.
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xF];
    }
  }
  return uri;
}

}  // namespace x11
