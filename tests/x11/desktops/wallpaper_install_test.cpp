// Choosing the desktop's setter from the session's signs, and the installation around
// it: the desktop's own copy of the picture, the removal of older copies, the fallback.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "platform/x11/picture/x11_bmp.h"
#include "platform/x11/files/x11_files.h"
#include "platform/x11/desktops/x11_desktop_shown.h"
#include "platform/x11/desktops/x11_wallpaper.h"
#include "platform/x11/desktops/x11_wallpaper_choice.h"
#include "platform/x11/picture/x11_picture.h"
#include "tests/x11/temp_folder.h"

namespace {

using x11::DesktopSetter;
using x11::DesktopSigns;

x11::Result unused(const x11::WallpaperRequest&) { return x11::Result::failed("not called in these tests"); }

// Desktops with the signs they show, in the order the real list tries them.
const DesktopSetter kCinnamon{.name = "Cinnamon", .currentDesktopNames = {"X-Cinnamon"},
                              .desktopWindowClasses = {"nemo-desktop"}, .busNames = {"org.Cinnamon"},
                              .drawsOwnBackground = false, .set = unused};
const DesktopSetter kGnome{.name = "GNOME", .currentDesktopNames = {"GNOME"}, .busNames = {"org.gnome.Shell"},
                           .drawsOwnBackground = true, .set = unused};
const DesktopSetter kMate{.name = "MATE", .currentDesktopNames = {"MATE"}, .desktopWindowClasses = {"Caja"},
                          .rootProperties = {"CAJA_DESKTOP_WINDOW_ID"}, .drawsOwnBackground = true, .set = unused};
const DesktopSetter kXfce{.name = "XFCE", .currentDesktopNames = {"XFCE"}, .desktopWindowClasses = {"xfdesktop"},
                          .rootProperties = {"XFCE_DESKTOP_WINDOW"}, .busNames = {"org.xfce.Xfconf"},
                          .drawsOwnBackground = true, .set = unused};
const DesktopSetter kLxqt{.name = "LXQt", .currentDesktopNames = {"LXQt"}, .desktopWindowClasses = {"pcmanfm-qt"},
                          .busNames = {"org.pcmanfm.PCManFM"}, .drawsOwnBackground = true, .set = unused};
const DesktopSetter kLxde{.name = "LXDE", .currentDesktopNames = {"LXDE"}, .desktopWindowClasses = {"pcmanfm"},
                          .drawsOwnBackground = true, .set = unused};
const std::vector<const DesktopSetter*> kSetters = {&kCinnamon, &kGnome, &kMate, &kXfce, &kLxqt, &kLxde};

TEST(DesktopChoice, CurrentDesktopFirstThenWindowsThenRootPropertiesThenBusNames) {
  struct Case {
    const char* currentDesktop;
    std::vector<DesktopSigns::Window> windows;
    std::vector<std::string> rootProperties;
    std::set<std::string> owners;
    const char* expected;  // nullptr: no desktop found
  } cases[] = {
      {"XFCE", {}, {}, {}, "XFCE"},
      {"x-cinnamon", {}, {}, {}, "Cinnamon"},                          // without case
      {"ubuntu:GNOME", {}, {}, {}, "GNOME"},                           // the first entry that names one
      {"MATE:GNOME", {}, {}, {}, "MATE"},
      {"XFCE", {{"desktop_window", "Caja"}}, {}, {}, "XFCE"},           // the session's word beats the signs
      {"Budgie", {{"desktop_window", "Caja"}}, {}, {}, "MATE"},         // an unknown name: the signs decide
      {"", {{"pcmanfm", "Pcmanfm"}}, {}, {"org.pcmanfm.PCManFM"}, "LXDE"},  // a window beats a bus name
      {"", {{"pcmanfm-qt", "pcmanfm-qt"}}, {}, {}, "LXQt"},
      {"", {}, {"XFCE_DESKTOP_WINDOW"}, {"org.gnome.Shell"}, "XFCE"},  // a root property beats a bus name
      {"", {}, {"CAJA_DESKTOP_WINDOW_ID"}, {}, "MATE"},
      {"", {}, {}, {"org.xfce.Xfconf"}, "XFCE"},
      {"", {}, {}, {"org.Cinnamon", "org.gnome.Shell"}, "Cinnamon"},   // the list's order
      {"", {{"spacefm", "SpaceFM"}}, {}, {}, nullptr},
      {"::", {}, {}, {}, nullptr},
      {"", {}, {}, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.currentDesktop) + " / " + (c.expected ? c.expected : "none"));
    const DesktopSigns signs{c.windows, c.rootProperties};
    const DesktopSetter* chosen = x11::chooseSetter(
        kSetters, c.currentDesktop, signs, [&](const std::string& name) { return c.owners.count(name) > 0; });
    if (c.expected == nullptr) {
      EXPECT_EQ(chosen, nullptr) << chosen->name;
    } else {
      ASSERT_NE(chosen, nullptr);
      EXPECT_EQ(chosen->name, c.expected);
    }
  }
}

TEST(DesktopChoice, TheRootIsCoveredByDesktopsThatPaintTheirOwnBackground) {
  struct Case {
    std::vector<DesktopSigns::Window> windows;
    std::vector<std::string> rootProperties;
    const char* named;  // nullptr: the root is not covered
  } cases[] = {
      {{}, {}, nullptr},
      {{{"nemo-desktop", "Nemo-desktop"}}, {}, nullptr},  // Cinnamon's desktop shows the root through
      {{{"desktop_window", "Caja"}}, {}, "MATE"},
      {{}, {"CAJA_DESKTOP_WINDOW_ID"}, "MATE"},
      {{{"spacefm", "SpaceFM"}}, {}, "spacefm"},  // unknown desktop windows are taken to cover it
  };
  for (const Case& c : cases) {
    const std::string covered = x11::rootCoveredBy(kSetters, {c.windows, c.rootProperties});
    if (c.named == nullptr) {
      EXPECT_EQ(covered, "");
    } else {
      EXPECT_NE(covered.find(c.named), std::string::npos) << covered;
    }
  }
}

// The installation reads every desktop's signs once; a setter's check that its own
// desktop is drawing counts only its own windows and root properties among them.
TEST(DesktopShown, CountsOnlyTheSettersOwnSignsAmongEveryDesktops) {
  struct Case {
    std::vector<DesktopSigns::Window> windows;
    std::vector<std::string> rootProperties;
    bool shown;
  } cases[] = {
      {{{"xfdesktop", "Xfdesktop"}}, {}, true},
      {{{"", "XFDESKTOP"}}, {}, true},  // by its class, in any case
      {{}, {"XFCE_DESKTOP_WINDOW"}, true},
      {{}, {}, false},
      {{{"desktop_window", "Caja"}}, {"CAJA_DESKTOP_WINDOW_ID"}, false},  // another desktop's
  };
  for (const Case& c : cases) {
    const x11::Result shown = x11::desktopShown(kXfce, {c.windows, c.rootProperties});
    EXPECT_EQ(shown.ok(), c.shown) << shown.error();
    if (!c.shown) {
      EXPECT_NE(shown.error().find("xfdesktop"), std::string::npos) << shown.error();
    }
  }
}

// What the fake setters were handed, and what they answer.
struct Call {
  std::string copyPath, copyContent;
  x11::Image picture;
  x11::WallpaperStyle style;
  std::size_t monitors;
  _XDisplay* display;
  std::vector<std::string> rootProperties;  // of the signs it was handed
};
std::vector<Call> desktopCalls, rootCalls;
std::string desktopAnswer;

// What a setter was handed, the picture as it reads it from the bitmap it is given.
Call record(const x11::WallpaperRequest& r) {
  x11::Image picture;
  EXPECT_EQ(x11::loadBmpFile(r.bitmapPath, picture).error(), "");
  return {r.copyPath, r.copyPath.empty() ? "" : x11test::readFile(r.copyPath), picture, r.style,
          r.monitors.size(), r.display, r.signs.rootProperties};
}
x11::Result fakeDesktop(const x11::WallpaperRequest& r) {
  desktopCalls.push_back(record(r));
  return desktopAnswer.empty() ? x11::Result() : x11::Result::failed(desktopAnswer);
}
x11::Result fakeRoot(const x11::WallpaperRequest& r) {
  rootCalls.push_back(record(r));
  return {};
}
const DesktopSetter kFakeDesktop{.name = "XFCE", .drawsOwnBackground = true, .set = fakeDesktop};
const DesktopSetter kFakeRoot{.name = "the root window", .drawsOwnBackground = false, .set = fakeRoot};

class Installing : public ::testing::Test {
 protected:
  void SetUp() override {
    desktopCalls.clear();
    rootCalls.clear();
    desktopAnswer = "";
    installation.desktop = &kFakeDesktop;
    installation.fallback = &kFakeRoot;
    installation.copyFolder = folder / "data/calendar-tevorin";
    installation.copyOwner = "1.0";
    installation.monitors = {{"A", 0, 0, 4, 3, true}, {"B", 4, 0, 4, 3, false}};
  }
  // Saves a small bitmap whose first pixel is `rgb` as currwall.bmp, replacing the file
  // as the program saves it; returns its bytes.
  std::string writeBitmap(std::uint32_t rgb) {
    x11::Image image(4, 3, 0x102030);
    image.at(0, 0) = rgb;
    const std::string bytes = x11::encodeBmp(image);
    EXPECT_EQ(x11::replaceFileWhole(bitmap, bytes).error(), "");
    return bytes;
  }
  bool install() { return x11::installBitmap(bitmap, x11::WallpaperStyle::Stretch, installation).shown; }

  x11test::TempFolder folder;
  std::string bitmap = folder / "currwall.bmp";
  x11::Installation installation;
};

// The copies of display 1, screen 0: the desktop gets a new name each time, and once it
// has it the older copies of that display go, an earlier program's too; another
// display's copy and the user's files stay.
TEST_F(Installing, EachInstallationGivesTheDesktopACopyUnderANewNameAndRemovesOnlyThisDisplaysOlderOnes) {
  std::filesystem::create_directories(installation.copyFolder);
  const std::set<std::string> kept = {"notes.txt", "wallpaper-1.0-bmp", "wallpaper-1.1-77-3.bmp",
                                      "wallpaper-11.0-77-12.bmp"};
  for (const std::string& name : kept) x11test::writeFile(installation.copyFolder + "/" + name, "not a copy for 1.0");
  x11test::writeFile(installation.copyFolder + "/wallpaper-1.0-77-9.bmp", "an earlier program's copy for 1.0");
  const std::string process = "-" + std::to_string(::getpid()) + "-";
  std::set<std::string> names;
  for (const std::uint32_t rgb : {0xFF0000u, 0x00FF00u, 0x0000FFu}) {
    SCOPED_TRACE(rgb);
    const std::string bytes = writeBitmap(rgb);
    ASSERT_TRUE(install());
    ASSERT_EQ(desktopCalls.size(), names.size() + 1);
    const Call& call = desktopCalls.back();
    const std::filesystem::path copy(call.copyPath);
    EXPECT_EQ(copy.parent_path(), installation.copyFolder);
    EXPECT_EQ(copy.filename(), "wallpaper-1.0" + process + std::to_string(10 + names.size()) + ".bmp");
    EXPECT_TRUE(names.insert(copy.filename().string()).second) << "a name used before: " << copy;
    EXPECT_EQ(call.copyContent, bytes);
    EXPECT_EQ(call.picture.at(0, 0), rgb);
    EXPECT_EQ(call.style, x11::WallpaperStyle::Stretch);
    EXPECT_EQ(call.monitors, 2u);
    std::set<std::string> left = kept;
    left.insert(copy.filename().string());
    std::string expected;
    for (const std::string& name : left) expected += name + " ";
    EXPECT_EQ(x11test::listFolder(installation.copyFolder), expected);
  }
  EXPECT_TRUE(rootCalls.empty());
}

// On the bitmap's own file system the copy is a second name of the bitmap, which the
// next save replaces by a new file: the copy keeps its bytes, and none were copied.
// On another file system the bytes are copied.
TEST_F(Installing, TheCopyIsALinkToTheBitmapOrOnAnotherFileSystemABytewiseCopy) {
  const std::string first = writeBitmap(0xFF0000);
  ASSERT_TRUE(install());
  const std::string copy = desktopCalls.back().copyPath;
  struct stat copied {}, saved {};
  ASSERT_EQ(::stat(copy.c_str(), &copied), 0);
  ASSERT_EQ(::stat(bitmap.c_str(), &saved), 0);
  EXPECT_EQ(copied.st_ino, saved.st_ino);
  writeBitmap(0x00FF00);
  EXPECT_EQ(x11test::readFile(copy), first);

  if (!std::filesystem::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm for another file system";
  const x11test::TempFolder memory("/dev/shm");
  struct stat other {};
  ASSERT_EQ(::stat(memory.path().c_str(), &other), 0);
  if (other.st_dev == saved.st_dev) GTEST_SKIP() << "/dev/shm is on the bitmap's file system";
  installation.copyFolder = memory / "calendar-tevorin";
  const std::string second = writeBitmap(0x0000FF);
  ASSERT_TRUE(install());
  EXPECT_EQ(desktopCalls.back().copyContent, second);
  EXPECT_EQ(std::filesystem::path(desktopCalls.back().copyPath).parent_path(), installation.copyFolder);
}

// A desktop that takes only plain paths gets its copy in the plain copy folder when the
// copy folder's path is not plain; with no such folder it is not called, stderr names the
// path, and the root window shows the picture.
TEST_F(Installing, APathThatIsNotPlainReachesOnlyDesktopsThatTakeAnyPath) {
  const std::string odd = folder / "H\xff\xfe/calendar-tevorin", lines = folder / "two\nlines/calendar-tevorin";
  const std::string plain = folder / "run/calendar-tevorin";
  std::filesystem::create_directories(folder / "run");
  const DesktopSetter kAnyPath{.name = "GNOME", .drawsOwnBackground = true, .set = fakeDesktop, .takesAnyPath = true};
  struct Case {
    const DesktopSetter* desktop;
    std::string copyFolder, plainCopyFolder;
    std::string copiedTo;  // "": the desktop is not called
    const char* named;     // in the message on stderr
  } cases[] = {
      {&kFakeDesktop, odd, plain, plain, nullptr},
      {&kFakeDesktop, lines, plain, plain, nullptr},
      {&kAnyPath, odd, plain, odd, nullptr},
      {&kAnyPath, lines, "", lines, nullptr},
      {&kFakeDesktop, odd, "", "", "H\\xff\\xfe/calendar-tevorin is not UTF-8 text"},
      {&kFakeDesktop, lines, "", "", "two\\x0alines/calendar-tevorin holds a line break"},
      {&kFakeDesktop, odd, lines, "", "two\\x0alines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    desktopCalls.clear();
    rootCalls.clear();
    installation.desktop = c.desktop;
    installation.copyFolder = c.copyFolder;
    installation.plainCopyFolder = c.plainCopyFolder;
    writeBitmap(0x00FF00);
    testing::internal::CaptureStderr();
    EXPECT_EQ(install(), !c.copiedTo.empty());
    const std::string message = testing::internal::GetCapturedStderr();
    if (c.copiedTo.empty()) {
      EXPECT_TRUE(desktopCalls.empty());
      EXPECT_NE(message.find(c.named), std::string::npos) << message;
      EXPECT_NE(message.find("XFCE"), std::string::npos) << message;
      ASSERT_EQ(rootCalls.size(), 1u);
      EXPECT_EQ(rootCalls[0].picture.at(0, 0), 0x00FF00u);
    } else {
      ASSERT_EQ(desktopCalls.size(), 1u);
      EXPECT_EQ(std::filesystem::path(desktopCalls[0].copyPath).parent_path(), c.copiedTo);
      EXPECT_EQ(desktopCalls[0].picture.at(0, 0), 0x00FF00u);
      EXPECT_TRUE(rootCalls.empty());
    }
  }
  struct stat made {};
  ASSERT_EQ(::stat(plain.c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 0777, 0700u) << "the runtime folder's copies are the user's alone";
}

// The copy goes only to a folder of the user's own, and a folder that is not one is
// named with the reason: then the next place takes the copy, as for a path that is not
// plain: the runtime folder's copy folder, or the root window with its line. As root the
// test can give a folder to another owner (uid 4002), who is not the test's user.
TEST_F(Installing, ACopyGoesOnlyToAFolderOfTheUsersOwnElseToTheNextPlace) {
  const uid_t other = ::geteuid() == 4002 ? 4003 : 4002;
  const auto folderOf = [](const std::string& path, mode_t mode) {
    std::filesystem::create_directories(path);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  };
  const auto owned = [&](const std::string& path) {
    folderOf(path, 0700);
    ASSERT_EQ(::chown(path.c_str(), other, other), 0);
  };
  const auto linkTo = [&](const std::string& path, const std::string& target) {
    folderOf(target, 0700);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::create_symlink(target, path);
  };
  const std::string otherUid = "owned by uid " + std::to_string(other);
  struct Case {
    const char* what;
    bool needsRoot;
    bool plainData;  // the data folder's path is plain, so the desktop takes it
    std::function<void(const std::string& data, const std::string& runtime)> make;
    std::vector<std::string> named;  // in the line on stderr: the folders, and why
    bool toRuntime;                  // else the root window shows the picture
  };
  const std::vector<Case> cases = {
      {"another user's data folder", true, true, [&](const std::string& d, const std::string&) { owned(d); },
       {"/data/calendar-tevorin is not the user's own: " + otherUid}, true},
      {"a symbolic link", false, true, [&](const std::string& d, const std::string& r) { linkTo(d, r + "/../elsewhere"); },
       {"/data/calendar-tevorin is not the user's own: a symbolic link"}, true},
      {"mode 0777", false, true, [&](const std::string& d, const std::string&) { folderOf(d, 0777); },
       {"/data/calendar-tevorin is not the user's own: mode 0777"}, true},
      {"a file in its place", false, true,
       [&](const std::string& d, const std::string&) {
         folderOf(std::filesystem::path(d).parent_path(), 0700);
         x11test::writeFile(d, "a file");
       },
       {"/data/calendar-tevorin is not the user's own: not a folder"}, true},
      {"a missing runtime folder", false, false, [&](const std::string&, const std::string&) {},
       {"cannot open the folder ", "/run: it does not exist"}, false},
      {"the runtime folder a symbolic link", false, false,
       [&](const std::string&, const std::string& r) { linkTo(r, r + "-elsewhere"); },
       {"/run is not the user's own: a symbolic link"}, false},
      {"the runtime folder of mode 0777", false, false, [&](const std::string&, const std::string& r) { folderOf(r, 01777); },
       {"/run is not the user's own: mode 1777"}, false},
      {"another user's folder in the runtime folder", true, false,
       [&](const std::string&, const std::string& r) { owned(r + "/calendar-tevorin"); },
       {"/run/calendar-tevorin is not the user's own: " + otherUid}, false},
      {"neither folder the user's own", true, true,
       [&](const std::string& d, const std::string& r) {
         owned(d);
         folderOf(r + "/calendar-tevorin", 0770);
       },
       {"/data/calendar-tevorin is not the user's own: " + otherUid, "/run/calendar-tevorin is not the user's own: mode 0770"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && ::geteuid() != 0) continue;  // only the superuser gives a folder away
    const x11test::TempFolder base;
    const std::string data = base / (c.plainData ? "data/calendar-tevorin" : "H\xff/data/calendar-tevorin");
    const std::string runtime = base / "run";
    if (c.toRuntime) folderOf(runtime, 0700);
    c.make(data, runtime);
    installation.copyFolder = data;
    installation.plainCopyFolder = runtime + "/calendar-tevorin";
    desktopCalls.clear();
    rootCalls.clear();
    writeBitmap(0x00FF00);
    testing::internal::CaptureStderr();
    EXPECT_EQ(install(), c.toRuntime);
    const std::string message = testing::internal::GetCapturedStderr();
    if (c.toRuntime) {
      ASSERT_EQ(desktopCalls.size(), 1u);
      EXPECT_EQ(std::filesystem::path(desktopCalls[0].copyPath).parent_path(), installation.plainCopyFolder);
      EXPECT_TRUE(rootCalls.empty());
      EXPECT_NE(message.find("; the desktop's copy goes to " + installation.plainCopyFolder + " instead"), std::string::npos)
          << message;
    } else {
      EXPECT_TRUE(desktopCalls.empty());
      ASSERT_EQ(rootCalls.size(), 1u);
      EXPECT_NE(message.find("cannot set the wallpaper on XFCE: "), std::string::npos) << message;
      EXPECT_NE(message.find("; set on the root window instead"), std::string::npos) << message;
    }
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    for (const std::string& named : c.named) EXPECT_NE(message.find(named), std::string::npos) << named << "\n" << message;
    // Nothing reached a folder that is not the user's own.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base.path())) {
      if (entry.path().filename().string().starts_with("wallpaper-")) {
        EXPECT_EQ(entry.path().parent_path(), installation.plainCopyFolder);
      }
    }
  }
}

// Once the copy is made in the data folder again, this display's copies that an earlier
// installation made in the runtime folder go; another display's stay.
TEST_F(Installing, ACopyInTheDataFolderRemovesThisDisplaysCopiesInTheRuntimeFolder) {
  const std::string plain = folder / "run/calendar-tevorin";
  std::filesystem::create_directories(plain);
  x11test::writeFile(plain + "/wallpaper-1.0-77-4.bmp", "yesterday's copy for 1.0");
  x11test::writeFile(plain + "/wallpaper-2.0-77-4.bmp", "a copy for display 2");
  installation.plainCopyFolder = plain;
  writeBitmap(0x00FF00);
  ASSERT_TRUE(install());
  ASSERT_EQ(desktopCalls.size(), 1u);
  EXPECT_EQ(std::filesystem::path(desktopCalls[0].copyPath).parent_path(), installation.copyFolder);
  EXPECT_EQ(x11test::listFolder(plain), "wallpaper-2.0-77-4.bmp ");
}

TEST(CopyOwner, NamesTheDisplayAndTheScreenInFewSafeCharacters) {
  struct Case {
    const char* display;
    int screen;
    const char* owner;
  } cases[] = {
      {":1", 0, "1.0"},
      {":1.0", 1, "1.1"},  // the connection's screen, not the name's
      {"localhost:10.0", 0, "localhost_10.0"},
      {"host.example:2", 0, "host.example_2.0"},
      {"/tmp/launch-x/org.x:0", 0, "_tmp_launch_x_org.x_0.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(x11::copyOwner(c.display, c.screen), c.owner) << c.display;
}

TEST_F(Installing, AFailingDesktopSetterFallsBackToTheRootAndReportsIt) {
  writeBitmap(0xFF0000);
  ASSERT_TRUE(install());
  const std::string shown = x11test::listFolder(installation.copyFolder);
  writeBitmap(0x00FF00);
  desktopAnswer = "the call org.xfce.Xfconf.SetProperty failed: no such service";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(install());
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("XFCE"), std::string::npos) << message;
  EXPECT_NE(message.find(desktopAnswer), std::string::npos) << message;
  EXPECT_NE(message.find("instead"), std::string::npos) << message;
  ASSERT_EQ(rootCalls.size(), 1u);
  EXPECT_EQ(rootCalls[0].picture.at(0, 0), 0x00FF00u);
  EXPECT_EQ(rootCalls[0].monitors, 2u);
  // The desktop still shows the copy it had; the one it refused is gone.
  EXPECT_EQ(x11test::listFolder(installation.copyFolder), shown);
}

// The installation's one connection and the signs read on it reach the desktop's setter
// and, when that fails, the fallback: neither reads or connects again.
TEST_F(Installing, TheSettersAreHandedTheInstallationsConnectionAndSigns) {
  int server = 0;  // the fakes only pass the connection on
  installation.display = reinterpret_cast<_XDisplay*>(&server);
  installation.signs.rootProperties = {"XFCE_DESKTOP_WINDOW"};
  writeBitmap(0xFF0000);
  desktopAnswer = "refused";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(install());
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(desktopCalls.size(), 1u);
  ASSERT_EQ(rootCalls.size(), 1u);
  for (const Call& call : {desktopCalls[0], rootCalls[0]}) {
    EXPECT_EQ(call.display, installation.display);
    EXPECT_EQ(call.rootProperties, installation.signs.rootProperties);
  }
}

x11::Result notUp(const x11::WallpaperRequest&) { return x11::Result::failed("no desktop window of xfdesktop is shown"); }
x11::Result up(const x11::WallpaperRequest&) { return {}; }

// Whether the picture is shown, when the desktop's setter fails or its program is not up
// yet: the root window's picture counts only where nothing hides it. A desktop that is
// not up yet is awaited with no message while the root shows the picture.
TEST_F(Installing, ThePictureCountsAsShownOnlyWhereTheSessionSeesIt) {
  const DesktopSetter kLate{.name = "XFCE", .drawsOwnBackground = true, .set = fakeDesktop, .ready = notUp};
  const DesktopSetter kUp{.name = "XFCE", .drawsOwnBackground = true, .set = fakeDesktop, .ready = up};
  const DesktopSetter kShowsRoot{.name = "Cinnamon", .drawsOwnBackground = false, .set = fakeDesktop};
  struct Case {
    const char* what;
    const DesktopSetter* desktop;
    const char* answer;                          // the desktop setter's failure; "" when it succeeds
    std::vector<DesktopSigns::Window> windows;   // the signs the installation read
    bool shown, awaited, message;
  } cases[] = {
      {"the desktop takes it", &kUp, "", {}, true, false, false},
      {"its program is not up yet", &kLate, "", {}, true, true, false},
      {"not up, and another desktop window hides the root", &kLate, "", {{"spacefm", "SpaceFM"}}, false, true, true},
      {"its setter fails and it paints over the root", &kUp, "refused", {{"xfdesktop", "Xfdesktop"}}, false, false, true},
      {"its setter fails, its signs not read", &kUp, "refused", {}, false, false, true},
      {"its setter fails and it shows the root", &kShowsRoot, "refused", {}, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    desktopCalls.clear();
    rootCalls.clear();
    installation.desktop = c.desktop;
    installation.signs = {c.windows, {}};
    desktopAnswer = c.answer;
    writeBitmap(0x00FF00);
    testing::internal::CaptureStderr();
    const x11::Installed installed = x11::installBitmap(bitmap, x11::WallpaperStyle::Stretch, installation);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(installed.shown, c.shown);
    EXPECT_EQ(installed.awaited, c.awaited);
    EXPECT_EQ(installed.desktop, c.desktop);
    EXPECT_EQ(!message.empty(), c.message) << message;
    EXPECT_NE(message.find(installed.error), std::string::npos) << message;  // what the host's message can say
    EXPECT_EQ(desktopCalls.size(), c.awaited ? 0u : 1u) << "a desktop not up is not called";
    EXPECT_EQ(rootCalls.size(), std::string(c.answer).empty() && !c.awaited ? 0u : 1u);
  }
}

TEST_F(Installing, ACopyThatCannotBeMadeStillFallsBackToTheRoot) {
  writeBitmap(0x00FF00);
  x11test::writeFile(folder / "data", "a file where the folder would be");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(install());
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find(installation.copyFolder), std::string::npos) << message;
  EXPECT_TRUE(desktopCalls.empty());
  ASSERT_EQ(rootCalls.size(), 1u);
  EXPECT_EQ(rootCalls[0].picture.at(0, 0), 0x00FF00u);
}

TEST_F(Installing, UnderWaylandAFailingSetterHasNoFallback) {
  writeBitmap(0xFF0000);
  installation.fallback = nullptr;
  desktopAnswer = "the GSettings schema org.gnome.desktop.background is not installed";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(install());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("org.gnome.desktop.background"), std::string::npos);
  EXPECT_TRUE(rootCalls.empty());
  installation.desktop = nullptr;  // and no desktop at all
  testing::internal::CaptureStderr();
  EXPECT_FALSE(install());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no desktop"), std::string::npos);
}

TEST_F(Installing, WithoutADesktopTheRootGetsThePictureAndNoCopyIsMade) {
  writeBitmap(0x0000FF);
  installation.desktop = nullptr;
  EXPECT_TRUE(install());
  ASSERT_EQ(rootCalls.size(), 1u);
  EXPECT_EQ(rootCalls[0].picture.at(0, 0), 0x0000FFu);
  EXPECT_FALSE(std::filesystem::exists(installation.copyFolder));
}

TEST_F(Installing, ABitmapThatCannotBeReadSetsNothingAndLeavesNoCopy) {
  x11test::writeFile(bitmap, "BM not really");
  for (const DesktopSetter* desktop : {&kFakeDesktop, static_cast<const DesktopSetter*>(nullptr)}) {
    installation.desktop = desktop;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(install());
    EXPECT_NE(testing::internal::GetCapturedStderr().find(bitmap), std::string::npos);
  }
  EXPECT_TRUE(desktopCalls.empty());
  EXPECT_TRUE(rootCalls.empty());
  EXPECT_EQ(x11test::listFolder(installation.copyFolder), "");
}

}  // namespace

namespace {

// Copies of displays that have ended go once the desktop has the new copy, from both copy
// folders; those of displays still running, of other hosts and the user's files stay.
TEST_F(Installing, CopiesOfEndedDisplaysGoOnceTheDesktopHasTheNewOne) {
  installation.plainCopyFolder = folder / "runtime/calendar-tevorin";
  std::filesystem::create_directories(installation.copyFolder);
  std::filesystem::create_directories(installation.plainCopyFolder);
  ::chmod((folder / "runtime").c_str(), 0700);
  const std::vector<std::string> ended = {"wallpaper-7.0-77-3.bmp", "wallpaper-7.1-78-1.bmp"};
  const std::vector<std::string> kept = {"notes.txt", "wallpaper-8.0-77-2.bmp", "wallpaper-host_7.0-77-4.bmp",
                                         "wallpaper-7.0-x-1.bmp"};
  for (const std::string& in : {installation.copyFolder, installation.plainCopyFolder}) {
    for (const std::string& name : ended) x11test::writeFile(in + "/" + name, "a copy of an ended display");
    for (const std::string& name : kept) x11test::writeFile(in + "/" + name, "kept");
  }
  installation.displayEnded = [](const std::string& owner) { return owner.rfind("7.", 0) == 0; };
  // Nothing goes while the desktop has not taken the new copy: it may show an old one.
  desktopAnswer = "refused";
  writeBitmap(0xFF0000u);
  installation.fallback = nullptr;
  ASSERT_FALSE(install());
  for (const std::string& name : ended) EXPECT_TRUE(std::filesystem::exists(installation.copyFolder + "/" + name)) << name;

  desktopAnswer = "";
  ASSERT_TRUE(install());
  const std::string copy = std::filesystem::path(desktopCalls.back().copyPath).filename().string();
  for (const std::string& in : {installation.copyFolder, installation.plainCopyFolder}) {
    std::set<std::string> left(kept.begin(), kept.end());
    if (in == installation.copyFolder) left.insert(copy);
    std::string expected;
    for (const std::string& name : left) expected += name + " ";
    EXPECT_EQ(x11test::listFolder(in), expected) << in;
  }
}

TEST(CopyOwner, ADisplayHasEndedWhenNeitherItsSocketFileNorItsAbstractSocketIsThere) {
  x11test::TempFolder folder;
  const std::string sockets = folder / "X11-unix";
  std::filesystem::create_directories(sockets);
  x11test::writeFile(sockets + "/X3", "");
  const std::string table = folder / "unix";
  x11test::writeFile(table, "Num       RefCount Protocol Flags    Type St Inode Path\n"
                            "0000000000000000: 00000002 00000000 00010000 0001 01 31 @" + sockets + "/X5\n"
                            "0000000000000000: 00000002 00000000 00010000 0001 01 32 " + sockets + "/X6\n"
                            "0000000000000000: 00000002 00000000 00010000 0001 01 33 @" + sockets + "/X77\n");
  struct Case {
    const char* owner;
    bool ended;
  } cases[] = {{"3.0", false}, {"5.1", false}, {"6.0", false}, {"7.0", true}, {"77.0", false},
               {"host_7.0", false}, {"7", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(x11::localDisplayEnded(c.owner, sockets, table), c.ended) << c.owner;
  // A table that cannot be read tells nothing.
  EXPECT_FALSE(x11::localDisplayEnded("7.0", sockets, folder / "missing"));
  // The machine's own table is read: a display number no server takes has ended.
  EXPECT_TRUE(x11::localDisplayEnded("65531.0", sockets));
}

}  // namespace
