// The documents folder as the XDG user directories name it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/x11/store/x11_registry.h"
#include "platform/x11/files/x11_shell.h"
#include "platform/x11/files/x11_xdg_dirs.h"
#include "tests/x11/temp_folder.h"

namespace {

using x11test::TempFolder;
using x11test::writeFile;

// Points HOME and XDG_CONFIG_HOME into a temporary folder for one test.
class X11SpecialFolders : public ::testing::Test {
 protected:
  // Both variables are saved before either is changed, and an unset one is kept as nullopt, since
  // unset and empty are different states to put back.
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("HOME", home().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  // A subfolder of the temporary folder, so that a case can also name a place outside the home
  // folder, such as "elsewhere/docs" beside "ann".
  std::string home() const { return dir_ / "ann"; }
  // The folders are made first because nothing has created them before the first call; configHome
  // is the folder itself, without a trailing slash.
  void userDirs(const std::string& configHome, const std::string& content) {
    std::filesystem::create_directories(configHome);
    writeFile(configHome + "/user-dirs.dirs", content);
  }

  TempFolder dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(X11SpecialFolders, TheUserDirsFileNamesTheDocumentsFolder) {
  struct Case {
    std::string line;
    std::string expected;  // relative to the home folder when it starts without '/'
  };
  // The second line reads XDG_DOCUMENTS_DIR = "$HOME/My \"Papers\"/" once C++ has unescaped it:
  // the leading blanks and those around '=' are skipped, \" becomes a quote and the final slash is
  // dropped.
  const std::vector<Case> cases = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"", "Dokumente"},
      {"  XDG_DOCUMENTS_DIR = \"$HOME/My \\\"Papers\\\"/\"", "My \"Papers\""},
      {"XDG_DOCUMENTS_DIR=\"" + dir_ / "elsewhere/docs" + "\"", dir_ / "elsewhere/docs"},
      {"XDG_DOCUMENTS_DIR=\"relative/docs\"", "Documents"},  // not valid: the default
      {"# XDG_DOCUMENTS_DIR=\"$HOME/Commented\"", "Documents"},
      {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"", "Documents"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The tested line comes third, so the reader has to pass a comment and another directory's
    // entry to reach it.
    userDirs(home() + "/.config", "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n" + c.line + "\n");
    const std::string expected = c.expected[0] == '/' ? c.expected : home() + "/" + c.expected;
    EXPECT_EQ(x11::documentsFolder(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected)) << "created when missing";
  }
}

TEST_F(X11SpecialFolders, WithoutAUserDirsFileItIsDocumentsInTheHomeFolder) {
  EXPECT_EQ(x11::documentsFolder(), home() + "/Documents");
  EXPECT_TRUE(std::filesystem::is_directory(home() + "/Documents"));
  x11::X11Shell shell;
  const auto folders = shell.specialFolders();
  EXPECT_EQ(folders->item("MyDocuments"), home() + "/Documents");
  // No user-dirs file exists here, and a folder name without an answer gives an empty string.
  EXPECT_EQ(folders->item("Desktop"), "");
}

TEST_F(X11SpecialFolders, TheConfigHomeHoldsTheUserDirsAndTheStore) {
  const std::string config = dir_ / "config";
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  userDirs(config, "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  // A second file with a different folder shows which one was read: Docs can come only from the
  // XDG_CONFIG_HOME file.
  userDirs(home() + "/.config", "XDG_DOCUMENTS_DIR=\"$HOME/NotThese\"\n");
  EXPECT_EQ(x11::documentsFolder(), home() + "/Docs");
  EXPECT_EQ(x11::RegistryStore::defaultPath(), config + "/calendar-tevorin/user.reg");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  EXPECT_EQ(x11::RegistryStore::defaultPath(), home() + "/.config/calendar-tevorin/user.reg");
}

}  // namespace
