// The settings store's parser on any text. What it accepts must save to a text that it
// accepts again and that saves the same: load, save and load again lose and gain nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/x11/x11_registry.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& saved, const std::string& again) {
  std::fprintf(stderr, "%s\n--- saved once:\n", what);
  std::fwrite(saved.data(), 1, saved.size(), stderr);
  std::fprintf(stderr, "\n--- saved after reading that back:\n");
  std::fwrite(again.data(), 1, again.size(), stderr);
  std::fprintf(stderr, "\n");
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  x11::RegistryStore store("");  // only the text is read here, never a file
  if (!store.parse(std::string(reinterpret_cast<const char*>(data), size))) return 0;
  const std::string saved = store.serialize();

  x11::RegistryStore reread("");
  if (!reread.parse(saved)) fail("The saved store does not parse.", saved, "");
  if (const std::string again = reread.serialize(); again != saved) {
    fail("The store changed in a save after reading it back.", saved, again);
  }
  return 0;
}
