// LXDE: pcmanfm draws the desktop and has no bus interface; a second pcmanfm started
// with --set-wallpaper hands the picture to the running one and ends. It reads the
// picture when it is given one, so each installation hands it over again.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/x11/desktops/x11_desktop_shown.h"
#include "platform/x11/desktops/x11_pcmanfm_mode.h"

extern char** environ;

namespace x11 {
namespace {

// How long pcmanfm may take to hand the picture over.
constexpr auto kCommandTime = std::chrono::seconds(10);

// Runs the command from the path, with its arguments as they are (no shell sees them),
// and waits for it: done when it ended with status 0, else the failure says what happened.
Result run(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const std::string command = arguments[0] + " " + arguments[1];

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return Result::failed("cannot run " + arguments[0] + ": " + std::strerror(spawned));

  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + kCommandTime;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) return Result::failed(command + ": cannot wait for it: " + std::strerror(errno));
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return Result::failed(command + " did not end within " + std::to_string(kCommandTime.count()) + " s");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  if (WIFEXITED(status)) return Result::failed(command + " ended with status " + std::to_string(WEXITSTATUS(status)));
  return Result::failed(command + " was ended by signal " + std::to_string(WTERMSIG(status)));
}

// With no pcmanfm drawing the desktop the root window shows the picture, until it comes.
Result pcmanfmUp(const WallpaperRequest& request) { return desktopShown(lxdeSetter(), request.signs); }

Result setLxde(const WallpaperRequest& request) {
  // With no pcmanfm drawing the desktop, the one started here would stay on as a file
  // manager that draws nothing, and the wallpaper would not show.
  if (Result shown = desktopShown(lxdeSetter(), request.signs); !shown) return shown;
  return run({"pcmanfm", "--set-wallpaper=" + request.copyPath,
              std::string("--wallpaper-mode=") + pcmanfmWallpaperMode(request.style)});
}

}  // namespace

const DesktopSetter& lxdeSetter() {
  static const DesktopSetter setter{"LXDE", {"LXDE"}, {"pcmanfm"}, {}, {}, true, setLxde, false, pcmanfmUp};
  return setter;
}

}  // namespace x11
