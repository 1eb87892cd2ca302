// When the system's time zone may have changed, so that the tick reads the zone again only
// then: reading it (tzset) looks at /etc/localtime on every call, which would be the idle
// program's only file access.
#pragma once

#include <ctime>

#include "platform/platform.h"

namespace x11 {

// A TZ that names a file which is not a regular one (a FIFO, a folder, a device) is
// replaced by UTC, with a line on standard error: the C library would open it to read the
// zone, and wait for ever on a FIFO. Called before the first local time is read.
void refuseTimeZoneThatIsNoFile();

class TimeZoneWatch {
 public:
  // Watches /etc/localtime for a new content and /etc for a new or removed link, and the
  // mount table for a file bound over it.
  TimeZoneWatch();
  ~TimeZoneWatch();
  TimeZoneWatch(const TimeZoneWatch&) = delete;
  TimeZoneWatch& operator=(const TimeZoneWatch&) = delete;

  // The two descriptors to wait on beside the display's connection, -1 where a watch
  // could not be made: the inotify watch, readable on a change, and the mount table,
  // which reports a change as a priority event (POLLPRI).
  int filesFd() const { return files_; }
  int mountsFd() const { return mounts_; }
  // What the wait saw of them.
  void notice(bool filesReadable, bool mountsChanged);

  // Whether the zone may have changed since the last call: the first time, after a
  // watch's event, and always when the watches could not be made.
  bool takeChange();

 private:
  void watchFile();

  int files_ = -1;   // inotify
  int mounts_ = -1;  // the mount table, which reports each change as a priority event
  bool changed_ = true;
};

// The local date at a time, read again only when the time leaves the day read last (its
// local midnight to the next), or the zone may have changed: a tick then reads no zone
// data at all.
class LocalDate {
 public:
  platform::Date at(std::time_t now, bool zoneChanged);

 private:
  platform::Date date_{};
  std::time_t from_ = 0;
  std::time_t until_ = 0;
};

}  // namespace x11
