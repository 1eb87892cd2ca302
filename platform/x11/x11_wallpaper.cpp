// Installing the wallpaper: the desktop's own copy of the picture, the choice of the
// setter, and the fallback to the root window.
#include "platform/x11/x11_wallpaper.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/x11/x11_files.h"
#include "platform/x11/x11_gio.h"
#include "platform/x11/x11_sway_ipc.h"
#include "platform/x11/x11_xdg_dirs.h"
#include "platform/x11/x11_wallpaper_choice.h"
#include "app/main_form.h"
#include "platform/x11/x11_display.h"

namespace x11 {
namespace {

constexpr const char* kCopyPrefix = "wallpaper-";
constexpr const char* kCopySuffix = ".bmp";

void report(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kMainForm.caption, message.c_str());
  std::fflush(stderr);
}

// The number that ends a copy's name ("wallpaper-20110501-000000-7.bmp" is copy 7), or
// 0 when the name is not a copy's.
unsigned long copyNumber(const std::string& name) {
  const std::size_t prefix = std::strlen(kCopyPrefix), suffix = std::strlen(kCopySuffix);
  if (name.size() <= prefix + suffix || name.compare(0, prefix, kCopyPrefix) != 0 ||
      name.compare(name.size() - suffix, suffix, kCopySuffix) != 0) {
    return 0;
  }
  const std::string stem = name.substr(0, name.size() - suffix);
  const std::size_t dash = stem.find_last_of('-');
  const std::string digits = stem.substr(dash + 1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::strtoul(digits.c_str(), nullptr, 10);
}

std::vector<std::string> copiesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    if (copyNumber(entry->d_name) != 0) names.push_back(entry->d_name);
  }
  ::closedir(dir);
  return names;
}

// A name no copy in the folder has had since it was last emptied, and, with the time in
// it, none that a desktop may have cached from before that: desktops that cache the
// picture by its path show a new name at once.
std::string newCopyName(const std::string& folder) {
  unsigned long last = 0;
  for (const std::string& name : copiesIn(folder)) last = std::max(last, copyNumber(name));
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32] = "";
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  return std::string(kCopyPrefix) + stamp + "-" + std::to_string(last + 1) + kCopySuffix;
}

// Copies the file whole, a piece at a time. "" or what failed.
std::string copyFile(const std::string& from, const std::string& to) {
  const FileDescriptor fd(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return "Cannot read " + from + ": " + std::strerror(errno);
  std::vector<char> piece(1 << 16);
  std::string readError;
  std::string error = replaceFileWhole(to, [&]() -> std::string_view {
    const ssize_t n = ::read(fd.get(), piece.data(), piece.size());
    if (n < 0) readError = "Cannot read " + from + ": " + std::strerror(errno);
    return {piece.data(), n > 0 ? static_cast<std::size_t>(n) : 0};
  });
  if (!readError.empty()) {
    ::unlink(to.c_str());
    return readError;
  }
  return error;
}

// "" when the file is a bitmap the root-window setter can show, else why not: its headers
// are read and its rows checked to be there, none decoded.
std::string bitmapProblem(const std::string& path) {
  std::unique_ptr<BmpFileRows> rows;
  return BmpFileRows::open(path, rows);
}

// The desktop's setter with a copy of its own: the copy is made and checked, so the
// desktop is given a whole bitmap.
std::string setOnDesktop(const DesktopSetter& desktop, const std::string& path, WallpaperStyle style,
                         const Installation& installation, bool& readable) {
  const std::string& folder = installation.copyFolder;
  if (std::string error = makeFolders(folder); !error.empty()) return error;
  const std::string name = newCopyName(folder);
  const std::string copy = folder + "/" + name;
  if (std::string error = copyFile(path, copy); !error.empty()) return error;
  if (std::string problem = bitmapProblem(copy); !problem.empty()) {
    ::unlink(copy.c_str());
    return problem;
  }
  readable = true;
  const std::string error = desktop.set({copy, copy, style, installation.monitors});
  if (!error.empty()) {
    ::unlink(copy.c_str());  // the desktop did not take it; it keeps showing an older copy
    return error;
  }
  for (const std::string& older : copiesIn(folder)) {
    if (older != name) ::unlink((folder + "/" + older).c_str());
  }
  return "";
}

}  // namespace

bool installBitmap(const std::string& path, WallpaperStyle style, const Installation& installation) {
  if (installation.desktop != nullptr) {
    bool readable = false;
    const std::string error = setOnDesktop(*installation.desktop, path, style, installation, readable);
    if (error.empty()) return true;
    std::string message = "cannot set the wallpaper on " + installation.desktop->name + ": " + error;
    if (installation.fallback != nullptr) {
      // The copy may have failed before it was checked: then the file is checked here.
      std::string fallbackError = readable ? "" : bitmapProblem(path);
      if (fallbackError.empty()) fallbackError = installation.fallback->set({"", path, style, installation.monitors});
      message += fallbackError.empty() ? "; set on " + installation.fallback->name + " instead"
                                       : "; nor on " + installation.fallback->name + ": " + fallbackError;
    }
    report(message);
    return false;
  }
  if (installation.fallback == nullptr) {
    report("cannot set the wallpaper: no desktop that this program can set it on was found");
    return false;
  }
  if (const std::string problem = bitmapProblem(path); !problem.empty()) {
    report("cannot set the wallpaper: " + problem);
    return false;
  }
  const std::string error = installation.fallback->set({"", path, style, installation.monitors});
  if (!error.empty()) report("cannot set the wallpaper on " + installation.fallback->name + ": " + error);
  return error.empty();
}

bool installWallpaperFile(const std::string& path, RegistryStore& store, bool record) {
  const WallpaperStyle style = wallpaperStyle(store.readString(kDesktopKeyPath, "TileWallpaper"),
                                              store.readString(kDesktopKeyPath, "WallpaperStyle"));
  // Under Wayland the X root window is Xwayland's, which nobody sees. A compositor tells
  // its clients its socket, whatever the session's type says.
  const char* sessionType = std::getenv("XDG_SESSION_TYPE");
  const bool wayland = (sessionType != nullptr && std::strcmp(sessionType, "wayland") == 0) ||
                       std::getenv("WAYLAND_DISPLAY") != nullptr;
  Installation installation;
  {
    const DisplayConnection display = openDisplay();
    if (!display) {
      report("cannot set the wallpaper: cannot open display " + displayName());
      return false;
    }
    installation.monitors = readMonitors(display.get());
    const char* currentDesktop = std::getenv("XDG_CURRENT_DESKTOP");
    std::string desktopNames = currentDesktop != nullptr ? currentDesktop : "";
    // sway names itself surely only in its socket's variable; a desktop the session names
    // still comes first.
    if (underSway()) desktopNames += ":sway";
    installation.desktop = chooseSetter(desktopSetters(), desktopNames,
                                        readDesktopSigns(display.get(), desktopSetters()), sessionBusHasOwner);
  }
  // A Wayland compositor that is no desktop we know may still draw a swaybg.
  if (wayland && installation.desktop == nullptr) installation.desktop = &wlrootsSetter();
  installation.fallback = wayland ? nullptr : &rootSetter();
  installation.copyFolder = dataHome() + "/calendar-tevorin";
  if (!installBitmap(path, style, installation)) return false;
  if (record) return store.writeString(kDesktopKeyPath, "Wallpaper", path) == platform::ERROR_SUCCESS;
  return true;
}

}  // namespace x11
