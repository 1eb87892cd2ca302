#include "platform/x11/x11_time_zone.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/x11/x11_report.h"

namespace x11 {
namespace {

constexpr const char* kZoneFile = "/etc/localtime";
constexpr const char* kZoneFolder = "/etc";

}  // namespace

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

TimeZoneWatch::TimeZoneWatch() {
  files_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // A zone set anew replaces the link (or the file) by a rename, or removes it and makes it
  // again; only changes of the folder's names, not of its files' contents, are asked for.
  if (files_ >= 0 && ::inotify_add_watch(files_, kZoneFolder,
                                         IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR) < 0) {
    ::close(files_);
    files_ = -1;
  }
  if (files_ >= 0) watchFile();
  mounts_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
}

TimeZoneWatch::~TimeZoneWatch() {
  if (files_ >= 0) ::close(files_);
  if (mounts_ >= 0) ::close(mounts_);
}

// The file that the link names: a zone rewritten in place. Watched again after each event,
// since the file the path leads to may be another one by then; a missing file is seen by
// the folder's watch when it comes back.
void TimeZoneWatch::watchFile() {
  (void)::inotify_add_watch(files_, kZoneFile, IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF);
}

void TimeZoneWatch::notice(bool filesReadable, bool mountsChanged) {
  if (filesReadable && files_ >= 0) {
    alignas(inotify_event) char events[4096];
    bool any = false;
    for (ssize_t n; (n = ::read(files_, events, sizeof events)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(events + at);
        // In the folder only "localtime" matters; the file's own events have no name.
        if (e->len == 0 || std::string_view(e->name) == "localtime") any = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    if (any) {
      changed_ = true;
      watchFile();
    }
  }
  // Any mount or unmount: a zone file may have been bound over the path.
  if (mountsChanged && mounts_ >= 0) {
    changed_ = true;
    if (files_ >= 0) watchFile();
  }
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

}  // namespace x11
