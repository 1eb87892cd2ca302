// The host's wait between events. The descriptors it always waits on (the X connection,
// sway's events, the time zone's watches) are registered once, in one epoll set, so that
// the wait of an idle tick is one system call that asks no descriptor for its state.
#pragma once

#include <poll.h>

#include <vector>

namespace x11 {

class EventWait {
 public:
  // Throws platform::ProgramError when the set cannot be made.
  EventWait();
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // Waits on `fd` from now on, for POLLIN or POLLPRI; what comes on it is reported under
  // `bit` (one bit per descriptor). A negative fd is passed over.
  void watch(int fd, short events, unsigned bit);
  // No longer waits on `fd`, which is about to be closed.
  void forget(int fd);

  struct Ready {
    // poll's result, the set counting as one: -1 on failure (errno), 0 when the time ran out
    int count = 0;
    unsigned bits = 0;  // the watched descriptors on which something came (or failed)
  };
  // Waits up to `timeoutMs` (-1: no limit) for the watched descriptors and for `others`,
  // which may change from one wait to the next (the session bus's), their revents filled
  // in as poll fills them.
  Ready wait(std::vector<pollfd>& others, int timeoutMs);

 private:
  Ready collect(int timeoutMs);

  int set_ = -1;
};

}  // namespace x11
