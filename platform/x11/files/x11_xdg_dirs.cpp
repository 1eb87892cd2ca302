#include "platform/x11/files/x11_xdg_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace x11 {
namespace {

// An XDG base folder: the variable's value when it is an absolute path, else the
// default under the home folder.
std::string xdgHome(const char* variable, const char* underHome) {
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  return homeFolder() + underHome;
}

}  // namespace

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "";
}

std::string configHome() { return xdgHome("XDG_CONFIG_HOME", "/.config"); }
std::string dataHome() { return xdgHome("XDG_DATA_HOME", "/.local/share"); }
std::string cacheHome() { return xdgHome("XDG_CACHE_HOME", "/.cache"); }

}  // namespace x11
