/*
 * Wraps one epoll set whose entries carry a caller's bit in place of the descriptor, so that a
 * wait yields a mask to test. With no other descriptors the wait goes straight to the set;
 * otherwise the set itself is polled as one more descriptor and then emptied of its news without
 * waiting.
 */
#include "platform/x11/x11_event_wait.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace x11 {

EventWait::EventWait() {
  set_ = ::epoll_create1(EPOLL_CLOEXEC);
  if (set_ < 0) {
    throw platform::ProgramError(std::string("cannot make the program's event wait (epoll_create1): ") +
                                 std::strerror(errno));
  }
}

EventWait::~EventWait() { ::close(set_); }

void EventWait::watch(int fd, short events, unsigned bit) {
  if (fd < 0) return;
  epoll_event event{};
  event.events = (events & POLLPRI) != 0 ? EPOLLPRI : EPOLLIN;
  event.data.u32 = bit;
  if (::epoll_ctl(set_, EPOLL_CTL_ADD, fd, &event) != 0) {
    throw platform::ProgramError("cannot wait on descriptor " + std::to_string(fd) +
                                 " (epoll_ctl): " + std::strerror(errno));
  }
}

void EventWait::forget(int fd) {
  // Must come before the close, since epoll finds the entry by its descriptor.
  if (fd >= 0) (void)::epoll_ctl(set_, EPOLL_CTL_DEL, fd, nullptr);
}

TEVORIN_EVERY_TICK EventWait::Ready EventWait::collect(int timeoutMs) {
  epoll_event events[8];
  Ready ready;
  ready.count = ::epoll_wait(set_, events, 8, timeoutMs);
  // On failure the count is -1, so the loop is skipped and no bit is set.
  for (int i = 0; i < ready.count; ++i) ready.bits |= events[i].data.u32;
  return ready;
}

TEVORIN_EVERY_TICK EventWait::Ready EventWait::wait(std::vector<pollfd>& others, int timeoutMs) {
  if (others.empty()) return collect(timeoutMs);
  // The set is readable when one of its descriptors is: waited on beside the others.
  others.push_back({set_, POLLIN, 0});
  const int count = ::poll(others.data(), others.size(), timeoutMs);
  const bool setReady = count > 0 && others.back().revents != 0;
  others.pop_back();
  // poll has already done the waiting, so the set is asked with a zero timeout. Its own count is
  // then replaced by poll's, in which the set counts once.
  Ready ready = setReady ? collect(0) : Ready{};
  ready.count = count;
  return ready;
}

}  // namespace x11
