// What wakes the idle program: the time zone's watch tells of the zone file replaced,
// rewritten, removed and made again, and of nothing else in its folder; the wall-clock
// alarm goes off at its time and is set again after it went off.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "platform/x11/x11_time_zone.h"
#include "tests/x11/temp_folder.h"

namespace {

// Whether the descriptor is readable now (waitMs 0), or becomes so within waitMs.
bool readable(int fd, int waitMs = 0) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, waitMs) == 1;
}

class TimeZoneWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    x11test::writeFile(folder_ / "utc", "zone one");
    x11test::writeFile(folder_ / "tokyo", "zone two");
    std::filesystem::create_symlink(folder_ / "utc", zone());
  }
  std::string zone() const { return folder_ / "localtime"; }
  // Reads what the watch has to say, as the host does after a wait that saw it readable.
  static bool changed(x11::TimeZoneWatch& watch) {
    return readable(watch.filesFd()) && watch.notice(true, false);
  }
  x11test::TempFolder folder_;
};

TEST_F(TimeZoneWatchTest, TellsOfTheZoneFileAndOfNothingElseInItsFolder) {
  x11::TimeZoneWatch watch(zone());
  ASSERT_GE(watch.filesFd(), 0);

  // Other files of the folder come, change and go unheard.
  x11test::writeFile(folder_ / "mailcap.new", "x");
  std::filesystem::rename(folder_ / "mailcap.new", folder_ / "mailcap");
  std::filesystem::remove(folder_ / "mailcap");
  EXPECT_FALSE(readable(watch.filesFd()));

  // A new link renamed over the old one, as a zone set anew is.
  std::filesystem::create_symlink(folder_ / "tokyo", folder_ / "localtime.tmp");
  std::filesystem::rename(folder_ / "localtime.tmp", zone());
  EXPECT_TRUE(changed(watch));
  EXPECT_FALSE(readable(watch.filesFd()));

  // The file the new link leads to, rewritten in place.
  x11test::writeFile(folder_ / "tokyo", "zone two, new rules");
  EXPECT_TRUE(changed(watch));

  // Removed, then made again: both are heard, the second through the folder's watch.
  std::filesystem::remove(zone());
  EXPECT_TRUE(changed(watch));
  // Meanwhile the folder wakes the watch for each name that comes, but only the zone's
  // is a change.
  x11test::writeFile(folder_ / "other", "x");
  EXPECT_FALSE(changed(watch));
  std::filesystem::create_symlink(folder_ / "utc", zone());
  EXPECT_TRUE(changed(watch));

  // Back on the link: once the folder's watch has ended, its other names are not heard.
  EXPECT_FALSE(changed(watch));
  x11test::writeFile(folder_ / "another", "x");
  EXPECT_FALSE(readable(watch.filesFd()));
  x11test::writeFile(folder_ / "utc", "zone one, new rules");
  EXPECT_TRUE(changed(watch));
}

TEST_F(TimeZoneWatchTest, TakesAChangeOnceAndMissesNoneAtTheStart) {
  x11::TimeZoneWatch watch(zone());
  // The zone is read the first time in any case.
  EXPECT_TRUE(watch.takeChange());
  EXPECT_FALSE(watch.takeChange());
  std::filesystem::remove(zone());
  ASSERT_TRUE(changed(watch));
  EXPECT_TRUE(watch.takeChange());
  EXPECT_FALSE(watch.takeChange());
}

TEST(WallClockAlarmTest, GoesOffAtItsTimeAndIsSetAgainAfter) {
  x11::WallClockAlarm alarm;
  const std::time_t now = std::time(nullptr);

  ASSERT_TRUE(alarm.set(now + 3600).ok());
  EXPECT_FALSE(readable(alarm.fd()));

  // A time already past goes off at once.
  ASSERT_TRUE(alarm.set(now - 1).ok());
  EXPECT_TRUE(readable(alarm.fd(), 5000));
  alarm.take();
  EXPECT_FALSE(readable(alarm.fd()));

  // Once spent, the same time sets it again.
  ASSERT_TRUE(alarm.set(now - 1).ok());
  EXPECT_TRUE(readable(alarm.fd(), 5000));
  alarm.take();

  // A later time in place of an earlier one: the earlier one no longer goes off.
  ASSERT_TRUE(alarm.set(now - 1).ok());
  ASSERT_TRUE(alarm.set(now + 3600).ok());
  EXPECT_FALSE(readable(alarm.fd()));
}

}  // namespace
