// The files the X11 layer reads and replaces: what is not a regular file or is too large
// is refused at once with the file named, links are followed, modes kept, and a killed
// writer's leftovers do not pile up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "platform/x11/picture/x11_bmp.h"
#include "platform/x11/files/x11_files.h"
#include "platform/x11/picture/x11_picture.h"
#include "platform/x11/store/x11_registry.h"
#include "platform/x11/files/x11_shell.h"
#include "tests/x11/temp_folder.h"

namespace {

using x11test::listFolder;
using x11test::readFile;
using x11test::TempFolder;
using x11test::writeFile;

// A test that would wait forever fails instead: the alarm ends the test program.
struct Deadline {
  explicit Deadline(unsigned seconds) { ::alarm(seconds); }
  ~Deadline() { ::alarm(0); }
};

// Each kind of file the program reads, with how it tells that reading failed: the text it
// gives (which must name the file), or "" when it read the file.
struct Kind {
  const char* name;
  const char* file;       // where the program looks for it, in the test's folder
  std::size_t limit;      // 0: no size limit of its own
  std::string good;       // a valid file of this kind
  std::function<std::string(const TempFolder&)> read;
};

std::string tinyJpeg() {
  const std::uint32_t pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int rc = tjCompress2(tj, reinterpret_cast<const unsigned char*>(pixels), 2, 8, 2, TJPF_BGRX,
                             &out, &size, TJSAMP_444, 90, 0);
  std::string jpeg = rc == 0 ? std::string(reinterpret_cast<char*>(out), size) : std::string();
  tjFree(out);
  tjDestroy(tj);
  return jpeg;
}

std::vector<Kind> kinds() {
  const std::string reg =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n\"WallpaperStyle\"=\"2\"\r\n";
  return {
      {"picture", "5.jpg", x11::kPictureFileLimit, tinyJpeg(),
       [](const TempFolder& dir) -> std::string {
         try {
           x11::loadJpegFile(dir / "5.jpg");
           return "";
         } catch (const platform::ProgramError& e) {
           return e.what();
         }
       }},
      {"store", "user.reg", x11::kStoreFileLimit, reg,
       [](const TempFolder& dir) -> std::string {
         x11::RegistryStore store(dir / "user.reg");
         testing::internal::CaptureStderr();
         const auto style = store.readString(x11::kDesktopKeyPath, "WallpaperStyle");
         const std::string said = testing::internal::GetCapturedStderr();
         if (style == "2") return "";
         return said.empty() ? "(nothing said)" : said;
       }},
      {"user-dirs", "user-dirs.dirs", x11::kUserDirsFileLimit, "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n",
       [](const TempFolder& dir) -> std::string {
         ::setenv("HOME", (dir / "home").c_str(), 1);
         ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
         try {
           const std::string folder = x11::documentsFolder();
           return folder == dir / "home/Papers" ? "" : "(read as " + folder + ")";
         } catch (const platform::ProgramError& e) {
           return e.what();
         }
       }},
      {"installed bitmap", "currwall.bmp", 0, x11::encodeBmp(x11::Image(3, 2, 0x123456)),
       [](const TempFolder& dir) -> std::string {
         x11::Image image;
         return x11::loadBmpFile(dir / "currwall.bmp", image).error();
       }},
  };
}

class FileKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(FileKinds, WhatIsNotARegularFileOrIsTooLargeIsRefusedAtOnceNamingTheFile) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path, const Kind& kind)> make;
  };
  const std::vector<Case> cases = {
      {"a FIFO without a writer", [](const std::string& path, const Kind&) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
      {"a link to /dev/zero", [](const std::string& path, const Kind&) { std::filesystem::create_symlink("/dev/zero", path); }},
      {"a folder", [](const std::string& path, const Kind&) { std::filesystem::create_directory(path); }},
      {"one byte over the limit",
       [](const std::string& path, const Kind& kind) {
         writeFile(path, kind.good);
         std::filesystem::resize_file(path, kind.limit + 1);  // sparse: no disk space taken
       }},
  };
  for (const Kind& kind : kinds()) {
    for (const Case& c : cases) {
      if (kind.limit == 0 && std::string(c.what) == "one byte over the limit") continue;
      SCOPED_TRACE(std::string(kind.name) + ", " + c.what);
      TempFolder dir;
      const std::string path = dir / kind.file;
      c.make(path, kind);
      const auto before = std::filesystem::symlink_status(path).type();
      const std::uintmax_t size = std::filesystem::is_regular_file(path) ? std::filesystem::file_size(path) : 0;
      Deadline deadline(20);
      const std::string error = kind.read(dir);
      EXPECT_NE(error.find(path), std::string::npos) << error;
      // Left as it was: a store that cannot be read is not moved aside or replaced.
      EXPECT_EQ(std::filesystem::symlink_status(path).type(), before);
      if (size != 0) {
        EXPECT_EQ(std::filesystem::file_size(path), size);
      }
      EXPECT_EQ(listFolder(dir.path()), std::string(kind.file) + " ");
    }
  }
}

TEST_F(FileKinds, ALinkToAGoodFileIsFollowed) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    TempFolder dir;
    std::filesystem::create_directory(dir / "dotfiles");
    writeFile(dir / "dotfiles/target", kind.good);
    std::filesystem::create_symlink("dotfiles/target", dir / kind.file);
    EXPECT_EQ(kind.read(dir), "");
  }
}

TEST(ReplaceFileWhole, KeepsTheModeAndWritesThroughALinkOnlyWhenToldTo) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "dotfiles");
  writeFile(dir / "dotfiles/user.reg", "old");
  ASSERT_EQ(::chmod((dir / "dotfiles/user.reg").c_str(), 0600), 0);
  std::filesystem::create_symlink("dotfiles/user.reg", dir / "user.reg");
  std::filesystem::create_symlink(dir / "user.reg", dir / "link-to-link");

  EXPECT_EQ(x11::replaceFileWhole(x11::followLinks(dir / "link-to-link"), "new").error(), "");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "user.reg"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link-to-link"));
  EXPECT_EQ(readFile(dir / "dotfiles/user.reg"), "new");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "dotfiles/user.reg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(listFolder(dir / "dotfiles"), "user.reg ");

  // A link to a file that does not exist yet makes it, with the usual permissions.
  std::filesystem::create_symlink("dotfiles/fresh", dir / "dangling");
  EXPECT_EQ(x11::replaceFileWhole(x11::followLinks(dir / "dangling"), "made").error(), "");
  EXPECT_EQ(readFile(dir / "dotfiles/fresh"), "made");
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ASSERT_EQ(::stat((dir / "dotfiles/fresh").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);

  // Not told to follow it, the link itself is replaced and the file it named is left alone.
  std::filesystem::create_symlink("dotfiles/user.reg", dir / "currwall.bmp");
  EXPECT_EQ(x11::replaceFileWhole(dir / "currwall.bmp", "picture").error(), "");
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "currwall.bmp"));
  EXPECT_EQ(readFile(dir / "currwall.bmp"), "picture");
  EXPECT_EQ(readFile(dir / "dotfiles/user.reg"), "new");
}

TEST(ReplaceFileWhole, AReadOnlyFileIsAnAccessDeniedError) {
  TempFolder dir;
  const std::string path = dir / "currwall.bmp";
  writeFile(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  const x11::Result replaced = x11::replaceFileWhole(path, "new");
  const std::string error = replaced.error();
  EXPECT_EQ(replaced.errorNumber(), EACCES);
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_EQ(readFile(path), "old");
  EXPECT_EQ(listFolder(dir.path()), "currwall.bmp ");
}

// The kind of a failed read, for callers that tell a first start from a broken file.
TEST(ReadWholeFile, AFailureCarriesTheSystemsErrorNumber) {
  TempFolder dir;
  writeFile(dir / "big", "12345");
  std::filesystem::create_directory(dir / "folder");
  const std::pair<std::string, int> cases[] = {{"missing", ENOENT}, {"folder", EINVAL}, {"big", EFBIG}, {"big/x", ENOTDIR}};
  for (const auto& [name, err] : cases) {
    SCOPED_TRACE(name);
    std::string content;
    const x11::Result read = x11::readWholeFile(dir / name, 4, content);
    EXPECT_FALSE(read);
    EXPECT_EQ(read.errorNumber(), err) << read.error();
  }
}

TEST(ReplaceFileWhole, TheNextSaveRemovesWhatAKilledWriterLeft) {
  TempFolder dir;
  const std::vector<std::string> stale = {".currwall.bmp.a1B2c3", ".currwall.bmp.XXXXXX"};
  // Not ours to remove: another file's temporary file, names that only look alike, and a
  // temporary file whose writer is still at work (it holds the lock).
  const std::vector<std::string> kept = {".user.reg.a1B2c3", ".currwall.bmp.a1B2c", ".currwall.bmp.a1B2c3d",
                                         ".currwall.bmp.a1-2c3", "currwall.bmp.a1B2c3"};
  for (const auto& name : stale) writeFile(dir / name, "torn");
  for (const auto& name : kept) writeFile(dir / name, "other");
  writeFile(dir / ".currwall.bmp.L0cked", "being written");
  const int busy = ::open((dir / ".currwall.bmp.L0cked").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(busy, 0);
  ASSERT_EQ(::flock(busy, LOCK_EX), 0);

  EXPECT_EQ(x11::replaceFileWhole(dir / "currwall.bmp", "whole").error(), "");
  ::close(busy);
  EXPECT_EQ(readFile(dir / "currwall.bmp"), "whole");
  for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
  EXPECT_TRUE(std::filesystem::exists(dir / ".currwall.bmp.L0cked"));
}

TEST(ReplaceFileWhole, WhileTheContentIsWrittenNoTemporaryFileIsSeen) {
  TempFolder dir;
  const int probe = ::open(dir.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (probe < 0) GTEST_SKIP() << "the file system has no unnamed temporary files";
  ::close(probe);
  writeFile(dir / "currwall.bmp", "old");
  std::vector<std::string> seen;
  int piece = 0;
  const std::string error = x11::replaceFileWhole(dir / "currwall.bmp", [&]() -> std::string_view {
    seen.push_back(listFolder(dir.path()));
    return ++piece <= 3 ? std::string_view("part ") : std::string_view();
  }).error();
  EXPECT_EQ(error, "");
  EXPECT_EQ(readFile(dir / "currwall.bmp"), "part part part ");
  for (const auto& names : seen) EXPECT_EQ(names, "currwall.bmp ");
}

}  // namespace
