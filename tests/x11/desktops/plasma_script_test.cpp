// The script that sets Plasma's wallpaper: the picture's path reaches it as data, never
// as script, whatever the path holds.
#include <gtest/gtest.h>

#include "platform/x11/desktops/x11_file_uri.h"
#include "platform/x11/desktops/x11_setter_plasma.h"

namespace {

using x11::WallpaperStyle;

TEST(PlasmaScript, JavascriptStringEscapesQuotesBackslashesAndLineBreaks) {
  const struct {
    const char* text;
    // The expected text has two layers of escaping, C++'s over JavaScript's: the input a\'); must
    // come out as a\\\');. Were only the quote escaped, the result a\\'); would read as one
    // backslash followed by a quote that ends the string, and evil() would run as script.
    const char* literal;
  } cases[] = {
      {"plain", "'plain'"},
      {"it's", "'it\\'s'"},
      {"a\\'); evil(); ('", "'a\\\\\\'); evil(); (\\''"},
      {"\"double\"", "'\"double\"'"},
      {"line\nbreak\r\t", "'line\\x0abreak\\x0d\\x09'"},
      {"sep\xe2\x80\xa8par\xe2\x80\xa9", "'sep\\u2028par\\u2029'"},
      {"\xc3\xbc\xe2\x80\xa6", "'\xc3\xbc\xe2\x80\xa6'"},  // other letters and signs stay as they are
  };
  for (const auto& c : cases) EXPECT_EQ(x11::javascriptString(c.text), c.literal) << c.text;
}

TEST(PlasmaScript, SetsEveryDesktopsImageInTheStylesFillMode) {
  const struct {
    WallpaperStyle style;
    const char* fillMode;
  } cases[] = {
      {WallpaperStyle::Stretch, "d.writeConfig('FillMode', 0);"},
      {WallpaperStyle::Tile, "d.writeConfig('FillMode', 3);"},
      {WallpaperStyle::Center, "d.writeConfig('FillMode', 6);"},
  };
  for (const auto& c : cases) {
    const std::string script = x11::plasmaWallpaperScript("/w/it's.bmp", c.style);
    // The apostrophe of it's arrives as %27 from the URI encoding, so the literal needs no
    // backslash here; the third slash starts the absolute path after an empty host.
    EXPECT_NE(script.find("var image = 'file:///w/it%27s.bmp';"), std::string::npos) << script;
    EXPECT_NE(script.find("d.wallpaperPlugin = 'org.kde.image';"), std::string::npos) << script;
    EXPECT_NE(script.find("d.writeConfig('Image', image);"), std::string::npos) << script;
    // Each case holds the whole statement, so a stray 0, 3 or 6 elsewhere in the script cannot
    // satisfy the search.
    EXPECT_NE(script.find(c.fillMode), std::string::npos) << script;
  }
}

}  // namespace

namespace {

// With screens of their own pictures, the desktop on each screen whose rectangle is one
// of theirs gets that picture, and every other desktop the one picture.
TEST(PlasmaScript, GivesTheDesktopOnAScreenItsOwnPicture) {
  const std::string script = x11::plasmaWallpaperScript(
      "/w/all.bmp", WallpaperStyle::Stretch, {{1440, 0, 1280, 1024, "/w/it's-4.bmp"}, {0, 900, 1024, 768, "/w/2.bmp"}});
  EXPECT_NE(script.find("var image = 'file:///w/all.bmp';"), std::string::npos) << script;
  EXPECT_NE(script.find("var screens = [[1440, 0, 1280, 1024, 'file:///w/it%27s-4.bmp'], [0, 900, 1024, 768, "
                        "'file:///w/2.bmp'], ];"),
            std::string::npos)
      << script;
  EXPECT_NE(script.find("screenGeometry(d.screen)"), std::string::npos) << script;
  EXPECT_NE(script.find("d.writeConfig('Image', own);"), std::string::npos) << script;
  EXPECT_EQ(script.find("d.writeConfig('Image', image);"), std::string::npos) << script;
}

}  // namespace
