// The wlroots compositors. sway draws its background from its output settings: a command
// over its IPC (`output * bg`) sets them, and sway starts and ends its swaybg itself.
// Under the others (Hyprland, labwc, river, wayfire, and any Wayland session where no
// desktop of ours is found) the program starts a swaybg of its own, which draws the
// picture in the layer below every window, and ends the one it started before once the
// new one draws.
#include "platform/x11/desktops/x11_setter_wlroots.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/x11/files/x11_files.h"
#include "platform/x11/files/x11_xdg_dirs.h"
#include "platform/x11/desktops/x11_pcmanfm_mode.h"  // sway and swaybg name the modes as pcmanfm does
#include "platform/x11/ipc/x11_sway_ipc.h"
#include "platform/x11/desktops/x11_wallpaper_setter.h"

namespace x11 {
namespace {

// How long a new swaybg may take to read the picture.
constexpr auto kDrawTime = std::chrono::seconds(10);
// swaybg draws the picture as soon as it has read it; one that fails to load it ends at
// once. It counts as drawing once it has read the picture and is still there after this.
constexpr auto kSettleTime = std::chrono::milliseconds(100);

std::string errnoText() { return std::strerror(errno); }

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

Result setSway(const WallpaperRequest& request) {
  const std::string quoted = swayQuotedPath(request.copyPath);
  if (quoted.empty())
    return Result::failed("the path " + request.copyPath +
                          " holds a control character, which sway's commands cannot carry");
  return runSwayCommand(std::string("output * bg ") + quoted + " " + pcmanfmWallpaperMode(request.style));
}

// The file of the program `name` on the PATH, as a shell finds it; "" when there is none.
std::string onPath(const std::string& name) {
  const char* variable = std::getenv("PATH");
  const std::string list = variable != nullptr ? variable : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t colon = std::min(list.find(':', start), list.size());
    const std::string folder = colon > start ? list.substr(start, colon - start) : ".";
    const std::string file = folder + "/" + name;
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::access(file.c_str(), X_OK) == 0)
      return file;
    start = colon + 1;
  }
  return "";
}

// What the processes between fork and exec report through the pipe: the new program's
// process id, or a call that failed with its error number.
struct Report {
  char what;  // 'p' the process id; 's' setsid, 'f' fork, 'e' exec failed
  int value;
};

void reportFromChild(int fd, char what, int value) {
  const Report report{what, value};
  [[maybe_unused]] const ssize_t n = ::write(fd, &report, sizeof report);
}

// Starts the program in a session of its own and as no process's child of ours (a
// process in between starts it and ends), so that it outlives this program and nothing
// here has to wait for it: done with its process id in `pid`, else what failed.
Result startDetached(const std::string& file, const std::vector<std::string>& arguments, pid_t& pid) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return Result::failed("cannot start " + file + ": pipe: " + errnoText());
  FileDescriptor readEnd(pipeFds[0]), writeEnd(pipeFds[1]);

  const pid_t middle = ::fork();
  if (middle < 0) return Result::failed("cannot start " + file + ": fork: " + errnoText());
  if (middle == 0) {
    // Between fork and exec only calls that are safe in a copy of a threaded process.
    if (::setsid() < 0) {
      reportFromChild(writeEnd.get(), 's', errno);
      ::_exit(1);
    }
    const pid_t child = ::fork();
    if (child < 0) {
      reportFromChild(writeEnd.get(), 'f', errno);
      ::_exit(1);
    }
    if (child > 0) {
      reportFromChild(writeEnd.get(), 'p', child);
      ::_exit(0);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    [[maybe_unused]] const int moved = ::chdir("/");  // so that it holds no folder of the user's
    const int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0) ::dup2(null, STDIN_FILENO);
    // Our connections (the X display, the session bus) are no business of its.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execv(file.c_str(), argv.data());
    reportFromChild(writeEnd.get(), 'e', errno);
    ::_exit(127);
  }
  writeEnd = FileDescriptor();
  // The pipe ends when both processes have let go of it: the one in between by ending,
  // the program by its exec.
  std::string error;
  pid = 0;
  Report report{};
  for (;;) {
    const ssize_t n = ::read(readEnd.get(), &report, sizeof report);
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(sizeof report)) break;
    if (report.what == 'p') pid = report.value;
    if (report.what == 's')
      error = "cannot start " + file + ": setsid: " + std::strerror(report.value);
    if (report.what == 'f')
      error = "cannot start " + file + ": fork: " + std::strerror(report.value);
    if (report.what == 'e') error = "cannot run " + file + ": " + std::strerror(report.value);
  }
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  if (error.empty() && pid == 0)
    error = "cannot start " + file + ": the process that starts it ended early";
  return error.empty() ? Result() : Result::failed(error);
}

bool running(pid_t pid) {
  std::string stat;
  if (!readWholeFile("/proc/" + std::to_string(pid) + "/stat", 4096, stat)) return false;
  const std::size_t end = stat.rfind(") ");
  return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z' &&
         stat[end + 2] != 'X';
}

// Waits until swaybg has read the picture (it closes it, which the watch on the picture's
// folder reports) and is still running a moment later: done when it draws, else the
// failure says what became of it.
Result waitUntilDrawing(int watch, pid_t pid, const std::string& pictureName) {
  const auto deadline = std::chrono::steady_clock::now() + kDrawTime;
  bool read = false;
  while (!read) {
    if (!running(pid))
      return Result::failed("swaybg ended before it drew the picture (its messages are on standard error)");
    if (std::chrono::steady_clock::now() >= deadline) {
      return Result::failed("swaybg did not read the picture within " + std::to_string(kDrawTime.count()) + " s");
    }
    pollfd one{watch, POLLIN, 0};
    if (::poll(&one, 1, 20) <= 0) continue;
    alignas(inotify_event) char events[4096];
    const ssize_t n = ::read(watch, events, sizeof events);
    for (ssize_t at = 0; n > 0 && at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if (event->len > 0 && pictureName == event->name) read = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  std::this_thread::sleep_for(kSettleTime);
  if (!running(pid))
    return Result::failed("swaybg ended after reading the picture (its messages are on standard error)");
  return {};
}

// The process id a PID file records, or 0.
long recordedPid(const std::string& pidFile) {
  std::string text;
  if (!readWholeFile(pidFile, 64, text)) return 0;
  char* end = nullptr;
  const long pid = std::strtol(text.c_str(), &end, 10);
  return pid > 0 && end != text.c_str() ? pid : 0;
}

// Starts a swaybg of our own on the picture and ends the one before.
Result setSwaybg(const WallpaperRequest& request) {
  std::string pidFile;
  if (Result found = swaybgPidFile(pidFile); !found) return found;
  if (Result made = makeFolders(folderOf(pidFile)); !made) return made;
  const std::string swaybg = onPath("swaybg");
  if (swaybg.empty()) {
    return Result::failed("swaybg is not installed (no swaybg on the PATH): it draws the wallpaper under this "
                          "compositor");
  }
  const std::string folder = folderOf(request.copyPath);
  const FileDescriptor watch(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
  if (!watch) return Result::failed("cannot watch for swaybg reading the picture: inotify_init1: " + errnoText());
  if (::inotify_add_watch(watch.get(), folder.c_str(), IN_CLOSE_NOWRITE) < 0) {
    return Result::failed("cannot watch " + folder + " for swaybg reading the picture: " + errnoText());
  }

  const long previous = recordedPid(pidFile);
  pid_t pid = 0;
  if (Result started = startDetached(
          swaybg,
          {swaybg, "-o", "*", "-i", request.copyPath, "-m", pcmanfmWallpaperMode(request.style)},
          pid);
      !started) {
    return started;
  }
  Result drawn = waitUntilDrawing(watch.get(), pid,
                                  request.copyPath.substr(request.copyPath.find_last_of('/') + 1));
  if (drawn) drawn = replaceFileWhole(pidFile, std::to_string(pid) + "\n");
  if (!drawn) {
    // The earlier one goes on showing the older picture.
    if (running(pid)) ::kill(pid, SIGTERM);
    return drawn;
  }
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
  const std::string prefix = copyFolder + "/";
  std::string previous;
  for (std::size_t start = 0; start < commandLine.size();) {
    const std::size_t end = std::min(commandLine.find('\0', start), commandLine.size());
    const std::string argument = commandLine.substr(start, end - start);
    if (previous == "-i" && argument.compare(0, prefix.size(), prefix) == 0) return true;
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
  // One user may run several Wayland sessions, each with a swaybg of its own.
  std::string display =
      std::getenv("WAYLAND_DISPLAY") != nullptr ? std::getenv("WAYLAND_DISPLAY") : "wayland-0";
  for (char& c : display) {
    if (c == '/') c = '_';
  }
  file = std::string(runtime) + "/" + kProgramFolderName + "/swaybg-" + display + ".pid";
  return {};
}

const DesktopSetter& swaySetter() {
  static const DesktopSetter setter{"sway", {"sway"}, {}, {}, {}, true, setSway};
  return setter;
}

const DesktopSetter& wlrootsSetter() {
  static const DesktopSetter setter{
      "swaybg", {"Hyprland", "labwc", "river", "wayfire", "wlroots"}, {}, {}, {}, true, setSwaybg};
  return setter;
}

}  // namespace x11
