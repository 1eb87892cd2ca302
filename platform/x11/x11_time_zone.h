// When the system's time zone may have changed, so that the tick reads the zone again only
// then: reading it (tzset) looks at /etc/localtime on every call, which would be the idle
// program's only file access.
#pragma once

#include <ctime>
#include <string>

#include "platform/platform.h"
#include "platform/result.h"

namespace x11 {

// A TZ that names a file which is not a regular one (a FIFO, a folder, a device) is
// replaced by UTC, with a line on standard error: the C library would open it to read the
// zone, and wait for ever on a FIFO. Called before the first local time is read.
void refuseTimeZoneThatIsNoFile();

class TimeZoneWatch {
 public:
  // Watches the zone's file (the system's /etc/localtime) for a new content, the link or
  // file at its path for being replaced or removed, its folder while nothing is there, and
  // the mount table for a file bound over it. Other names in the folder are not watched:
  // the files that come and go in /etc wake no one.
  explicit TimeZoneWatch(std::string zoneFile = "/etc/localtime");
  ~TimeZoneWatch();
  TimeZoneWatch(const TimeZoneWatch&) = delete;
  TimeZoneWatch& operator=(const TimeZoneWatch&) = delete;

  // The two descriptors to wait on beside the display's connection, -1 where a watch
  // could not be made: the inotify watch, readable on a change, and the mount table,
  // which reports a change as a priority event (POLLPRI).
  int filesFd() const { return files_; }
  int mountsFd() const { return mounts_; }
  // What the wait saw of them. True when the zone may have changed.
  bool notice(bool filesReadable, bool mountsChanged);

  // Whether the zone may have changed since the last call: the first time, after a
  // watch's event, and always when the watches could not be made.
  bool takeChange();

 private:
  // Watches what the path is now; true when there is something there.
  bool watchPath();

  std::string zoneFile_;
  std::string folder_;
  std::string name_;  // the zone file's name in its folder
  int files_ = -1;    // inotify
  int folderWatch_ = -1;  // the folder's watch while the path is missing, else -1
  int mounts_ = -1;  // the mount table, which reports each change as a priority event
  bool changed_ = true;
};

// The local date at a time, read again only when the time leaves the day read last (its
// local midnight to the next), or the zone may have changed: a tick then reads no zone
// data at all.
class LocalDate {
 public:
  platform::Date at(std::time_t now, bool zoneChanged);
  // The next local midnight after the day read last, 0 when none could be placed.
  std::time_t until() const { return until_; }

 private:
  platform::Date date_{};
  std::time_t from_ = 0;
  std::time_t until_ = 0;
};

// A timer that goes off at a wall-clock time, and also whenever the system's clock is set,
// forward or back: the program learns of a new day, or of a date that a clock set anew
// changed, without waking in between.
class WallClockAlarm {
 public:
  // Throws platform::ProgramError when the timer cannot be made.
  WallClockAlarm();
  ~WallClockAlarm();
  WallClockAlarm(const WallClockAlarm&) = delete;
  WallClockAlarm& operator=(const WallClockAlarm&) = delete;

  // The descriptor to wait on: readable once the time has come or the clock was set.
  int fd() const { return fd_; }
  // Sets it for `at` (seconds since the epoch), in place of the time it was set for; the
  // same time again costs nothing. A failure names the call.
  [[nodiscard]] Result set(std::time_t at);
  // Takes what the wait saw: the time came or the clock was set. Either way the alarm is
  // spent and set() must be called again.
  void take();

 private:
  int fd_ = -1;
  std::time_t at_ = 0;  // the time it is set for, 0 when spent
};

}  // namespace x11
