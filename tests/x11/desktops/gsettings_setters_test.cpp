// The GSettings desktops' setters against the desktops' own installed schemas, written to
// GLib's memory backend (so no user's settings are touched): each names the copy in the
// form its desktop reads and maps the style onto picture-options.
#include <gtest/gtest.h>

#include <string>

#include "platform/x11/desktops/x11_file_uri.h"
#include "platform/x11/ipc/x11_gio.h"
#include "platform/x11/desktops/x11_wallpaper_setter.h"

namespace {

using x11::WallpaperStyle;

TEST(FileUri, EncodesEverythingButUnreservedCharactersAndSlashes) {
  struct Case {
    const char* path;
    const char* uri;
  } cases[] = {
      {"/home/me/.local/share/calendar-tevorin/wall-1.bmp", "file:///home/me/.local/share/calendar-tevorin/wall-1.bmp"},
      {"/home/a b/it's \"x\".bmp", "file:///home/a%20b/it%27s%20%22x%22.bmp"},
      {"/tmp/100%/back\\slash;$(x)`y`.bmp", "file:///tmp/100%25/back%5Cslash%3B%24%28x%29%60y%60.bmp"},
      {"/tmp/\xc3\xa9t\xc3\xa9/#?.bmp", "file:///tmp/%C3%A9t%C3%A9/%23%3F.bmp"},
  };
  for (const Case& c : cases) EXPECT_EQ(x11::fileUri(c.path), c.uri);
}

struct SetterCase {
  const x11::DesktopSetter& (*setter)();
  const char* schema;
  std::vector<const char*> pictureKeys;
  bool takesUri;  // a file:// URI, else a plain path
};

class GsettingsSetter : public testing::TestWithParam<SetterCase> {};

TEST_P(GsettingsSetter, NamesTheCopyAndMapsTheStyle) {
  const SetterCase& c = GetParam();
  ASSERT_TRUE(x11::gsettingsHasSchema(c.schema)) << c.schema << " is not installed";
  struct StyleCase {
    WallpaperStyle style;
    const char* options;
  } styles[] = {
      {WallpaperStyle::Stretch, "'stretched'"},
      {WallpaperStyle::Tile, "'wallpaper'"},
      {WallpaperStyle::Center, "'centered'"},
  };
  int installation = 0;
  for (const StyleCase& s : styles) {
    // A path that would break out of a quoted GVariant string if it were spliced in.
    const std::string copy =
        "/home/a b/.local/share/calendar-tevorin/it's', 'x'\\ " + std::to_string(++installation) + ".bmp";
    const x11::WallpaperRequest request{copy, copy, s.style, {{"VNC-0", 0, 0, 1440, 900, true}}, nullptr, {}};
    SCOPED_TRACE(s.options);
    EXPECT_EQ(c.setter().set(request).error(), "");
    const std::string expected = x11::gvariantString(c.takesUri ? x11::fileUri(copy) : copy);
    for (const char* key : c.pictureKeys) EXPECT_EQ(x11::gsettingsGet(c.schema, key), expected) << key;
    EXPECT_EQ(x11::gsettingsGet(c.schema, "picture-options"), s.options);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, GsettingsSetter,
    testing::Values(SetterCase{x11::gnomeSetter, "org.gnome.desktop.background", {"picture-uri", "picture-uri-dark"}, true},
                    SetterCase{x11::cinnamonSetter, "org.cinnamon.desktop.background", {"picture-uri"}, true},
                    SetterCase{x11::mateSetter, "org.mate.background", {"picture-filename"}, false}),
    [](const testing::TestParamInfo<SetterCase>& info) { return info.param.setter().name; });

// Run on its own against a GNOME schema of the releases before the dark style (see
// CMakeLists.txt): the setter writes what that schema has, instead of failing on the
// missing key.
TEST(GsettingsSetterOlderGnome, SetsWithoutTheDarkPicture) {
  constexpr const char* kSchema = "org.gnome.desktop.background";
  ASSERT_TRUE(x11::gsettingsHasSchema(kSchema));
  ASSERT_EQ(x11::gsettingsGet(kSchema, "picture-uri-dark"), std::nullopt) << "run this test with the older schema";
  const std::string copy = "/home/me/.local/share/calendar-tevorin/wallpaper-1.bmp";
  EXPECT_EQ(x11::gnomeSetter().set({copy, copy, WallpaperStyle::Stretch, {}, nullptr, {}}).error(), "");
  EXPECT_EQ(x11::gsettingsGet(kSchema, "picture-uri"), x11::gvariantString(x11::fileUri(copy)));
  EXPECT_EQ(x11::gsettingsGet(kSchema, "picture-options"), "'stretched'");
}

// Run on its own with dconf and no session bus to reach its service (see
// CMakeLists.txt): the write is dropped, and the setter says so instead of succeeding.
TEST(GsettingsSetterUnstored, FailsNamingTheSchemaAndKey) {
  const x11::WallpaperRequest request{"/tmp/unstored-copy.bmp", "/tmp/unstored-copy.bmp", WallpaperStyle::Stretch, {}, nullptr, {}};
  const std::string error = x11::mateSetter().set(request).error();
  EXPECT_NE(error.find("org.mate.background picture-filename"), std::string::npos) << error;
}

// Run on its own with no schemas to be found (see CMakeLists.txt): a desktop whose
// schema is missing is an error of that setter, never an abort.
TEST(GsettingsSetterWithoutSchemas, FailsNamingTheSchema) {
  ASSERT_FALSE(x11::gsettingsHasSchema("org.gnome.desktop.background")) << "run this test with no schemas installed";
  const x11::WallpaperRequest request{"/tmp/copy.bmp", "/tmp/copy.bmp", WallpaperStyle::Stretch, {}, nullptr, {}};
  const std::pair<const x11::DesktopSetter& (*)(), const char*> cases[] = {
      {x11::gnomeSetter, "org.gnome.desktop.background"},
      {x11::cinnamonSetter, "org.cinnamon.desktop.background"},
      {x11::mateSetter, "org.mate.background"},
  };
  for (const auto& [setter, schema] : cases) {
    const std::string error = setter().set(request).error();
    EXPECT_NE(error.find(schema), std::string::npos) << setter().name << ": " << error;
  }
}

}  // namespace
