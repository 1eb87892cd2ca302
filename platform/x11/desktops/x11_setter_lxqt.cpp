// LXQt: pcmanfm-qt draws the desktop and takes a new wallpaper over the session bus. It
// reads the picture when it is given one, so each installation hands it over again.

#include <sstream>

#include "platform/x11/files/x11_files.h"
#include "platform/x11/ipc/x11_gio.h"
#include "platform/x11/desktops/x11_pcmanfm_mode.h"
#include "platform/x11/desktops/x11_wallpaper_setter.h"
#include "platform/x11/files/x11_xdg_dirs.h"
#include "platform/x11/x11_report.h"

namespace x11 {
namespace {

constexpr const char* kFileManager = "org.pcmanfm.PCManFM";

// The settings profile the running pcmanfm-qt was started with (LXQt's session starts it
// with --profile=lxqt), read from its command line; "" when it cannot be found out.
std::string runningProfile() {
  Variant reply;
  if (!sessionBusCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "GetConnectionUnixProcessID", "(" + gvariantString(kFileManager) + ",)", &reply, "(u)")) {
    return "";
  }
  const long long pid = variantInteger(replyItem(reply, 0)).value_or(0);
  std::string commandLine;
  if (!readWholeFile("/proc/" + std::to_string(pid) + "/cmdline", 64 << 10, commandLine)) return "";
  std::istringstream words(commandLine);
  std::string profile = "default";
  for (std::string word; std::getline(words, word, '\0');) {
    if (word.rfind("--profile=", 0) == 0) profile = word.substr(10);
    if (word == "--profile" || word == "-p") std::getline(words, profile, '\0');
  }
  return profile;
}

// pcmanfm-qt shows the picture it is handed in the mode it is handed, but records the mode
// of its settings, which is "none" until its own dialog chose one: restarted (at the next
// login) it would show no picture. Its settings are written by the time it answers the
// call, so the mode goes in after it.
Result recordMode(const char* mode) {
  const std::string profile = runningProfile();
  if (profile.empty()) return Result::failed("cannot find pcmanfm-qt's settings profile");
  const std::string path = configHome() + "/pcmanfm-qt/" + profile + "/settings.conf";
  std::string content;
  if (const Result read = readWholeFile(path, 1 << 20, content); !read) {
    return Result::failed(path + ": " + read.error());
  }
  std::istringstream lines(content);
  std::string out, section;
  bool written = false;
  const std::string entry = std::string("WallpaperMode=") + mode;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line[0] == '[') {
      if (section == "[Desktop]" && !written) out += entry + "\n", written = true;
      section = line;
    } else if (section == "[Desktop]" && line.rfind("WallpaperMode=", 0) == 0) {
      if (line == entry) return {};
      line = entry;
      written = true;
    }
    out += line + "\n";
  }
  if (!written) out += (section == "[Desktop]" ? "" : "[Desktop]\n") + entry + "\n";
  return replaceFileWhole(followLinks(path), out);
}

// Calling the name when nothing owns it would have the bus start a file manager that
// draws no desktop; the root window shows instead, until pcmanfm-qt comes.
Result pcmanfmQtUp(const WallpaperRequest&) {
  if (!sessionBusHasOwner(kFileManager)) {
    return Result::failed(std::string("pcmanfm-qt (") + kFileManager + ") is not on the session bus");
  }
  return {};
}

Result setLxqt(const WallpaperRequest& request) {
  if (Result set = sessionBusCall(kFileManager, "/Application", "org.pcmanfm.Application", "setWallpaper",
                                  "(" + gvariantString(request.copyPath) + ", " +
                                      gvariantString(pcmanfmWallpaperMode(request.style)) + ")");
      !set) {
    return set;
  }
  // The desktop shows the picture now; a mode that is not recorded only matters later.
  if (const Result recorded = recordMode(pcmanfmWallpaperMode(request.style)); !recorded) {
    reportError("LXQt's picture mode is not recorded: " + recorded.error());
  }
  return {};
}

}  // namespace

const DesktopSetter& lxqtSetter() {
  static const DesktopSetter setter{.name = "LXQt",
                                    .currentDesktopNames = {"LXQt"},
                                    .desktopWindowClasses = {"pcmanfm-qt"},
                                    .busNames = {kFileManager},
                                    .drawsOwnBackground = true,
                                    .set = setLxqt,
                                    .takesAnyPath = false,
                                    .ready = pcmanfmQtUp};
  return setter;
}

}  // namespace x11
