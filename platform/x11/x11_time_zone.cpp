#include "platform/x11/x11_time_zone.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/x11/x11_report.h"

namespace x11 {

void refuseTimeZoneThatIsNoFile() {
  const char* variable = std::getenv("TZ");
  if (variable == nullptr) return;
  // The C library takes TZ (without a leading ':') as a zone file first: a path, or a
  // name in $TZDIR, else the system's zone folder; only a TZ that names no file is read as
  // a rule such as "CET-1CEST".
  std::string zone = variable[0] == ':' ? variable + 1 : variable;
  if (zone.empty()) return;
  if (zone[0] != '/') {
    const char* folder = std::getenv("TZDIR");
    zone = std::string(folder != nullptr && folder[0] != '\0' ? folder : "/usr/share/zoneinfo") + "/" + zone;
  }
  struct stat st {};
  if (::stat(zone.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return;
  reportError("the time zone TZ=" + printable(variable) + " names " + printable(zone) +
              ", which is not a regular file: the date is read in UTC");
  // The system's own UTC zone, not one of $TZDIR's.
  ::unsetenv("TZDIR");
  ::setenv("TZ", "UTC", 1);
}

TimeZoneWatch::TimeZoneWatch(std::string zoneFile) : zoneFile_(std::move(zoneFile)) {
  const std::size_t slash = zoneFile_.rfind('/');
  folder_ = slash == std::string::npos ? "." : slash == 0 ? "/" : zoneFile_.substr(0, slash);
  name_ = slash == std::string::npos ? zoneFile_ : zoneFile_.substr(slash + 1);
  files_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (files_ >= 0) (void)watchPath();
  mounts_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
}

TimeZoneWatch::~TimeZoneWatch() {
  if (files_ >= 0) ::close(files_);
  if (mounts_ >= 0) ::close(mounts_);
}

// The link itself (a zone set anew replaces it by a rename, or removes it) and the file it
// leads to (a zone rewritten in place); one inode when the path is a plain file, whose
// two masks then add up. Watched again after each event, since the path may lead to
// another file by then. While nothing is at the path, the folder tells when something
// comes; it is asked again after that watch is made, so that nothing comes unseen between.
bool TimeZoneWatch::watchPath() {
  constexpr std::uint32_t kReplaced = IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
  const bool there =
      ::inotify_add_watch(files_, zoneFile_.c_str(), kReplaced | IN_DONT_FOLLOW) >= 0 &&
      (::inotify_add_watch(files_, zoneFile_.c_str(), kReplaced | IN_MODIFY | IN_CLOSE_WRITE | IN_MASK_ADD) >= 0 ||
       errno == ENOENT);  // a dangling link: its target may come later, with a new link
  if (there) {
    if (folderWatch_ >= 0) (void)::inotify_rm_watch(files_, folderWatch_);
    folderWatch_ = -1;
    return true;
  }
  if (folderWatch_ < 0) {
    folderWatch_ = ::inotify_add_watch(files_, folder_.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
    if (folderWatch_ >= 0 && ::access(zoneFile_.c_str(), F_OK) == 0) return watchPath();
  }
  return false;
}

bool TimeZoneWatch::notice(bool filesReadable, bool mountsChanged) {
  bool changed = false;
  if (filesReadable && files_ >= 0) {
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = ::read(files_, events, sizeof events)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(events + at);
        // In the folder only the zone file's name matters; the path's own events have none.
        // A watch's end (IN_IGNORED after its inode went) is no change of its own.
        if ((e->mask & IN_IGNORED) == 0 && (e->len == 0 || std::string_view(e->name) == name_)) changed = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    if (changed) (void)watchPath();
  }
  // Any mount or unmount: a zone file may have been bound over the path.
  if (mountsChanged && mounts_ >= 0) {
    changed = true;
    if (files_ >= 0) (void)watchPath();
  }
  if (changed) changed_ = true;
  return changed;
}

TEVORIN_EVERY_TICK bool TimeZoneWatch::takeChange() {
  const bool changed = changed_;
  changed_ = files_ < 0 || mounts_ < 0;
  return changed;
}

TEVORIN_EVERY_TICK platform::Date LocalDate::at(std::time_t now, bool zoneChanged) {
  // A clock set back or forward, or a new zone, reads the date again.
  if (!zoneChanged && now >= from_ && now < until_) return date_;
  std::tm local{};
  localtime_r(&now, &local);
  date_ = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  std::tm midnight{};
  midnight.tm_year = local.tm_year;
  midnight.tm_mon = local.tm_mon;
  midnight.tm_mday = local.tm_mday;
  midnight.tm_isdst = -1;  // whichever offset holds then
  std::tm next = midnight;
  ++next.tm_mday;
  from_ = std::mktime(&midnight);
  until_ = std::mktime(&next);
  // A day that the zone's rules do not place around `now` is read again on every call.
  if (from_ == -1 || until_ == -1 || from_ > now || until_ <= now) from_ = until_ = 0;
  return date_;
}

WallClockAlarm::WallClockAlarm() {
  fd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd_ < 0) {
    throw platform::ProgramError(std::string("cannot make the timer for the next day (timerfd_create): ") +
                                 std::strerror(errno));
  }
}

WallClockAlarm::~WallClockAlarm() { ::close(fd_); }

TEVORIN_EVERY_TICK Result WallClockAlarm::set(std::time_t at) {
  if (at == at_) return {};
  itimerspec when{};
  when.it_value.tv_sec = at;
  // Absolute on the wall clock, and cancelled by a clock set either way, which makes the
  // descriptor readable at once: the date may be another one then.
  if (::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) != 0) {
    at_ = 0;
    return Result::failed(std::string("cannot set the timer for the next day (timerfd_settime): ") +
                          std::strerror(errno));
  }
  at_ = at;
  return {};
}

void WallClockAlarm::take() {
  // The count of expiries, or ECANCELED after a clock set; nothing to read when neither.
  std::uint64_t expiries = 0;
  (void)::read(fd_, &expiries, sizeof expiries);
  at_ = 0;
}

}  // namespace x11
