// The launcher: how a waited-for program ended and what it said last, the wait's limit,
// and a detached program's session, parent, folder and descriptors.
#include "platform/x11/files/x11_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/x11/files/x11_files.h"
#include "tests/x11/temp_folder.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string linkOf(const std::string& path) {
  std::error_code error;
  return std::filesystem::read_symlink(path, error).string();
}

bool gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

TEST(RunWaiting, SaysHowTheProgramEndedAndWhatItSaidLast) {
  x11test::TempFolder folder;
  const std::string plain = folder / "not-a-program";
  x11test::writeFile(plain, "#!/bin/sh\n");
  ::chmod(plain.c_str(), 0644);
  struct Case {
    std::vector<std::string> arguments;
    std::string failure;  // "" for success; else the message
    int errorNumber;
  } cases[] = {
      {{"true"}, "", 0},
      {{"sh", "-c", "echo first; echo 'it failed' >&2; exit 3"}, "sh -c ended with status 3: it failed", 0},
      {{"sh", "-c", "kill -9 $$"}, "sh -c was ended by signal 9", 0},
      {{"no-such-program-of-tevorin"}, "cannot run no-such-program-of-tevorin: it is not on the PATH: No such file or directory", ENOENT},
      {{plain}, "cannot run " + plain + ": Permission denied", EACCES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    const x11::Result ran = x11::runWaiting(c.arguments, 10s);
    EXPECT_EQ(ran.error(), c.failure);
    EXPECT_EQ(ran.errorNumber(), c.errorNumber);
  }
}

TEST(RunWaiting, EndsAProgramThatOutlastsTheLimit) {
  x11test::TempFolder folder;
  const std::string pidFile = folder / "pid";
  const auto started = Clock::now();
  const x11::Result ran = x11::runWaiting({"sh", "-c", "echo $$ >'" + pidFile + "'; echo waiting; exec sleep 60"}, 500ms);
  EXPECT_LT(Clock::now() - started, 30s);
  EXPECT_EQ(ran.error(), "sh -c did not end within 500 ms: waiting");
  const pid_t pid = std::atoi(x11test::readFile(pidFile).c_str());
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(gone(pid)) << "the program still runs, or was not reaped";
}

// A program that leaves one of its own behind (as pcmanfm may) holding its output: the
// wait ends with the program, not with the output.
TEST(RunWaiting, EndsWithTheProgramNotWithWhatItLeftBehind) {
  x11test::TempFolder folder;
  const std::string pidFile = folder / "pid";
  const auto started = Clock::now();
  EXPECT_EQ(x11::runWaiting({"sh", "-c", "sleep 60 & echo $! >'" + pidFile + "'"}, 30s).error(), "");
  EXPECT_LT(Clock::now() - started, 20s);
  const pid_t left = std::atoi(x11test::readFile(pidFile).c_str());
  ASSERT_GT(left, 0);
  ::kill(left, SIGKILL);
}

// The detached program in a session of its own, no child of ours, in the root folder,
// with standard input on /dev/null, its output in the log, and no other descriptor of ours.
TEST(StartDetached, RunsOnItsOwnWithItsOutputInTheLog) {
  x11test::TempFolder folder;
  const std::string log = folder / "program.log";
  const std::string oursFile = folder / "ours";
  x11test::writeFile(oursFile, "");
  const int ours = ::open(oursFile.c_str(), O_RDONLY);  // a descriptor without close-on-exec
  ASSERT_GE(ours, 0);
  for (const bool logged : {true, false}) {
    SCOPED_TRACE(logged ? "with a log" : "without a log");
    pid_t pid = 0;
    const x11::FileDescriptor output(logged ? ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1);
    ASSERT_EQ(output.get() >= 0, logged);
    ASSERT_EQ(x11::startDetached({"sh", "-c", "echo said; echo also >&2; exec sleep 60"}, output.get(), pid).error(),
              "");
    ASSERT_GT(pid, 0);
    const std::string proc = "/proc/" + std::to_string(pid);
    EXPECT_NE(::getsid(pid), ::getsid(0));
    const std::string stat = x11test::readFile(proc + "/stat");
    EXPECT_NE(std::atol(stat.substr(stat.rfind(") ") + 4).c_str()), ::getpid());
    EXPECT_EQ(linkOf(proc + "/cwd"), "/");
    EXPECT_EQ(linkOf(proc + "/fd/0"), "/dev/null");
    EXPECT_EQ(linkOf(proc + "/fd/1"), logged ? log : "/dev/null");
    EXPECT_EQ(linkOf(proc + "/fd/2"), logged ? log : "/dev/null");
    for (const auto& fd : std::filesystem::directory_iterator(proc + "/fd")) {
      EXPECT_NE(linkOf(fd.path().string()), oursFile) << "our descriptor reached it as " << fd.path();
    }
    if (logged) {
      // The shell has written both lines once it runs sleep in their place.
      const auto deadline = Clock::now() + 30s;
      while (linkOf(proc + "/exe").find("sleep") == std::string::npos && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
      }
      EXPECT_EQ(x11test::readFile(log), "said\nalso\n");
    }
    ::kill(pid, SIGKILL);
  }
  ::close(ours);

  pid_t pid = 0;
  const x11::Result missing = x11::startDetached({"no-such-program-of-tevorin"}, -1, pid);
  EXPECT_EQ(missing.errorNumber(), ENOENT);
  EXPECT_EQ(pid, 0);
}

}  // namespace
