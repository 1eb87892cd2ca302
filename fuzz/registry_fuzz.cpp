// The settings store's parser on any text. What it accepts must save to a text that reads
// back to the same keys and values: load, save and load again lose and gain nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/x11/store/x11_registry_text.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& saved) {
  std::fprintf(stderr, "%s\n--- the saved text:\n", what);
  std::fwrite(saved.data(), 1, saved.size(), stderr);
  std::fprintf(stderr, "\n---\n");
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto keys = x11::parseRegistryText({reinterpret_cast<const char*>(data), size});
  if (!keys) return 0;
  const std::string saved = x11::serializeRegistryText(*keys);
  const auto reread = x11::parseRegistryText(saved);
  if (!reread) fail("The saved store does not parse.", saved);
  if (*reread != *keys) fail("The saved store reads back different.", saved);
  return 0;
}
