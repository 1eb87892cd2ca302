/*
 * Checks which registry values and system calls come out of SetWallpaper and SaveRegString, and in
 * what order. Each test runs them against a TestHost, then compares its recorded call texts and
 * the raw bytes left in its registry. No real registry or desktop is touched.
 */
#include "wallpaper/wallpaper.h"

#include <gtest/gtest.h>

#include "tests/test_host.h"

namespace {

using testhost::TestHost;

// Must equal the name RegOpenKeyA builds in TestHost, root prefix included, or the lookups find
// nothing.
const std::string kDesktop = "HKEY_CURRENT_USER\\Control Panel\\Desktop";

// The registry and system calls of one SetWallpaper, without handle values.
std::vector<std::string> wallpaperCalls(const TestHost& host) {
  std::vector<std::string> out;
  for (const auto& c : host.calls) {
    const std::string& t = c.text;
    if (t.rfind("RegSetValueExA", 0) == 0) {
      // "RegSetValueExA" and its space fill positions 0 to 14, so the search from 15 finds the
      // space after the handle. "RegSetValueExA 256 TileWallpaper ..." becomes "set TileWallpaper
      // ...".
      out.push_back("set " + t.substr(t.find(' ', 15) + 1));
    } else if (t.rfind("SystemParametersInfoA", 0) == 0) {
      out.push_back(t);
    }
  }
  return out;
}

TEST(SetWallpaper, EachStyleWritesItsValuesInOrderThenInstalls) {
  struct Case {
    std::string style, tile, wallpaperStyle;
  };
  // Matching is exact: other case, other spelling, a trailing space and an empty style all get the
  // values of Stretch.
  const Case cases[] = {
      {"Stretch", "0", "2"}, {"Tile", "1", "0"}, {"Center", "0", "0"}, {"stretch", "0", "2"},
      {"", "0", "2"},        {"TILE", "0", "2"}, {"Centre", "0", "2"}, {"Tile ", "0", "2"},
  };
  for (const Case& c : cases) {
    // A new host for each style keeps calls and values of the previous one out of the comparison.
    TestHost host;
    mdlMain::SetWallpaper(host, "C:\\Users\\ann\\Documents\\currwall.bmp", c.style);
    const std::vector<std::string> expected = {
        "set TileWallpaper reserved=0 type=1 size=2",
        "set WallpaperStyle reserved=0 type=1 size=2",
        "SystemParametersInfoA 20 0 C:\\Users\\ann\\Documents\\currwall.bmp 3",
    };
    EXPECT_EQ(wallpaperCalls(host), expected) << "style '" << c.style << "'";
    // The data is the text with its terminating zero byte.
    EXPECT_EQ(host.registry[kDesktop]["TileWallpaper"], c.tile + '\0') << c.style;
    EXPECT_EQ(host.registry[kDesktop]["WallpaperStyle"], c.wallpaperStyle + '\0') << c.style;
  }
}

TEST(SaveRegString, OpensWritesFlushesAndClosesTheSameKey) {
  TestHost host;
  mdlMain::SaveRegString(host, static_cast<std::int32_t>(0x80000001u), "Control Panel\\Desktop",
                         "WallpaperStyle", "2");
  // The first handle a new TestHost gives out.
  const std::string key = std::to_string(0x100);
  const std::vector<std::string> expected = {
      "RegOpenKeyA " + std::to_string(platform::HKEY_CURRENT_USER) + " Control Panel\\Desktop",
      "RegSetValueExA " + key + " WallpaperStyle reserved=0 type=1 size=2",
      "RegFlushKey " + key,
      "RegCloseKey " + key,
  };
  std::vector<std::string> texts;
  for (const auto& c : host.calls) texts.push_back(c.text);
  EXPECT_EQ(texts, expected);
  // The explicit length keeps the zero byte, at which the plain constructor would stop.
  EXPECT_EQ(host.registry[kDesktop]["WallpaperStyle"], std::string("2\0", 2));
}

TEST(SaveRegString, MissingKeyStillAttemptsEveryStepThroughANullHandleAndCreatesNothing) {
  TestHost host;
  host.desktopKeyExists = false;
  mdlMain::SetWallpaper(host, "C:\\w.bmp", "Stretch");
  // The space after 0 ends the handle, so only writes through handle 0 count; there is one for
  // each of the two values.
  EXPECT_EQ(host.callsStartingWith("RegSetValueExA 0 ").size(), 2u);
  EXPECT_EQ(host.callsStartingWith("RegFlushKey 0").size(), 2u);
  EXPECT_EQ(host.callsStartingWith("RegCloseKey 0").size(), 2u);
  // Reading with registry[kDesktop] would itself insert the key, so the map is tested as a whole.
  EXPECT_TRUE(host.registry.empty());
  EXPECT_EQ(host.callsStartingWith("SystemParametersInfoA 20 0 C:\\w.bmp 3").size(), 1u);
}

TEST(SetWallpaper, SamePathTwiceInstallsTwice) {
  TestHost host;
  mdlMain::SetWallpaper(host, "C:\\w.bmp", "Stretch");
  mdlMain::SetWallpaper(host, "C:\\w.bmp", "Stretch");
  EXPECT_EQ(host.callsStartingWith("SystemParametersInfoA").size(), 2u);
}

}  // namespace
