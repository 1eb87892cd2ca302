// The host's wait: which descriptors it reports, under which bits, and how long it waits
// when nothing comes.
#include "platform/x11/x11_event_wait.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

using x11::EventWait;
using Clock = std::chrono::steady_clock;

// A limit that nothing in these tests should reach: the wait ends on its descriptors.
constexpr int kLongMs = 30000;

class Pipe {
 public:
  Pipe() {
    if (::pipe2(fds_, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe2";
  }
  ~Pipe() {
    for (const int fd : fds_) ::close(fd);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int in() const { return fds_[0]; }
  void send() const { ASSERT_EQ(::write(fds_[1], "x", 1), 1); }

 private:
  int fds_[2] = {-1, -1};
};

TEST(EventWait, ReportsTheBitsOfTheDescriptorsOnWhichSomethingCame) {
  EventWait wait;
  Pipe connection, zone, sway;
  wait.watch(connection.in(), POLLIN, 1u << 0);
  wait.watch(zone.in(), POLLIN, 1u << 1);
  wait.watch(sway.in(), POLLIN, 1u << 3);
  wait.watch(-1, POLLIN, 1u << 4);  // a watch that is not open is passed over
  std::vector<pollfd> none;

  zone.send();
  EventWait::Ready ready = wait.wait(none, kLongMs);
  EXPECT_GT(ready.count, 0);
  EXPECT_EQ(ready.bits, 1u << 1);

  connection.send();
  sway.send();
  ready = wait.wait(none, kLongMs);
  EXPECT_GT(ready.count, 0);
  EXPECT_EQ(ready.bits, (1u << 0) | (1u << 1) | (1u << 3));  // the zone's byte is still unread
}

TEST(EventWait, AForgottenDescriptorIsNoLongerReported) {
  EventWait wait;
  Pipe kept, forgotten;
  wait.watch(kept.in(), POLLIN, 1);
  wait.watch(forgotten.in(), POLLIN, 2);
  wait.forget(forgotten.in());
  wait.forget(-1);
  forgotten.send();
  std::vector<pollfd> none;
  EventWait::Ready ready = wait.wait(none, 0);
  EXPECT_EQ(ready.count, 0);
  EXPECT_EQ(ready.bits, 0u);
  kept.send();
  ready = wait.wait(none, kLongMs);
  EXPECT_EQ(ready.bits, 1u);
}

// The mount table is always readable; a change of it comes as an exceptional condition,
// and only that may wake the wait.
TEST(EventWait, AnExceptionalConditionsWatchIsNotWokenByReadableData) {
  const int mounts = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(mounts, 0);
  Pipe data;
  {
    EventWait wait;
    wait.watch(mounts, POLLPRI, 1);
    wait.watch(data.in(), POLLPRI, 2);
    data.send();
    std::vector<pollfd> none;
    const EventWait::Ready ready = wait.wait(none, 0);
    EXPECT_EQ(ready.count, 0);
    EXPECT_EQ(ready.bits, 0u);
  }
  ::close(mounts);
}

// The session bus's descriptors change from one wait to the next and are polled beside
// the watched ones; each side reports what came on it.
TEST(EventWait, DescriptorsOfOneWaitBesideTheWatchedOnes) {
  EventWait wait;
  Pipe watched, bus;
  wait.watch(watched.in(), POLLIN, 4);
  std::vector<pollfd> busFds{{bus.in(), POLLIN, 0}};

  bus.send();
  EventWait::Ready ready = wait.wait(busFds, kLongMs);
  EXPECT_GT(ready.count, 0);
  EXPECT_EQ(ready.bits, 0u);
  ASSERT_EQ(busFds.size(), 1u);
  EXPECT_TRUE(busFds[0].revents & POLLIN);

  // The bus's byte is read: now only the watched descriptor has something.
  char byte;
  ASSERT_EQ(::read(bus.in(), &byte, 1), 1);
  watched.send();
  busFds[0].revents = 0;
  ready = wait.wait(busFds, kLongMs);
  EXPECT_GT(ready.count, 0);
  EXPECT_EQ(ready.bits, 4u);
  ASSERT_EQ(busFds.size(), 1u);
  EXPECT_EQ(busFds[0].revents, 0);
}

// With nothing to come, the wait lasts its whole time, with or without the bus's
// descriptors beside the set, and reports that the time ran out.
TEST(EventWait, WaitsItsWholeTimeWhenNothingComes) {
  EventWait wait;
  Pipe quiet, quietBus;
  wait.watch(quiet.in(), POLLIN, 1);
  std::vector<pollfd> none;
  std::vector<pollfd> busFds{{quietBus.in(), POLLIN, 0}};
  for (std::vector<pollfd>* others : {&none, &busFds}) {
    SCOPED_TRACE(others->empty() ? "the set alone" : "beside the bus's descriptors");
    const auto start = Clock::now();
    const EventWait::Ready ready = wait.wait(*others, 80);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    EXPECT_EQ(ready.count, 0);
    EXPECT_EQ(ready.bits, 0u);
    EXPECT_GE(waited.count(), 80);
  }
}

TEST(EventWait, ADescriptorThatCannotBeWatchedIsNamed) {
  EventWait wait;
  int closed = -1;
  {
    Pipe gone;
    closed = gone.in();
  }
  try {
    wait.watch(closed, POLLIN, 1);
    FAIL() << "a closed descriptor was taken";
  } catch (const platform::ProgramError& e) {
    EXPECT_NE(std::string(e.what()).find("descriptor " + std::to_string(closed)), std::string::npos)
        << e.what();
  }
  Pipe twice;
  wait.watch(twice.in(), POLLIN, 1);
  EXPECT_THROW(wait.watch(twice.in(), POLLIN, 2), platform::ProgramError);
}

}  // namespace
