// The wlroots compositors. sway draws its background from its output settings: a command
// over its IPC (`output * bg`) sets them, and sway starts and ends its swaybg itself.
// Under the others (Hyprland, labwc, river, wayfire, and any Wayland session where no
// desktop of ours is found) the program starts a swaybg of its own, which draws the
// picture in the layer below every window, and ends the one it started before once the
// new one draws.
#include "platform/x11/desktops/x11_setter_wlroots.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/pidfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/x11/files/x11_files.h"
#include "platform/x11/files/x11_process.h"
#include "platform/x11/files/x11_xdg_dirs.h"
#include "platform/x11/desktops/x11_pcmanfm_mode.h"  // sway and swaybg name the modes as pcmanfm does
#include "platform/x11/ipc/x11_sway_ipc.h"
#include "platform/x11/ipc/x11_wayland_outputs.h"
#include "platform/x11/desktops/x11_wallpaper_setter.h"
#include "platform/x11/x11_report.h"

namespace x11 {
namespace {

// How long a new swaybg may take to read the picture.
constexpr auto kDrawTime = std::chrono::seconds(10);
// swaybg draws the picture as soon as it has read it; one that fails to load it ends at
// once. It counts as drawing once it has read the picture and is still there after this.
constexpr auto kSettleTime = std::chrono::milliseconds(100);

std::string errnoText() { return std::strerror(errno); }

// The path as one spelling of it: links, ".", ".." and doubled or trailing slashes
// resolved; the part of it that does not exist (yet) is only tidied.
std::string canonicalPath(const std::string& path) {
  std::error_code error;
  std::string canonical = std::filesystem::weakly_canonical(path, error).string();
  if (error) canonical = std::filesystem::path(path).lexically_normal().string();
  while (canonical.size() > 1 && canonical.back() == '/') canonical.pop_back();
  return canonical;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The command that set sway's background last; "" before the first.
std::string& lastSwayBackground() {
  static std::string command;
  return command;
}

// `output NAME bg PATH MODE`: "" when the path cannot be carried, as swayQuotedPath says.
std::string swayBackground(const std::string& output, const std::string& path, WallpaperStyle style) {
  const std::string quoted = swayQuotedPath(path);
  if (quoted.empty()) return "";
  return "output " + output + " bg " + quoted + " " + pcmanfmWallpaperMode(style);
}

Result setSway(const WallpaperRequest& request) {
  const auto uncarried = [](const std::string& path) {
    return Result::failed("the path " + path + " holds a control character, which sway's commands cannot carry");
  };
  // Every output first, an output that comes later too; then each monitor that has a
  // card of its own gets it on the output that sway lays out at the monitor's rectangle.
  std::string command = swayBackground("*", request.copyPath, request.style);
  if (command.empty()) return uncarried(request.copyPath);
  if (!request.monitorPictures.empty()) {
    std::vector<SwayOutput> outputs;
    if (Result asked = swayOutputs(outputs); !asked) return asked;
    for (std::size_t i = 0; i < request.monitors.size(); ++i) {
      const Monitor& m = request.monitors[i];
      const std::string& picture = monitorPicture(request, i);
      for (const SwayOutput& o : outputs) {
        if (o.x != m.x || o.y != m.y || o.width != m.width || o.height != m.height || picture == request.copyPath) continue;
        // An output's name as sway writes it holds no space, quote or separator, unless a
        // compositor names it oddly; such an output keeps the picture of every output.
        if (o.name.find_first_of(" \t\"';,\\") != std::string::npos) continue;
        const std::string one = swayBackground(o.name, picture, request.style);
        if (one.empty()) return uncarried(picture);
        command += "; " + one;
      }
    }
  }
  Result set = runSwayCommand(command);
  if (set) lastSwayBackground() = command;
  return set;
}

bool running(pid_t pid) {
  std::string stat;
  if (!readWholeFile("/proc/" + std::to_string(pid) + "/stat", 4096, stat)) return false;
  const std::size_t end = stat.rfind(") ");
  return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z' &&
         stat[end + 2] != 'X';
}

// Where the swaybg started last is recorded: the program's folder in the runtime folder,
// with its PID file and its log. Every file in it is read and made through the folder's
// descriptor, once the folder was found to be the user's own; without such a folder
// there is no record, and swaybg's output goes nowhere.
struct SwaybgRecord {
  FileDescriptor folder;  // not open when the folder cannot be used
  std::string path;       // the folder's path, for messages
  std::string pidName, logName;

  std::string logPath() const { return printable(path + "/" + logName); }
};

// The swaybg this process started last, for when there is no record of it.
long& startedHere() {
  static long pid = 0;
  return pid;
}

// The record's folder, opened as one of the user's own; a folder that is not is named
// on standard error and not used.
Result openSwaybgRecord(SwaybgRecord& record) {
  std::string pidFile;
  if (Result found = swaybgPidFile(pidFile); !found) return found;
  record.path = folderOf(pidFile);
  record.pidName = pidFile.substr(record.path.size() + 1);
  record.logName = record.pidName.substr(0, record.pidName.size() - std::strlen(".pid")) + ".log";
  if (Result opened = openOwnFolderAt(record.path, true, true, record.folder); !opened) {
    // Said once, not at each refresh, until the folder's fault changes.
    static std::string told;
    if (opened.error() != told) {
      told = opened.error();
      reportError(told + "; the swaybg started is not recorded there, and its output goes to /dev/null");
    }
  }
  return {};
}

// The last line of swaybg's log, for a failure's message.
std::string lastLogLine(const SwaybgRecord& record) {
  std::string text;
  if (!record.folder || !readWholeFileIn(record.folder.get(), record.logName, 1 << 20, text)) return "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return printable(text.substr(text.find_last_of('\n') + 1));
}

// Waits until swaybg has read the picture (it closes it, which the watch on the picture's
// folder reports) and is still running a moment later: done when it draws, else the
// failure says what became of it. Its end is seen on its process descriptor, so the
// wait polls nothing.
Result waitUntilDrawing(int watch, pid_t pid, std::vector<std::string> pictureNames, const SwaybgRecord& record) {
  const FileDescriptor process(::pidfd_open(pid, 0));
  if (!process) return Result::failed("cannot watch the swaybg started: pidfd_open: " + errnoText());
  const auto ended = [&](const char* when) {
    std::string what = std::string("swaybg ended ") + when;
    if (record.folder) what += " (its messages are in " + record.logPath() + ")";
    if (const std::string said = lastLogLine(record); !said.empty()) what += ": " + said;
    return Result::failed(what);
  };
  const auto deadline = std::chrono::steady_clock::now() + kDrawTime;
  bool read = false;
  while (!read) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return Result::failed("swaybg did not read the picture within " + std::to_string(kDrawTime.count()) + " s");
    }
    pollfd fds[2] = {{process.get(), POLLIN, 0}, {watch, POLLIN, 0}};
    const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) return Result::failed("cannot wait for swaybg: poll: " + errnoText());
    if (ready <= 0) continue;
    alignas(inotify_event) char events[4096];
    const ssize_t n = fds[1].revents != 0 ? ::read(watch, events, sizeof events) : 0;
    for (ssize_t at = 0; n > 0 && at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if (event->len > 0) std::erase(pictureNames, std::string(event->name));
      read = pictureNames.empty();
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    if (!read && fds[0].revents != 0) return ended("before it drew the picture");
  }
  pollfd one{process.get(), POLLIN, 0};
  while (::poll(&one, 1, static_cast<int>(kSettleTime.count())) < 0 && errno == EINTR) {
  }
  if (one.revents != 0) return ended("after reading the picture");
  return {};
}

// The process id the record holds: the PID file's, else the one this process started
// last; 0 when there is none.
long recordedPid(const SwaybgRecord& record) {
  if (!record.folder) return startedHere();
  std::string text;
  if (!readWholeFileIn(record.folder.get(), record.pidName, 64, text)) return 0;
  char* end = nullptr;
  const long pid = std::strtol(text.c_str(), &end, 10);
  return pid > 0 && end != text.c_str() ? pid : 0;
}

// The options that give each output at a monitor with a card of its own that card, after
// "-o *" gives every output the picture; `read` gets each card that swaybg is to read.
// The outputs' names are the compositor's: Xwayland's monitors have names of their own.
void nameOutputs(const WallpaperRequest& request, std::vector<std::string>& command, std::vector<std::string>& read) {
  if (request.monitorPictures.empty()) return;
  std::vector<WaylandOutput> outputs;
  // Without the outputs' names every output still shows the primary monitor's card.
  if (Result asked = waylandOutputs(waylandSocketPath(), outputs); !asked) {
    reportError(asked.error() + "; every output shows one picture");
    return;
  }
  for (std::size_t i = 0; i < request.monitors.size(); ++i) {
    const Monitor& m = request.monitors[i];
    const std::string& picture = monitorPicture(request, i);
    if (picture == request.copyPath) continue;
    for (const WaylandOutput& o : outputs) {
      if (o.x != m.x || o.y != m.y || o.width != m.width || o.height != m.height) continue;
      command.insert(command.end(), {"-o", o.name, "-i", picture, "-m", pcmanfmWallpaperMode(request.style)});
      if (std::find(read.begin(), read.end(), picture) == read.end()) read.push_back(picture);
    }
  }
}

// Starts a swaybg of our own on the picture and ends the one before.
Result setSwaybg(const WallpaperRequest& request) {
  SwaybgRecord record;
  if (Result opened = openSwaybgRecord(record); !opened) return opened;
  // The log holds what the swaybg started last says: a new file each time, made in the
  // folder under a name of its own. One still running from before writes on to the file
  // it was given, which the new one replaces.
  FileDescriptor log;
  if (record.folder) {
    if (Result made = createFileIn(record.folder.get(), record.logName, record.logPath(), log); !made) {
      return Result::failedErrno(made.errorNumber(), "cannot make swaybg's log: " + made.error());
    }
  }
  const std::string folder = folderOf(request.copyPath);
  const FileDescriptor watch(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
  if (!watch) return Result::failed("cannot watch for swaybg reading the picture: inotify_init1: " + errnoText());
  if (::inotify_add_watch(watch.get(), folder.c_str(), IN_CLOSE_NOWRITE) < 0) {
    return Result::failed("cannot watch " + printable(folder) + " for swaybg reading the picture: " + errnoText());
  }

  const long previous = recordedPid(record);
  const std::string mode = pcmanfmWallpaperMode(request.style);
  std::vector<std::string> command = {"swaybg", "-o", "*", "-i", request.copyPath, "-m", mode};
  std::vector<std::string> read = {request.copyPath};
  nameOutputs(request, command, read);
  pid_t pid = 0;
  if (Result started = startDetached(command, log.get(), pid);
      !started) {
    if (started.errorNumber() != ENOENT) return started;
    return Result::failedErrno(ENOENT, "swaybg is not installed (no swaybg on the PATH): it draws the wallpaper "
                                       "under this compositor");
  }
  log = FileDescriptor();  // swaybg's own now
  std::vector<std::string> pictureNames;
  for (const std::string& picture : read) pictureNames.push_back(picture.substr(picture.find_last_of('/') + 1));
  Result drawn = waitUntilDrawing(watch.get(), pid, pictureNames, record);
  if (drawn && record.folder) {
    drawn = replaceFileIn(record.folder.get(), record.pidName, printable(record.path + "/" + record.pidName),
                          std::to_string(pid) + "\n");
  }
  if (!drawn) {
    // The earlier one goes on showing the older picture.
    if (running(pid)) ::kill(pid, SIGTERM);
    return drawn;
  }
  startedHere() = pid;
  if (previous != pid && isOurSwaybg(previous, folder))
    ::kill(static_cast<pid_t>(previous), SIGTERM);
  return {};
}

}  // namespace

bool isOurSwaybg(long pid, const std::string& copyFolder) {
  const std::string proc = "/proc/" + std::to_string(pid);
  char exe[4096];
  const ssize_t n = ::readlink((proc + "/exe").c_str(), exe, sizeof exe - 1);
  if (n <= 0) return false;
  std::string target(exe, static_cast<std::size_t>(n));
  if (const std::string deleted = " (deleted)";
      target.size() > deleted.size() &&
      target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0) {
    target.resize(target.size() - deleted.size());  // swaybg upgraded while it ran
  }
  if (target.substr(target.find_last_of('/') + 1) != "swaybg") return false;
  std::string commandLine;
  if (!readWholeFile(proc + "/cmdline", 1 << 16, commandLine)) return false;
  // The folder may have been written otherwise by the program that started it
  // ("share/" against "share", a link to it).
  const std::string folder = canonicalPath(copyFolder);
  std::string previous;
  for (std::size_t start = 0; start < commandLine.size();) {
    const std::size_t end = std::min(commandLine.find('\0', start), commandLine.size());
    const std::string argument = commandLine.substr(start, end - start);
    if (previous == "-i" && argument.find('/') != std::string::npos && canonicalPath(folderOf(argument)) == folder)
      return true;
    previous = argument;
    start = end + 1;
  }
  return false;
}

Result swaybgPidFile(std::string& file) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] != '/') {
    return Result::failed("XDG_RUNTIME_DIR is not set, and the swaybg this program starts is recorded there");
  }
  // One user may run several Wayland sessions, each with a swaybg of its own. The display
  // goes by its socket, however WAYLAND_DISPLAY names it (a path, or a name in the
  // runtime folder): a socket in the runtime folder by its name, any other by its path.
  const std::string folder = canonicalPath(runtime);
  const char* variable = std::getenv("WAYLAND_DISPLAY");
  const std::string display = variable != nullptr && variable[0] != '\0' ? variable : "wayland-0";
  const std::string socket = canonicalPath(display[0] == '/' ? display : folder + "/" + display);
  std::string name = socket;
  if (folderOf(socket) == folder) {
    name = socket.substr(folder.size() + 1);
  } else {
    for (char& c : name) {
      if (c == '/') c = '_';
    }
  }
  file = folder + "/" + kProgramFolderName + "/swaybg-" + name + ".pid";
  return {};
}

Result restoreSwayBackground() {
  if (lastSwayBackground().empty()) return {};
  return runSwayCommand(lastSwayBackground());
}

const DesktopSetter& swaySetter() {
  static const DesktopSetter setter{
      .name = "sway", .currentDesktopNames = {"sway"}, .drawsOwnBackground = true, .set = setSway};
  return setter;
}

const DesktopSetter& wlrootsSetter() {
  static const DesktopSetter setter{.name = "swaybg",
                                    .currentDesktopNames = {"Hyprland", "labwc", "river", "wayfire", "wlroots"},
                                    .drawsOwnBackground = true,
                                    .set = setSwaybg};
  return setter;
}

}  // namespace x11
