// The wlroots compositors' setters: sway's IPC messages, the path as sway's command
// takes it, sway's answers, and the swaybg the program starts (a stand-in named swaybg
// that reads the picture as swaybg does), with the earlier one ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wordexp.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/x11/files/x11_files.h"
#include "platform/x11/desktops/x11_setter_wlroots.h"
#include "platform/x11/ipc/x11_sway_ipc.h"
#include "platform/x11/desktops/x11_wallpaper_choice.h"
#include "platform/x11/desktops/x11_wallpaper_setter.h"
#include "tests/x11/temp_folder.h"

namespace {

// Sets an environment variable for one test and puts the old value back after it.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string u32(std::uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

TEST(SwayIpc, MessagesCarryTheMagicThePayloadLengthAndTheType) {
  EXPECT_EQ(x11::swayMessage(0, "output * bg x stretch"), "i3-ipc" + u32(21) + u32(0) + "output * bg x stretch");
  EXPECT_EQ(x11::swayMessage(4, ""), "i3-ipc" + u32(0) + u32(4));

  std::uint32_t length = 0, type = 0;
  EXPECT_TRUE(x11::readSwayHeader("i3-ipc" + u32(70000) + u32(0), length, type).ok());
  EXPECT_EQ(length, 70000u);
  EXPECT_EQ(type, 0u);
  EXPECT_FALSE(x11::readSwayHeader("i3-ipx" + u32(1) + u32(0), length, type).ok());
  EXPECT_FALSE(x11::readSwayHeader("i3-ipc" + u32(1), length, type).ok());  // cut short
}

// sway takes the text between the double quotes as the argument (a backslash-quote does
// not end it) and expands it with wordexp; the path must come out of both as it went in.
TEST(SwayIpc, APathReachesSwayAsOneWordWhateverItHolds) {
  const char* paths[] = {
      "/home/ann/.local/share/calendar-tevorin/wallpaper-20110501-000000-1.bmp",
      "/data it's \"quoted\" \\ $HOME ü/w.bmp",
      "/a;exec touch /tmp/owned/w.bmp",            // a second command
      "/a,output * bg /etc/passwd fill/w.bmp",     // a second command in the list
      "/a  b/$(touch owned)/`touch owned`/w.bmp",  // double spaces, command substitution
      "/a/*/?/[x]/~/{a,b}/#/&/|/<>/!/%/w.bmp",     // globs, braces and the shell's operators
      "/ends in a backslash\\",
      "/a\\\"b/w.bmp",
  };
  for (const std::string path : paths) {
    SCOPED_TRACE(path);
    const std::string quoted = x11::swayQuotedPath(path);
    ASSERT_GE(quoted.size(), 2u);
    ASSERT_EQ(quoted.front(), '"');
    ASSERT_EQ(quoted.back(), '"');
    const std::string inner = quoted.substr(1, quoted.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
      if (inner[i] == '"') {
        EXPECT_TRUE(i > 0 && inner[i - 1] == '\\') << "a quote that ends the argument at " << i;
      }
    }
    EXPECT_NE(inner.back(), '\\') << "a backslash before the closing quote";
    EXPECT_EQ(inner.find("  "), std::string::npos) << "two spaces, which sway rewrites";

    wordexp_t words{};
    ASSERT_EQ(::wordexp(inner.c_str(), &words, WRDE_NOCMD | WRDE_UNDEF), 0) << inner;
    ASSERT_EQ(words.we_wordc, 1u) << inner;
    EXPECT_EQ(words.we_wordv[0], path);
    ::wordfree(&words);
  }
  EXPECT_EQ(x11::swayQuotedPath("/a\nexec touch owned/w.bmp"), "");
  EXPECT_EQ(x11::swayQuotedPath("/a\tb/w.bmp"), "");
}

TEST(SwayIpc, AnAnswerFailsWhenAnyCommandFailedAndNamesSwaysError) {
  struct Case {
    const char* reply;
    const char* failure;  // "" for success; else a part of the message
  } cases[] = {
      {R"([ { "success": true } ])", ""},
      {R"([{"success":true},{"success":true}])", ""},
      {R"([{"success":true},{"success":false,"parse_error":false,"error":"No matching node."}])", "No matching node."},
      {R"j([{"success":false,"parse_error":true,"error":"Invalid syntax (\"\/a \\ b\")"}])j", R"j(Invalid syntax ("/a \ b"))j"},
      // A path quoted in the error cannot pass for a result.
      {R"([{"error":"x \"success\": true","success":false}])", "x \"success\": true"},
      {R"([{"success":false}])", "refused"},
      {R"({"error":"\u00fcber"})", "holds no result"},
      {"", "holds no result"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    const std::string failure = x11::swayCommandFailure(c.reply).error();
    if (std::string(c.failure).empty()) {
      EXPECT_EQ(failure, "");
    } else {
      EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
    }
  }
}

// A sway of the test's own on a socket in the folder: it takes one message and answers
// it with `reply` (whole, or cut short); or one message on each connection, answered with
// the replies in turn.
class FakeSway {
 public:
  FakeSway(const std::string& socketPath, std::string reply) : FakeSway(socketPath, std::vector{std::move(reply)}) {}
  FakeSway(const std::string& socketPath, std::vector<std::string> replies) : replies_(std::move(replies)) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketPath.c_str());
    EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(listener_, 1), 0);
    thread_ = std::thread([this] { serve(); });
  }
  ~FakeSway() {
    thread_.join();
    ::close(listener_);
  }
  std::string received() {
    thread_.join();
    thread_ = std::thread([] {});
    return received_;
  }

 private:
  void serve() {
    for (const std::string& reply : replies_) {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      char header[14];
      if (::recv(client, header, sizeof header, MSG_WAITALL) == sizeof header) {
        std::uint32_t length = 0;
        std::memcpy(&length, header + 6, 4);
        std::string payload(length, '\0');
        if (length > 0) ::recv(client, payload.data(), length, MSG_WAITALL);
        received_ += std::string(header, sizeof header) + payload;
        [[maybe_unused]] const ssize_t n = ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
      }
      ::close(client);
    }
  }

  std::vector<std::string> replies_;
  std::string received_;
  int listener_ = -1;
  std::thread thread_;
};

std::string answer(const std::string& json) { return x11::swayMessage(0, json); }

TEST(SwayIpc, ACommandGoesOverSwaysSocketAndItsAnswerIsRead) {
  x11test::TempFolder folder;
  const std::string socketPath = folder / "sway-ipc.sock";
  const ScopedVariable sock("SWAYSOCK", socketPath);
  {
    FakeSway sway(socketPath, answer(R"([{"success":true}])"));
    EXPECT_EQ(x11::runSwayCommand("[id=42] focus").error(), "");
    EXPECT_EQ(sway.received(), x11::swayMessage(0, "[id=42] focus"));
  }
  ::unlink(socketPath.c_str());
  {
    FakeSway sway(socketPath, answer(R"([{"success":false,"error":"No matching node."}])"));
    bool answered = false;
    EXPECT_EQ(x11::runSwayCommand("[id=42] focus", &answered).error(), "No matching node.");
    EXPECT_TRUE(answered);
  }
  ::unlink(socketPath.c_str());
  {
    FakeSway sway(socketPath, answer(R"([{"success":true}])").substr(0, 16));  // the answer cut short
    EXPECT_NE(x11::runSwayCommand("[id=42] focus").error().find("closed the socket"), std::string::npos);
  }
  ::unlink(socketPath.c_str());
  bool answered = true;
  EXPECT_NE(x11::runSwayCommand("[id=42] focus", &answered).error().find(socketPath), std::string::npos);  // nobody listens
  EXPECT_FALSE(answered);
  const ScopedVariable noSock("SWAYSOCK", std::nullopt), noI3("I3SOCK", std::nullopt),
      runtime("XDG_RUNTIME_DIR", folder.path());
  EXPECT_NE(x11::runSwayCommand("[id=42] focus").error().find("SWAYSOCK"), std::string::npos);

  // Without sway's variables: the socket of the running sway in the runtime folder; one
  // that a sway which is gone left behind does not count.
  const std::string uid = std::to_string(::getuid());
  x11test::writeFile(folder / ("sway-ipc." + uid + ".2147483647.sock"), "");
  EXPECT_EQ(x11::swaySocketPath(), "");
  const std::string running = folder / ("sway-ipc." + uid + "." + std::to_string(::getpid()) + ".sock");
  FakeSway sway(running, answer(R"([{"success":true}])"));
  EXPECT_EQ(x11::swaySocketPath(), running);
  EXPECT_EQ(x11::runSwayCommand("[id=42] focus").error(), "");
}

// The names a Wayland session gives its desktop reach the setters that serve it, in the
// program's own list of setters.
TEST(WaylandDesktops, AreChosenByTheirNames) {
  struct Case {
    const char* currentDesktop;
    const char* setter;
  } cases[] = {
      {"sway", "sway"},        {"Hyprland", "swaybg"}, {"labwc:wlroots", "swaybg"}, {"river", "swaybg"},
      {"wayfire", "swaybg"},   {"wlroots", "swaybg"},  {"Pantheon", "GNOME"},
      {"GNOME:sway", "GNOME"},  // the session's own name comes before the one sway's socket adds
  };
  for (const Case& c : cases) {
    const x11::DesktopSetter* chosen =
        x11::chooseSetter(x11::desktopSetters(), c.currentDesktop, {}, [](const std::string&) { return false; });
    ASSERT_NE(chosen, nullptr) << c.currentDesktop;
    EXPECT_EQ(chosen->name, c.setter) << c.currentDesktop;
  }
}

// The one choice of the session's setters, which the installation and the watch on the
// desktop both make: under Wayland never the root window, and a swaybg where no desktop
// is found; under X the root window to fall back to.
TEST(WaylandDesktops, TheSessionsSettersHaveNoRootWindowAndASwaybgUnderWayland) {
  struct Case {
    std::optional<std::string> sessionType, waylandDisplay, currentDesktop;
    const char* desktop;  // nullptr: none found
    bool rootFallback;
  } cases[] = {
      {"x11", std::nullopt, std::nullopt, nullptr, true},
      {std::nullopt, std::nullopt, "XFCE", "XFCE", true},
      {"wayland", std::nullopt, std::nullopt, "swaybg", false},
      {"x11", "wayland-1", std::nullopt, "swaybg", false},  // the compositor's socket says Wayland
      {"wayland", "wayland-0", "GNOME", "GNOME", false},
      {"wayland", std::nullopt, "niri", "swaybg", false},  // a compositor that is no desktop we know
  };
  // No bus and no sway: only the session's names and its type decide.
  const ScopedVariable noBus("DBUS_SESSION_BUS_ADDRESS", std::nullopt), noSway("SWAYSOCK", std::nullopt);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sessionType.value_or("-") + " " + c.waylandDisplay.value_or("-") + " " +
                 c.currentDesktop.value_or("-"));
    const ScopedVariable type("XDG_SESSION_TYPE", c.sessionType), display("WAYLAND_DISPLAY", c.waylandDisplay),
        desktop("XDG_CURRENT_DESKTOP", c.currentDesktop);
    const x11::SessionSetters chosen = x11::sessionSetters({});
    if (c.desktop == nullptr) {
      EXPECT_EQ(chosen.desktop, nullptr) << chosen.desktop->name;
    } else {
      ASSERT_NE(chosen.desktop, nullptr);
      EXPECT_EQ(chosen.desktop->name, c.desktop);
    }
    EXPECT_EQ(chosen.fallback, c.rootFallback ? &x11::rootSetter() : nullptr);
  }
}

TEST(WaylandDesktops, SwayIsKnownByItsSocketOrItsName) {
  struct Case {
    std::optional<std::string> socket, currentDesktop;
    bool sway;
  } cases[] = {
      {"/run/user/1000/sway-ipc.1000.7.sock", std::nullopt, true},
      {std::nullopt, "sway", true},
      {"", "GNOME:SWAY", true},
      {std::nullopt, "Hyprland:notsway", false},
      {"", "", false},
      {std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    const ScopedVariable socket("SWAYSOCK", c.socket), desktop("XDG_CURRENT_DESKTOP", c.currentDesktop);
    EXPECT_EQ(x11::underSway(), c.sway) << c.socket.value_or("(unset)") << " " << c.currentDesktop.value_or("(unset)");
  }
}

TEST(SwaySetter, SetsEveryOutputsBackgroundInTheStyle) {
  x11test::TempFolder folder;
  const std::string socketPath = folder / "sway-ipc.sock";
  const ScopedVariable sock("SWAYSOCK", socketPath);
  const std::string copy = folder / "wallpaper-1.bmp";
  struct Case {
    x11::WallpaperStyle style;
    const char* mode;
  } cases[] = {{x11::WallpaperStyle::Stretch, "stretch"},
               {x11::WallpaperStyle::Tile, "tile"},
               {x11::WallpaperStyle::Center, "center"}};
  for (const Case& c : cases) {
    ::unlink(socketPath.c_str());
    FakeSway sway(socketPath, answer(R"([{"success":true}])"));
    EXPECT_EQ(x11::swaySetter().set({copy, copy, c.style, {}, nullptr, {}}).error(), "");
    EXPECT_EQ(sway.received(),
              x11::swayMessage(0, "output * bg " + x11::swayQuotedPath(copy) + " " + c.mode));
  }
}

// get_outputs as sway 1.7 answers it, cut to the keys around the ones read: a disabled
// output, modes whose sizes are not the rect's, a name holding a brace.
constexpr const char* kSwayOutputs = R"([
  {"id": 3, "type": "output", "name": "HEADLESS-1", "active": true, "scale": 1.0,
   "modes": [{"width": 1920, "height": 1080, "refresh": 60000}],
   "rect": {"x": 0, "y": 0, "width": 1440, "height": 900},
   "current_mode": {"width": 1440, "height": 900, "refresh": 60000}, "focused": false},
  {"id": 4, "type": "output", "name": "HEADLESS-2", "active": true, "scale": 1.0,
   "rect": {"x": 1440, "y": -20, "width": 1280, "height": 1024}, "focused": true},
  {"id": 5, "type": "output", "name": "DP-{1}", "active": false,
   "rect": {"x": 0, "y": 0, "width": 0, "height": 0}}
])";

TEST(SwayIpc, OutputsAreReadWithTheirRectangles) {
  std::vector<x11::SwayOutput> outputs;
  ASSERT_EQ(x11::parseSwayOutputs(kSwayOutputs, outputs).error(), "");
  EXPECT_EQ(outputs, (std::vector<x11::SwayOutput>{{"HEADLESS-1", 0, 0, 1440, 900}, {"HEADLESS-2", 1440, -20, 1280, 1024}}));
  for (const char* bad : {"", "{\"name\": \"x\"}", "[{\"name\": \"HEADLESS-1\", \"rect\": {\"x\": 0"}) {
    EXPECT_FALSE(x11::parseSwayOutputs(bad, outputs).ok()) << bad;
  }
}

TEST(SwaySetter, GivesEachOutputItsMonitorsCard) {
  x11test::TempFolder folder;
  const std::string socketPath = folder / "sway-ipc.sock";
  const ScopedVariable sock("SWAYSOCK", socketPath);
  const std::string copy = folder / "wallpaper-1.bmp", card = folder / "wallpaper-2.bmp";
  FakeSway sway(socketPath, {x11::swayMessage(3, kSwayOutputs), answer(R"([{"success":true},{"success":true}])")});
  x11::WallpaperRequest request{copy, copy, x11::WallpaperStyle::Stretch, {}, nullptr, {}};
  // Xwayland's names are its own; the rectangles tell which output each monitor is. A
  // monitor that sway has no output at (here: one gone meanwhile) is passed over.
  request.monitors = {{"XWAYLAND0", 0, 0, 1440, 900, true}, {"XWAYLAND1", 1440, -20, 1280, 1024, false},
                      {"XWAYLAND2", 2720, 0, 1024, 768, false}};
  request.monitorPictures = {copy, card, card};
  EXPECT_EQ(x11::swaySetter().set(request).error(), "");
  EXPECT_EQ(sway.received(), x11::swayMessage(3, "") + x11::swayMessage(0, "output * bg " + x11::swayQuotedPath(copy) +
                                                                           " stretch; output HEADLESS-2 bg " +
                                                                           x11::swayQuotedPath(card) + " stretch"));
}

// The swaybg stand-in built for the tests, put first on the PATH, and the runtime folder
// where the program records the one it started.
class Swaybg : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(copies);
    ASSERT_EQ(::mkdir((folder / "runtime").c_str(), 0700), 0);  // the session's, made at login
    x11test::writeFile(first, "BM first picture");
    x11test::writeFile(second, "BM second picture");
  }
  void TearDown() override {
    // The stand-ins run detached, as swaybg does; the test ends those it started.
    for (const long pid : started) ::kill(static_cast<pid_t>(pid), SIGTERM);
  }
  std::string set(const std::string& copy, x11::WallpaperStyle style = x11::WallpaperStyle::Stretch) {
    const std::string error = wlroots.set({copy, copy, style, {}, nullptr, {}}).error();
    if (const long pid = recorded()) started.push_back(pid);
    return error;
  }
  long recorded() {
    std::string file;
    EXPECT_TRUE(x11::swaybgPidFile(file).ok());
    return std::atol(x11test::readFile(file).c_str());
  }
  static bool running(long pid) {
    const std::string stat = x11test::readFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end = stat.rfind(") ");
    return end != std::string::npos && stat[end + 2] != 'Z';
  }
  static bool endsSoon(long pid) {
    for (int i = 0; i < 200 && running(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !running(pid);
  }
  // The stand-in of this test's build that shows the picture, found among the processes:
  // for when nothing records it. 0 when none does.
  static long startedSwaybg(const std::string& picture) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      const long pid = std::atol(entry.path().filename().c_str());
      std::error_code error;
      if (pid <= 0 || std::filesystem::read_symlink(entry.path() / "exe", error).string() !=
                          std::string(TEVORIN_FAKE_SWAYBG_DIR) + "/swaybg") {
        continue;
      }
      if (running(pid) && commandLine(pid).find("-i " + picture + " ") != std::string::npos) return pid;
    }
    return 0;
  }
  static std::string commandLine(long pid) {
    std::string line = x11test::readFile("/proc/" + std::to_string(pid) + "/cmdline");
    for (char& c : line) c = c == '\0' ? ' ' : c;
    return line;
  }

  x11test::TempFolder folder;
  std::string copies = folder / "data";
  std::string first = copies + "/wallpaper-1.bmp";
  std::string second = copies + "/wallpaper-2.bmp";
  ScopedVariable path{"PATH", std::string(TEVORIN_FAKE_SWAYBG_DIR) + ":/usr/bin:/bin"};
  ScopedVariable runtime{"XDG_RUNTIME_DIR", folder / "runtime"};
  ScopedVariable display{"WAYLAND_DISPLAY", std::string("wayland-test")};
  const x11::DesktopSetter& wlroots = x11::wlrootsSetter();
  std::vector<long> started;
};

TEST_F(Swaybg, ANewOneDrawsThenTheOneStartedBeforeEnds) {
  ASSERT_EQ(set(first), "");
  const long earlier = recorded();
  ASSERT_GT(earlier, 0);
  EXPECT_TRUE(running(earlier));
  std::string file;
  ASSERT_TRUE(x11::swaybgPidFile(file).ok());
  EXPECT_EQ(file, folder / "runtime/calendar-tevorin/swaybg-wayland-test.pid");
  EXPECT_EQ(commandLine(earlier), std::string(TEVORIN_FAKE_SWAYBG_DIR) + "/swaybg -o * -i " + first + " -m stretch ");
  // Detached: in a session of its own, and no child of this process.
  EXPECT_NE(::getsid(static_cast<pid_t>(earlier)), ::getsid(0));
  const std::string stat = x11test::readFile("/proc/" + std::to_string(earlier) + "/stat");
  EXPECT_NE(std::atol(stat.substr(stat.rfind(") ") + 4).c_str()), ::getpid());

  ASSERT_EQ(set(second, x11::WallpaperStyle::Tile), "");
  const long later = recorded();
  ASSERT_NE(later, earlier);
  EXPECT_TRUE(endsSoon(earlier)) << "the swaybg started before still runs";
  EXPECT_TRUE(running(later));
  EXPECT_NE(commandLine(later).find("-i " + second + " -m tile"), std::string::npos) << commandLine(later);

  ASSERT_EQ(set(first, x11::WallpaperStyle::Center), "");
  EXPECT_NE(commandLine(recorded()).find("-m center"), std::string::npos);
  EXPECT_TRUE(endsSoon(later));
}

TEST_F(Swaybg, OnlyASwaybgShowingOurPictureIsOurs) {
  ASSERT_EQ(set(first), "");
  const long ours = recorded();
  EXPECT_TRUE(x11::isOurSwaybg(ours, copies));
  EXPECT_FALSE(x11::isOurSwaybg(ours, folder / "elsewhere"));  // a swaybg of someone else's pictures
  EXPECT_FALSE(x11::isOurSwaybg(ours, copies.substr(0, copies.size() - 1)));
  EXPECT_FALSE(x11::isOurSwaybg(::getpid(), copies));  // not swaybg
  EXPECT_FALSE(x11::isOurSwaybg(0, copies));

  // A recorded process that is not ours is left alone.
  std::string file;
  ASSERT_TRUE(x11::swaybgPidFile(file).ok());
  x11test::writeFile(file, std::to_string(::getpid()) + "\n");
  ASSERT_EQ(set(second), "");
  EXPECT_TRUE(running(ours));  // the file no longer named it
  EXPECT_NE(recorded(), ::getpid());
}

TEST_F(Swaybg, FailuresKeepTheEarlierOneAndSayWhatFailed) {
  ASSERT_EQ(set(first), "");
  const long earlier = recorded();

  // The picture cannot be read: swaybg ends before it draws.
  const std::string failed = set(copies + "/missing.bmp");
  EXPECT_NE(failed.find("swaybg ended before it drew"), std::string::npos) << failed;
  EXPECT_EQ(recorded(), earlier);
  EXPECT_TRUE(running(earlier));

  {
    const ScopedVariable noSwaybg("PATH", folder / "empty");
    const std::string missing = set(second);
    EXPECT_NE(missing.find("swaybg is not installed"), std::string::npos) << missing;
  }
  {
    const ScopedVariable noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    const std::string noFolder = wlroots.set({second, second, x11::WallpaperStyle::Stretch, {}, nullptr, {}}).error();
    EXPECT_NE(noFolder.find("XDG_RUNTIME_DIR"), std::string::npos) << noFolder;
  }
  EXPECT_EQ(recorded(), earlier);
  EXPECT_TRUE(running(earlier));
}

}  // namespace

namespace {

// A runtime folder that others may write in is not used: a link planted as the log is
// never written through, nothing is recorded there, and the folder is named on standard
// error. swaybg still draws, and the one this program started is still ended.
TEST_F(Swaybg, ARuntimeFolderOthersMayWriteIsNotUsed) {
  const std::string runtimeFolder = folder / "runtime";
  const std::string ours = runtimeFolder + "/calendar-tevorin";
  ASSERT_EQ(::mkdir(ours.c_str(), 0700), 0);
  const std::string precious = folder / "precious";
  x11test::writeFile(precious, "the user's own words\n");
  ASSERT_EQ(::symlink(precious.c_str(), (ours + "/swaybg-wayland-test.log").c_str()), 0);
  ASSERT_EQ(::symlink(precious.c_str(), (ours + "/swaybg-wayland-test.pid").c_str()), 0);

  struct Case {
    const char* what;
    std::string folder;
    mode_t mode;
  } cases[] = {{"the runtime folder", runtimeFolder, 0777}, {"the program's folder in it", ours, 0777}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(::chmod(c.folder.c_str(), c.mode), 0);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(set(first), "");
    const long earlier = startedSwaybg(first);
    ASSERT_GT(earlier, 0);
    ASSERT_EQ(set(second), "");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the folder " + c.folder + " is not the user's own: mode 0777"), std::string::npos) << said;
    EXPECT_EQ(said.find("not the user's own", said.find("not the user's own") + 1), std::string::npos)
        << "said more than once: " << said;
    EXPECT_TRUE(endsSoon(earlier)) << "the swaybg started before still runs";
    started.push_back(startedSwaybg(second));
    EXPECT_EQ(x11test::readFile(precious), "the user's own words\n");
    ASSERT_EQ(::chmod(c.folder.c_str(), 0700), 0);
  }
}

// Where the compositor cannot be asked for its outputs' names, the monitors' cards give
// way to the one picture on every output: the swaybg still draws.
TEST_F(Swaybg, WithoutTheOutputsNamesEveryOutputShowsThePicture) {
  x11::WallpaperRequest request{first, first, x11::WallpaperStyle::Stretch, {}, nullptr, {}};
  request.monitors = {{"XWAYLAND0", 0, 0, 1440, 900, true}, {"XWAYLAND1", 1440, 0, 1280, 1024, false}};
  request.monitorPictures = {first, second};
  ASSERT_EQ(wlroots.set(request).error(), "");
  const long pid = recorded();
  started.push_back(pid);
  EXPECT_EQ(commandLine(pid), std::string(TEVORIN_FAKE_SWAYBG_DIR) + "/swaybg -o * -i " + first + " -m stretch ");
}

}  // namespace
