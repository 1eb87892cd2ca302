#include "platform/x11/files/x11_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/pidfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/x11/files/x11_files.h"

namespace x11 {
namespace {

// The most of a waited-for program's output that is kept for its failure's message.
constexpr std::size_t kOutputKept = 4096;

// A failure of a system call, with its error number, whose text the message ends with.
Result failedWith(int errorNumber, const std::string& what) {
  return Result::failedErrno(errorNumber, what + ": " + std::strerror(errorNumber));
}

// What the processes between fork and exec report through a pipe: the started program's
// process id, or a step that failed with its error number. The pipe closes at the exec.
struct Report {
  char what;  // 'p' the process id; 's' setsid, 'f' fork, 'n' /dev/null, 'e' exec failed
  int value;
};

void report(int fd, char what, int value) {
  const Report message{what, value};
  [[maybe_unused]] const ssize_t n = ::write(fd, &message, sizeof message);
}

// Reads the reports until the pipe closes: the program's process id into `pid` (when the
// middle process reports one), and the failure of a step, if any.
Result readReports(int fd, const std::string& program, pid_t& pid) {
  Result failure;
  Report message{};
  for (;;) {
    const ssize_t n = ::read(fd, &message, sizeof message);
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(sizeof message)) break;
    switch (message.what) {
      case 'p':
        pid = message.value;
        break;
      case 's':
        failure = failedWith(message.value, "cannot start " + program + ": setsid");
        break;
      case 'f':
        failure = failedWith(message.value, "cannot start " + program + ": fork");
        break;
      case 'n':
        failure = failedWith(message.value, "cannot start " + program + ": cannot open /dev/null");
        break;
      default:
        failure = failedWith(message.value, "cannot run " + program);
    }
  }
  return failure;
}

std::vector<char*> argvOf(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// The child's side, between fork and exec: only calls that are safe in a copy of a
// threaded process (GLib's bus connection has threads of its own). Standard input goes
// to /dev/null, output and error to `output` (or /dev/null when it is -1), and every
// other descriptor of ours (the X display, the session bus) is closed by the exec.
[[noreturn]] void execChild(const char* file, char* const* argv, int output, int reportFd) {
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::signal(SIGPIPE, SIG_DFL);
  const int null = ::open("/dev/null", O_RDWR);
  if (null < 0) {
    report(reportFd, 'n', errno);
    ::_exit(127);
  }
  ::dup2(null, STDIN_FILENO);
  ::dup2(output >= 0 ? output : null, STDOUT_FILENO);
  ::dup2(output >= 0 ? output : null, STDERR_FILENO);
  ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  ::execv(file, argv);
  report(reportFd, 'e', errno);
  ::_exit(127);
}

// The command as a message names it: the program and its first argument.
std::string commandName(const std::vector<std::string>& arguments) {
  std::string name = arguments.empty() ? "" : arguments[0];
  if (arguments.size() > 1) name += " " + arguments[1];
  return name;
}

// The last line that is not blank.
std::string lastLine(std::string text) {
  while (!text.empty() && std::strchr(" \t\r\n", text.back()) != nullptr) text.pop_back();
  const std::size_t newline = text.find_last_of('\n');
  return newline == std::string::npos ? text : text.substr(newline + 1);
}

// Reads what is there of the program's output, keeping the end of it; false at its end.
bool readOutput(int fd, std::string& kept) {
  char piece[4096];
  for (;;) {
    const ssize_t n = ::read(fd, piece, sizeof piece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno == EAGAIN;
    if (n == 0) return false;
    kept.append(piece, static_cast<std::size_t>(n));
    if (kept.size() > kOutputKept) kept.erase(0, kept.size() - kOutputKept);
  }
}

std::string durationText(std::chrono::milliseconds time) {
  return time.count() % 1000 == 0 ? std::to_string(time.count() / 1000) + " s" : std::to_string(time.count()) + " ms";
}

Result howItEnded(const std::string& command, int status, const std::string& output) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  std::string what = WIFEXITED(status) ? command + " ended with status " + std::to_string(WEXITSTATUS(status))
                                       : command + " was ended by signal " + std::to_string(WTERMSIG(status));
  if (const std::string said = lastLine(output); !said.empty()) what += ": " + said;
  return Result::failed(what);
}

}  // namespace

std::string programOnPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* variable = std::getenv("PATH");
  const std::string list = variable != nullptr ? variable : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t colon = std::min(list.find(':', start), list.size());
    const std::string folder = colon > start ? list.substr(start, colon - start) : ".";
    const std::string file = folder + "/" + name;
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(file.c_str(), X_OK) == 0) {
      return file;
    }
    start = colon + 1;
  }
  return "";
}

Result startDetached(const std::vector<std::string>& arguments, int output, pid_t& pid) {
  pid = 0;
  if (arguments.empty()) return Result::failed("no program to start was given");
  const std::string file = programOnPath(arguments[0]);
  if (file.empty()) return failedWith(ENOENT, "cannot run " + arguments[0] + ": it is not on the PATH");
  std::vector<char*> argv = argvOf(arguments);
  argv[0] = const_cast<char*>(file.c_str());
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return failedWith(errno, "cannot start " + file + ": pipe");
  FileDescriptor readEnd(pipeFds[0]), writeEnd(pipeFds[1]);

  const pid_t middle = ::fork();
  if (middle < 0) return failedWith(errno, "cannot start " + file + ": fork");
  if (middle == 0) {
    if (::setsid() < 0) {
      report(writeEnd.get(), 's', errno);
      ::_exit(1);
    }
    const pid_t child = ::fork();
    if (child < 0) {
      report(writeEnd.get(), 'f', errno);
      ::_exit(1);
    }
    if (child > 0) {
      report(writeEnd.get(), 'p', child);
      ::_exit(0);
    }
    [[maybe_unused]] const int moved = ::chdir("/");  // so that it holds no folder of the user's
    execChild(file.c_str(), argv.data(), output, writeEnd.get());
  }
  writeEnd = FileDescriptor();
  // The pipe closes once both have let go of it: the middle process by ending, the
  // program by its exec.
  Result reported = readReports(readEnd.get(), file, pid);
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  if (reported && pid == 0) reported = Result::failed("cannot start " + file + ": the process that starts it ended early");
  return reported;
}

Result runWaiting(const std::vector<std::string>& arguments, std::chrono::milliseconds limit) {
  if (arguments.empty()) return Result::failed("no program to run was given");
  const std::string command = commandName(arguments);
  const std::string file = programOnPath(arguments[0]);
  if (file.empty()) return failedWith(ENOENT, "cannot run " + arguments[0] + ": it is not on the PATH");
  std::vector<char*> argv = argvOf(arguments);
  argv[0] = const_cast<char*>(file.c_str());
  int reportFds[2], outputFds[2];
  if (::pipe2(reportFds, O_CLOEXEC) != 0) return failedWith(errno, "cannot run " + command + ": pipe");
  FileDescriptor reportRead(reportFds[0]), reportWrite(reportFds[1]);
  if (::pipe2(outputFds, O_CLOEXEC) != 0) return failedWith(errno, "cannot run " + command + ": pipe");
  FileDescriptor outputRead(outputFds[0]), outputWrite(outputFds[1]);

  const pid_t pid = ::fork();
  if (pid < 0) return failedWith(errno, "cannot run " + command + ": fork");
  if (pid == 0) execChild(file.c_str(), argv.data(), outputWrite.get(), reportWrite.get());
  reportWrite = FileDescriptor();
  outputWrite = FileDescriptor();
  const auto reap = [pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
  };
  pid_t unused = 0;
  if (Result started = readReports(reportRead.get(), file, unused); !started) {
    reap();
    return started;
  }
  // The process's own descriptor becomes readable when it ends: the wait needs no timer
  // and no signal handler.
  const FileDescriptor process(::pidfd_open(pid, 0));
  if (!process) {
    const int error = errno;
    ::kill(pid, SIGKILL);
    reap();
    return failedWith(error, "cannot wait for " + command + ": pidfd_open");
  }
  ::fcntl(outputRead.get(), F_SETFL, O_NONBLOCK);
  std::string output;
  bool outputOpen = true;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      reap();
      std::string what = command + " did not end within " + durationText(limit);
      if (const std::string said = lastLine(output); !said.empty()) what += ": " + said;
      return Result::failed(what);
    }
    pollfd fds[2] = {{process.get(), POLLIN, 0}, {outputOpen ? outputRead.get() : -1, POLLIN, 0}};
    const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) {
      const int error = errno;
      ::kill(pid, SIGKILL);
      reap();
      return failedWith(error, "cannot wait for " + command + ": poll");
    }
    if (ready <= 0) continue;
    if (outputOpen && fds[1].revents != 0) outputOpen = readOutput(outputRead.get(), output);
    if (fds[0].revents != 0) break;
  }
  // It has ended; what it wrote last is in the pipe already (a process it left behind
  // may still hold the pipe, so its end is not waited for).
  if (outputOpen) readOutput(outputRead.get(), output);
  return howItEnded(command, reap(), output);
}

}  // namespace x11
