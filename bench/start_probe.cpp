// The program's start-up beside the compose floor's whole process, in pairs: from the
// exec of the program to currwall.bmp renamed into the documents folder and the folder
// flushed (the program is then ended), and from the exec of the floor, which flushes its
// folder too, to its exit. Runs them RUNS times in
// turn, so that both see the same machine.
//
//   start-probe DOCS_DIR RUNS -- PROGRAM [ARG...] -- FLOOR [ARG...]
//
// Prints key=value lines: the medians, the lowest and highest of each, and the ratio of
// the medians.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "start-probe: %s\n", what.c_str());
  std::exit(1);
}

pid_t start(char** argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[0], argv);
    std::perror(argv[0]);
    _exit(127);
  }
  return pid;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Milliseconds from the exec to currwall.bmp in the folder watched by `wd`, made durable:
// the first closing of the folder itself after the file is renamed into it, which ends the
// folder's fsync, as the floor's time ends after its own.
double programRun(int fd, int wd, const std::string& docs, char** argv) {
  std::remove((docs + "/currwall.bmp").c_str());
  const auto begin = Clock::now();
  const pid_t pid = start(argv);
  alignas(inotify_event) char buf[4096];
  bool renamed = false;
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) fail("the program ended before it saved currwall.bmp");
    if (ms(Clock::now() - begin) > 60000) fail("no currwall.bmp within 60 s");
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = read(fd, buf, sizeof buf);
    const auto when = Clock::now();
    for (ssize_t off = 0; off < n;) {
      const auto* ev = reinterpret_cast<const inotify_event*>(buf + off);
      if (ev->wd == wd && (ev->mask & IN_MOVED_TO) != 0 && ev->len > 0 && std::strcmp(ev->name, "currwall.bmp") == 0) {
        renamed = true;
      } else if (renamed && ev->wd == wd && (ev->mask & IN_CLOSE_NOWRITE) != 0 && ev->len == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return ms(when - begin);
      }
      off += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
    }
  }
}

double floorRun(char** argv) {
  const auto begin = Clock::now();
  const pid_t pid = start(argv);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("the floor failed");
  return ms(Clock::now() - begin);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || std::strcmp(argv[3], "--") != 0) fail("usage: start-probe DOCS_DIR RUNS -- PROGRAM [ARG...] -- FLOOR [ARG...]");
  const std::string docs = argv[1];
  const int runs = std::atoi(argv[2]);
  char** program = argv + 4;
  char** floor = nullptr;
  for (int i = 4; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      argv[i] = nullptr;
      floor = argv + i + 1;
      break;
    }
  }
  if (floor == nullptr || *floor == nullptr || runs < 1) fail("no floor command, or no runs");

  const int fd = inotify_init1(IN_CLOEXEC);
  const int wd = inotify_add_watch(fd, docs.c_str(), IN_MOVED_TO | IN_CLOSE_NOWRITE);
  if (fd < 0 || wd < 0) fail("cannot watch " + docs);

  std::vector<double> ours, theirs;
  for (int i = 0; i < runs; ++i) {
    ours.push_back(programRun(fd, wd, docs, program));
    theirs.push_back(floorRun(floor));
  }
  const double a = median(ours), b = median(theirs);
  std::printf("start_runs=%d\nstart_to_save_median_ms=%.1f\nstart_to_save_min_ms=%.1f\nstart_to_save_max_ms=%.1f\n"
              "floor_process_median_ms=%.1f\nfloor_process_min_ms=%.1f\nfloor_process_max_ms=%.1f\n"
              "start_to_save_vs_floor=%.2f\n",
              runs, a, *std::min_element(ours.begin(), ours.end()), *std::max_element(ours.begin(), ours.end()), b,
              *std::min_element(theirs.begin(), theirs.end()), *std::max_element(theirs.begin(), theirs.end()), a / b);
  return 0;
}
