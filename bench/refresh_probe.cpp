// Watches the running program through one refresh and an idle stretch, from outside:
// starts it, notes the moment currwall.bmp is saved (renamed into place and its folder
// flushed) and the moment the settings store or
// the picture is next opened (SetWallpaper's first registry call, which ends the 3000 ms
// wait, or, with no store yet, the installer reading the picture right after it), and
// reads the program's CPU time (/proc/PID/task/*/schedstat, nanoseconds) and peak RSS
// (VmHWM in /proc/PID/status) at those points, when the installer has recorded the
// wallpaper in the store (the refresh's end), and over the idle stretch that follows,
// with its wake-ups (context switches) in the wait and in the first minute of ticks, and
// beside it the CPU time of a process that only wakes every 800 ms.
//
//   refresh-probe DOCS_DIR STORE_DIR IDLE_SECONDS -- COMMAND [ARG...]
//
// Prints key=value lines; exits non-zero when the program dies or a step times out.
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/fanotify.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
pid_t child = -1;
pid_t sleeper = -1;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "refresh-probe: %s\n", what.c_str());
  if (sleeper > 0) kill(sleeper, SIGKILL);
  if (child > 0) {
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
  }
  std::exit(1);
}

// CPU time of every thread of the program, in nanoseconds.
long long cpuNs(pid_t pid) {
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  DIR* d = opendir(dir.c_str());
  if (!d) fail("cannot read " + dir);
  long long total = 0;
  while (const dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream f(dir + "/" + e->d_name + "/schedstat");
    long long run = 0;
    if (f >> run) total += run;
  }
  closedir(d);
  return total;
}

// How many times the program's threads went to sleep and were woken again: the voluntary
// context switches of every thread (being put aside for another process is no wake-up).
long long wakeUps(pid_t pid) {
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  DIR* d = opendir(dir.c_str());
  if (!d) fail("cannot read " + dir);
  long long total = 0;
  while (const dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream f(dir + "/" + e->d_name + "/status");
    std::string line;
    while (std::getline(f, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
        total += std::atoll(line.c_str() + line.find(':') + 1);
      }
    }
  }
  closedir(d);
  return total;
}

// A process that does nothing but wake every 800 ms, as a timer of that period does: the
// least an idle program with Timer1 can cost, measured beside it.
pid_t startSleeper() {
  const pid_t pid = fork();
  if (pid == 0) {
    for (;;) poll(nullptr, 0, 800);
  }
  return pid;
}

// User and system CPU time of the program from /proc/PID/stat, in milliseconds.
struct UserSystem {
  double user = 0, system = 0;
};
UserSystem userSystemMs(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The fields after the command name, which is in parentheses and may hold spaces.
  std::istringstream rest(all.substr(all.rfind(')') + 2));
  std::string field;
  unsigned long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoul(field);
    if (i == 15) stime = std::stoul(field);
  }
  const double tick = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  return {utime * tick, stime * tick};
}

// A field of /proc/PID/status in kB, such as VmHWM (peak RSS).
long statusKb(pid_t pid, const std::string& field) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  fail("no " + field + " for the program");
}

void checkAlive() {
  int status = 0;
  if (waitpid(child, &status, WNOHANG) == child) {
    child = -1;
    fail("the program ended early, status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)));
  }
}

struct Watched {
  int wd;
  const char* name;
  std::uint32_t mask;
};

// Waits for an event of `mask` on a file called `name` in the folder watched by `wd`:
// by default its closing after writing or its renaming into the folder; with `other`,
// for that one too, whichever comes first.
Clock::time_point waitForFile(int fd, int wd, const char* name, int timeoutMs,
                              std::uint32_t mask = IN_CLOSE_WRITE | IN_MOVED_TO,
                              Watched other = {-1, "", 0}) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Events read but not yet looked at are kept for the next call: the one awaited next
  // may have come in the same read as the one before it.
  alignas(inotify_event) static char buf[4096];
  static ssize_t have = 0, off = 0;
  static Clock::time_point readAt;
  for (;;) {
    while (off < have) {
      const auto* ev = reinterpret_cast<const inotify_event*>(buf + off);
      off += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
      // An empty name stands for the watched folder itself, whose events carry no name.
      const bool named = *name == '\0' ? ev->len == 0 : ev->len > 0 && std::strcmp(ev->name, name) == 0;
      if (ev->wd == wd && (ev->mask & mask) != 0 && named) return readAt;
      if (ev->wd == other.wd && (ev->mask & other.mask) != 0 && ev->len > 0 && std::strcmp(ev->name, other.name) == 0) {
        return readAt;
      }
    }
    checkAlive();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) fail(std::string("timed out waiting for ") + (*name ? name : "the folder"));
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left < 100 ? left : 100)) <= 0) continue;
    have = read(fd, buf, sizeof buf);
    readAt = Clock::now();
    off = 0;
    if (have < 0) have = 0;
  }
}

// Waits for the program to open user.reg in `store` or currwall.bmp in `docs`, with the
// opening held (fanotify's permission events, which need CAP_SYS_ADMIN) while `read` reads
// its figures; every other opening in the two folders is let through at once. False,
// having waited for nothing, where the probe may not hold openings.
template <class Read>
bool heldOpening(const std::string& docs, const std::string& store, Clock::time_point& when, Read read) {
  const int fan = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE);
  if (fan < 0) return false;
  for (const std::string& folder : {docs, store}) {
    if (fanotify_mark(fan, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD, folder.c_str()) != 0) {
      close(fan);
      return false;
    }
  }
  // The paths as the kernel names the opened files.
  const auto real = [](const std::string& folder) {
    char resolved[PATH_MAX];
    return realpath(folder.c_str(), resolved) ? std::string(resolved) : folder;
  };
  const std::string storeFile = real(store) + "/user.reg", picture = real(docs) + "/currwall.bmp";
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  alignas(fanotify_event_metadata) char buf[4096];
  for (bool done = false; !done;) {
    checkAlive();
    if (Clock::now() > deadline) fail("timed out waiting for the store's opening");
    pollfd p{fan, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    ssize_t left = ::read(fan, buf, sizeof buf);
    for (auto* m = reinterpret_cast<fanotify_event_metadata*>(buf); left > 0 && FAN_EVENT_OK(m, left);
         m = FAN_EVENT_NEXT(m, left)) {
      if (m->fd < 0) continue;  // the queue overflowed: nothing to answer
      char path[4096] = "";
      const ssize_t len = readlink(("/proc/self/fd/" + std::to_string(m->fd)).c_str(), path, sizeof path - 1);
      if (len > 0) path[len] = '\0';
      const std::string opened = path;
      if (!done && m->pid == child && (opened == storeFile || opened == picture)) {
        when = Clock::now();
        read();
        done = true;
      }
      fanotify_response answer{m->fd, FAN_ALLOW};
      if (write(fan, &answer, sizeof answer) != sizeof answer) fail("cannot answer fanotify");
      close(m->fd);
    }
  }
  close(fan);  // nothing is held once the marks are gone with it
  return true;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || std::strcmp(argv[4], "--") != 0)
    fail("usage: refresh-probe DOCS_DIR STORE_DIR IDLE_SECONDS -- COMMAND [ARG...]");
  const std::string docs = argv[1], store = argv[2];
  const int idleSeconds = std::atoi(argv[3]);

  // The refresh's end is seen as the first "Wallpaper" value in the store.
  {
    std::ifstream reg(store + "/user.reg");
    const std::string text((std::istreambuf_iterator<char>(reg)), std::istreambuf_iterator<char>());
    if (text.find("\"Wallpaper\"=") != std::string::npos)
      fail(store + "/user.reg already holds a Wallpaper value: start from a store without one");
  }

  const int fd = inotify_init1(IN_CLOEXEC);
  const int docsWd = inotify_add_watch(fd, docs.c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_MOVED_TO | IN_OPEN);
  const int storeWd = inotify_add_watch(fd, store.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_OPEN);
  if (fd < 0 || docsWd < 0 || storeWd < 0) fail("cannot watch " + docs + " and " + store);

  const auto start = Clock::now();
  child = fork();
  if (child == 0) {
    execvp(argv[5], argv + 5);
    std::perror(argv[5]);
    _exit(127);
  }

  // Saved: currwall.bmp renamed into the folder, then the folder's first closing, which
  // ends its fsync; the wait starts after it.
  waitForFile(fd, docsWd, "currwall.bmp", 60000, IN_MOVED_TO);
  const auto saved = waitForFile(fd, docsWd, "", 60000, IN_CLOSE_NOWRITE);
  const long long cpuSaved = cpuNs(child);
  const long long wakeSaved = wakeUps(child);
  const UserSystem usSaved = userSystemMs(child);
  // The wait's end. Where the probe may, the program's opening is held until its figures
  // are read, so that none of the installation that follows is counted in the wait.
  long long cpuInstalling = 0, wakeInstalling = 0;
  UserSystem usInstalling;
  long peakBeforeInstallKb = 0;
  const auto readInstalling = [&] {
    cpuInstalling = cpuNs(child);
    wakeInstalling = wakeUps(child);
    usInstalling = userSystemMs(child);
    peakBeforeInstallKb = statusKb(child, "VmHWM");
  };
  Clock::time_point installing;
  if (!heldOpening(docs, store, installing, readInstalling)) {
    installing = waitForFile(fd, storeWd, "user.reg", 60000, IN_OPEN, {docsWd, "currwall.bmp", IN_OPEN});
    readInstalling();
  }

  // The refresh ends when the installer records the wallpaper's path in the store. The
  // program is stopped while its peak is read, before it goes on to show its window.
  Clock::time_point installed;
  for (;;) {
    installed = waitForFile(fd, storeWd, "user.reg", 60000);
    std::ifstream reg(store + "/user.reg");
    const std::string text((std::istreambuf_iterator<char>(reg)), std::istreambuf_iterator<char>());
    if (text.find("\"Wallpaper\"=") != std::string::npos) break;
  }
  kill(child, SIGSTOP);
  const long peakKb = statusKb(child, "VmHWM");
  const long rssKb = statusKb(child, "VmRSS");
  const long anonKb = statusKb(child, "RssAnon");
  const long fileKb = statusKb(child, "RssFile");
  kill(child, SIGCONT);

  // The program shows its window and settles into its ticks.
  sleep(3);
  checkAlive();
  const long peakShownKb = statusKb(child, "VmHWM");

  sleeper = startSleeper();
  sleep(1);
  const long long cpuIdle0 = cpuNs(child);
  const long long wakeIdle0 = wakeUps(child);
  const long long sleeperCpu0 = cpuNs(sleeper);
  const UserSystem usIdle0 = userSystemMs(child);
  const auto idle0 = Clock::now();
  // The wake-ups of the first minute of ticks (or of the whole stretch, when shorter).
  const int minute = idleSeconds < 60 ? idleSeconds : 60;
  sleep(static_cast<unsigned>(minute));
  const long long wakeMinute = wakeUps(child) - wakeIdle0;
  const auto minuteEnd = Clock::now();
  sleep(static_cast<unsigned>(idleSeconds - minute));
  checkAlive();
  const long long cpuIdle1 = cpuNs(child);
  const long long sleeperCpu1 = cpuNs(sleeper);
  const UserSystem usIdle1 = userSystemMs(child);
  const auto idle1 = Clock::now();
  kill(sleeper, SIGKILL);
  waitpid(sleeper, nullptr, 0);
  sleeper = -1;

  std::ostringstream o;
  o << "start_to_save_ms=" << ms(saved - start) << "\n"
    << "wait_ms=" << ms(installing - saved) << "\n"
    << "wait_cpu_ms=" << (cpuInstalling - cpuSaved) / 1e6 << "\n"
    << "wait_cpu_percent=" << 100.0 * (cpuInstalling - cpuSaved) / 1e6 / ms(installing - saved) << "\n"
    << "wait_user_ms=" << usInstalling.user - usSaved.user << "\n"
    << "wait_system_ms=" << usInstalling.system - usSaved.system << "\n"
    << "install_ms=" << ms(installed - installing) << "\n"
    << "peak_rss_before_install_kb=" << peakBeforeInstallKb << "\n"
    << "peak_rss_kb=" << peakKb << "\n"
    << "peak_rss_window_shown_kb=" << peakShownKb << "\n"
    << "rss_after_refresh_kb=" << rssKb << "\n"
    << "rss_anon_after_refresh_kb=" << anonKb << "\n"
    << "rss_file_after_refresh_kb=" << fileKb << "\n"
    << "idle_s=" << ms(idle1 - idle0) / 1000 << "\n"
    << "idle_cpu_ms=" << (cpuIdle1 - cpuIdle0) / 1e6 << "\n"
    << "idle_user_ms=" << usIdle1.user - usIdle0.user << "\n"
    << "idle_system_ms=" << usIdle1.system - usIdle0.system << "\n"
    << "idle_cpu_percent=" << 100.0 * (cpuIdle1 - cpuIdle0) / 1e6 / ms(idle1 - idle0) << "\n"
    << "sleeper_cpu_ms=" << (sleeperCpu1 - sleeperCpu0) / 1e6 << "\n"
    << "sleeper_cpu_percent=" << 100.0 * (sleeperCpu1 - sleeperCpu0) / 1e6 / ms(idle1 - idle0) << "\n"
    << "wait_wakeups=" << wakeInstalling - wakeSaved << "\n"
    << "idle_minute_s=" << ms(minuteEnd - idle0) / 1000 << "\n"
    << "idle_minute_wakeups=" << wakeMinute << "\n";
  std::fputs(o.str().c_str(), stdout);

  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  return 0;
}
