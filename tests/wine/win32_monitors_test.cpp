// The other monitors' cards through the desktop wallpaper object: each monitor it lists
// is matched to its card by its rectangle, and only a card other than the picture every
// monitor has is set.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/win32/win32_monitors.h"

namespace {

class FakeWallpapers : public win32::MonitorWallpapers {
 public:
  std::vector<platform::Monitor> listed;  // a width of 0: a monitor without a rectangle
  std::vector<std::pair<unsigned, std::string>> set;
  std::string refuse;  // the path whose SetWallpaper fails

  unsigned count() override { return static_cast<unsigned>(listed.size()); }
  bool rect(unsigned index, platform::Monitor& monitor) override {
    monitor = listed[index];
    return monitor.width > 0;
  }
  win32::Result setWallpaper(unsigned index, const std::string& path) override {
    if (path == refuse) return win32::Result::failed("IDesktopWallpaper::SetWallpaper failed for " + path);
    set.emplace_back(index, path);
    return {};
  }
};

const std::string kCurrwall = "C:\\Users\\ann\\Documents\\currwall.bmp";
const std::string kCard4 = "C:\\Users\\ann\\AppData\\Local\\Calendar Tevorin\\card-4.bmp";
const std::string kCard2 = "C:\\Users\\ann\\AppData\\Local\\Calendar Tevorin\\card-2.bmp";

TEST(MonitorCards, EachListedMonitorGetsTheCardAtItsRectangle) {
  FakeWallpapers wallpapers;
  // The object lists them in an order of its own, one of them detached.
  wallpapers.listed = {{1440, 0, 1280, 1024, false}, {0, 0, 0, 0, false}, {0, 0, 1440, 900, false},
                       {-1024, 0, 1024, 768, false}, {2720, 0, 800, 600, false}};
  const std::vector<platform::MonitorCard> cards = {{{0, 0, 1440, 900, true}, kCurrwall},
                                                    {{1440, 0, 1280, 1024, false}, kCard4},
                                                    {{-1024, 0, 1024, 768, false}, kCard2}};
  ASSERT_EQ(win32::giveMonitorsTheirCards(wallpapers, cards, kCurrwall).error(), "");
  // The primary keeps what SystemParametersInfoA gave it; a monitor with no card too.
  EXPECT_EQ(wallpapers.set, (std::vector<std::pair<unsigned, std::string>>{{0, kCard4}, {3, kCard2}}));
}

TEST(MonitorCards, AFailedSetIsTheInstallationsFailure) {
  FakeWallpapers wallpapers;
  wallpapers.listed = {{1440, 0, 1280, 1024, false}, {-1024, 0, 1024, 768, false}};
  wallpapers.refuse = kCard4;
  const std::vector<platform::MonitorCard> cards = {{{1440, 0, 1280, 1024, false}, kCard4},
                                                    {{-1024, 0, 1024, 768, false}, kCard2}};
  EXPECT_EQ(win32::giveMonitorsTheirCards(wallpapers, cards, kCurrwall).error(),
            "IDesktopWallpaper::SetWallpaper failed for " + kCard4);
  EXPECT_TRUE(wallpapers.set.empty());
}

TEST(MonitorCards, TheSystemListsTheMonitorsWithOnePrimary) {
  const std::vector<platform::Monitor> monitors = win32::displayMonitors();
  ASSERT_FALSE(monitors.empty());
  EXPECT_EQ(std::count_if(monitors.begin(), monitors.end(), [](const platform::Monitor& m) { return m.primary; }), 1);
  for (const platform::Monitor& m : monitors) EXPECT_GT(m.width * m.height, 0);
}

}  // namespace
