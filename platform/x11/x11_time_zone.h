// When the system's time zone may have changed, so that the tick reads the zone again only
// then: reading it (tzset) looks at /etc/localtime on every call, which would be the idle
// program's only file access.
#pragma once

#include <poll.h>

namespace x11 {

class TimeZoneWatch {
 public:
  // Watches /etc/localtime for a new content and /etc for a new or removed link, and the
  // mount table for a file bound over it.
  TimeZoneWatch();
  ~TimeZoneWatch();
  TimeZoneWatch(const TimeZoneWatch&) = delete;
  TimeZoneWatch& operator=(const TimeZoneWatch&) = delete;

  // The two entries to wait on beside the display's connection (a descriptor of -1,
  // where a watch could not be made, is passed over by poll), and what poll saw of them.
  void prepare(pollfd (&fds)[2]) const;
  void notice(const pollfd (&fds)[2]);

  // Whether the zone may have changed since the last call: the first time, after a
  // watch's event, and always when the watches could not be made.
  bool takeChange();

 private:
  void watchFile();

  int files_ = -1;   // inotify
  int mounts_ = -1;  // the mount table, which reports each change as a priority event
  bool changed_ = true;
};

}  // namespace x11
