#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <tuple>

#include "app/main_window.h"
#include "app/month_stamps.h"
#include "calendar/calendar_grid.h"
#include "calendar/stamp_sheet.h"
#include "platform/error_messages.h"
#include "tests/test_host.h"

namespace {

using testhost::TestHost;

std::vector<std::string> texts(const TestHost& host) {
  std::vector<std::string> out;
  for (const auto& c : host.calls) out.push_back(c.text);
  return out;
}

// The calls that make up the visible work of a refresh or of the guide tool.
std::vector<std::string> pictureWork(const TestHost& host) {
  std::vector<std::string> out;
  for (const std::string& t : texts(host)) {
    for (const char* p : {"pen", "load", "box", "line", "save", "SystemParametersInfoA"}) {
      if (t.rfind(p, 0) == 0) out.push_back(t);
    }
  }
  return out;
}

struct Refresh : ::testing::Test {
  Refresh() { host.addAllPictures(); }
  std::string currwall() const { return host.documents + host.separator + "currwall.bmp"; }
  TestHost host;
  frmMain form{host};
};

TEST_F(Refresh, LoadComposesSavesWaitsAndInstallsTheMonthPicture) {
  struct Case {
    platform::Date date;
    int width, height;
    std::string picture, box;
    std::int16_t layout, row, column;
  };
  const Case cases[] = {
      {{2011, 5, 1}, 1440, 900, "5\\5.jpg", "box 1370 70 1407 95", 5, 1, 7},
      {{2011, 1, 31}, 1024, 768, "2\\1.jpg", "box 727 179 757 197", 2, 6, 1},
      {{2011, 1, 3}, 1280, 1024, "4\\1.jpg", "box 910 111 943 134", 4, 2, 1},
      {{2011, 12, 31}, 1920, 1200, "5\\12.jpg", "box 1320 195 1357 220", 5, 5, 6},
  };
  for (const Case& c : cases) {
    TestHost h;
    h.addAllPictures();
    h.date = c.date;
    h.screenWidth = c.width;
    h.screenHeight = c.height;
    frmMain f(h);
    f.Form_Load();

    const std::string wall = h.documents + "\\currwall.bmp";
    const std::string picture = h.programFolder + "\\" + c.picture;
    const std::vector<std::string> expected = {"pen 255", "load " + picture, c.box, "save " + wall,
                                               "SystemParametersInfoA 20 0 " + wall + " 3"};
    EXPECT_EQ(pictureWork(h), expected) << c.picture;
    EXPECT_EQ(h.files[wall], picture + "\n" + c.box);
    EXPECT_EQ(f.LayoutType, c.layout);
    EXPECT_EQ(f.WeekRow, c.row);
    EXPECT_EQ(f.WeekdayColumn, c.column);
    EXPECT_EQ(f.LastDate, c.date);
    EXPECT_EQ(f.DesktopWidth, c.width);
    EXPECT_EQ(f.DesktopHeight, static_cast<float>(c.height));
  }
}

TEST_F(Refresh, InstallsAtLeast3000MsAfterSavingWhileDispatchingEvents) {
  form.Form_Load();
  const auto saved = host.firstCall("save").tick;
  const auto installed = host.firstCall("SystemParametersInfoA").tick;
  EXPECT_GE(installed - saved, 3000u);
  EXPECT_LT(installed - saved, 3300u);
  EXPECT_GE(host.doEventsCount, 29);
  // The style reaches the registry before the system call, TileWallpaper first.
  const auto order = texts(host);
  const auto at = [&](const std::string& prefix) {
    return std::find_if(order.begin(), order.end(),
                        [&](const std::string& t) { return t.find(prefix) != std::string::npos; });
  };
  EXPECT_LT(at("TileWallpaper"), at("WallpaperStyle"));
  EXPECT_LT(at("WallpaperStyle"), at("SystemParametersInfoA"));
  EXPECT_EQ(host.registry["HKEY_CURRENT_USER\\Control Panel\\Desktop"]["WallpaperStyle"],
            std::string("2\0", 2));
  // The shell object and its folders are held only during the refresh.
  EXPECT_EQ(host.liveShells, 0);
  EXPECT_EQ(host.liveFolderSets, 0);
  EXPECT_EQ(form.ShellObject, nullptr);
  EXPECT_EQ(form.FolderSet, nullptr);
}

// The wait hands the host the time that is left and ends 3000 ms after it began, whether
// the host returns at once or blocks until a tick, and across the counter's wrap.
TEST_F(Refresh, WaitGivesTheHostTheTimeLeftAndEndsAfter3000Ms) {
  struct Case {
    const char* what;
    platform::DWORD start, tickStep, eventEvery;
    int minCalls, maxCalls;
  };
  const Case cases[] = {
      {"host that returns at once", 1000, 100, 0, 29, 31},
      {"host blocking until the next tick", 1000, 1, 800, 4, 4},
      {"blocking across the wrap", 0xFFFFFFFFu - 1200, 1, 800, 4, 4},
      {"blocking, wrap on the last wait", 0xFFFFFFFFu - 2700, 1, 800, 4, 4},
  };
  for (const Case& c : cases) {
    TestHost h;
    h.addAllPictures();
    h.tick = c.start;
    h.tickStep = c.tickStep;
    h.eventEvery = c.eventEvery;
    frmMain f(h);
    f.Form_Load();
    const auto saved = h.firstCall("save").tick;
    const auto installed = h.firstCall("SystemParametersInfoA").tick;
    EXPECT_GE(static_cast<platform::DWORD>(installed - saved), 3000u) << c.what;
    EXPECT_LT(static_cast<platform::DWORD>(installed - saved), 3300u) << c.what;
    EXPECT_GE(h.doEventsCount, c.minCalls) << c.what;
    EXPECT_LE(h.doEventsCount, c.maxCalls) << c.what;
    // Each call is given what is left of the 3000 ms: all of it first, less and less after.
    ASSERT_FALSE(h.doEventsWaits.empty()) << c.what;
    EXPECT_EQ(h.doEventsWaits.front(), 3000u - c.tickStep) << c.what;
    EXPECT_LE(h.doEventsWaits.front(), 3000u) << c.what;
    for (std::size_t i = 1; i < h.doEventsWaits.size(); ++i) {
      EXPECT_GT(h.doEventsWaits[i], 0u) << c.what;
      EXPECT_LT(h.doEventsWaits[i], h.doEventsWaits[i - 1]) << c.what;
    }
    if (c.start > 0xFFFFFFFFu - 3000) {
      EXPECT_LT(installed, saved) << c.what;  // the counter did wrap during the wait
    }
  }
}

TEST_F(Refresh, HostSeparatorJoinsEveryPath) {
  host.separator = '/';
  host.programFolder = "/opt/calendar-tevorin";
  host.documents = "/home/ann/Documents";
  host.addAllPictures();
  form.Form_Load();
  form.Command1_Click();
  EXPECT_EQ(host.callsStartingWith("load "),
            (std::vector<std::string>{"load /opt/calendar-tevorin/5/5.jpg",
                                      "load /opt/calendar-tevorin/grid1440.jpg"}));
  EXPECT_EQ(host.callsStartingWith("save "),
            (std::vector<std::string>{"save /home/ann/Documents/currwall.bmp",
                                      "save /opt/calendar-tevorin/grid1440.bmp"}));
}

TEST_F(Refresh, OutsideTheYearOnlyRecordsDateSizeAndLayout) {
  for (const platform::Date date :
       {platform::Date{2010, 12, 31}, platform::Date{2012, 1, 1}, platform::Date{2026, 12, 18}}) {
    TestHost h;
    h.addAllPictures();
    h.date = date;
    h.screenWidth = 1024;
    h.screenHeight = 768;
    frmMain f(h);
    EXPECT_EQ(h.run(f), 0);
    EXPECT_EQ(f.LastDate, date);
    EXPECT_EQ(f.DesktopWidth, 1024);
    EXPECT_EQ(f.DesktopHeight, 768.0f);
    EXPECT_EQ(f.LayoutType, 2);
    EXPECT_TRUE(pictureWork(h).empty()) << date.year;
    EXPECT_TRUE(h.callsStartingWith("Reg").empty());
    EXPECT_EQ(h.callsStartingWith("window shown").size(), 1u);
    // Ticks on the same day and size find nothing to do.
    f.Timer1_Timer();
    EXPECT_TRUE(h.callsStartingWith("load").empty());
  }
}

TEST(ScreenLayout, ClassifiesBothDimensionsExactly) {
  struct Case {
    int width, height;
    std::int16_t layout;
  };
  const Case cases[] = {
      {800, 600, 2},   {960, 600, 2},   {1024, 768, 2},  {1088, 612, 5},  {1152, 864, 2},
      {1280, 720, 5},  {1280, 768, 5},  {1280, 800, 5},  {1280, 960, 4},  {1280, 1024, 4},
      {1360, 768, 5},  {1440, 900, 5},  {1600, 900, 5},  {1600, 1024, 4}, {1680, 1050, 5},
      {1920, 1080, 5}, {1024, 600, 5},  {1360, 1024, 5}, {1920, 900, 5},  {768, 1024, 5},
      {600, 800, 5},   {2560, 1440, 5}, {0, 0, 5},       {1023, 768, 5},  {1280, 961, 5},
  };
  for (const Case& c : cases) {
    TestHost host;
    host.date = {2012, 6, 1};
    host.screenWidth = c.width;
    host.screenHeight = c.height;
    frmMain form(host);
    form.GetDesktopSize();
    EXPECT_EQ(form.LayoutType, c.layout) << c.width << " x " << c.height;
  }
}

// How many refreshes one tick runs after a first refresh on 1 March 2011 at 1440 x 900.
TEST(Timer1, RefreshesWhenTheDayOrTheScreenSizeChanges) {
  struct Case {
    const char* what;
    platform::Date date;
    int width, height;
    int refreshes;
  };
  const Case cases[] = {
      {"same day and size", {2011, 3, 1}, 1440, 900, 0},
      {"next day", {2011, 3, 2}, 1440, 900, 1},
      {"clock set back a day", {2011, 2, 28}, 1440, 900, 1},
      {"day out of the year", {2012, 3, 1}, 1440, 900, 1},
      {"width", {2011, 3, 1}, 1600, 900, 1},
      {"height", {2011, 3, 1}, 1440, 1050, 1},
      {"day and size together", {2011, 3, 2}, 1024, 768, 1},
  };
  for (const Case& c : cases) {
    TestHost host;
    host.addAllPictures();
    host.date = {2011, 3, 1};
    frmMain form(host);
    form.Form_Load();
    host.calls.clear();

    host.date = c.date;
    host.screenWidth = c.width;
    host.screenHeight = c.height;
    form.Timer1_Timer();
    // Every refresh reads the screen once and the tick reads it once more.
    EXPECT_EQ(static_cast<int>(host.callsStartingWith("GetDC").size()) - 1, c.refreshes) << c.what;
    EXPECT_EQ(form.LastDate, c.date) << c.what;
    EXPECT_EQ(form.DesktopWidth, c.width) << c.what;
  }
}

TEST_F(Refresh, TickTestsTheSizeEvenAfterItRefreshedForTheDay) {
  host.date = {2011, 3, 1};
  form.Form_Load();
  host.calls.clear();
  host.date = {2011, 3, 2};
  // The resolution changes while the day's refresh waits, with no tick delivered.
  host.onDoEvents = [&](int) { host.screenWidth = 1024, host.screenHeight = 768; };
  form.Timer1_Timer();
  EXPECT_EQ(host.callsStartingWith("load "),
            (std::vector<std::string>{"load " + host.path({"5", "3.jpg"}),
                                      "load " + host.path({"2", "3.jpg"})}));
  EXPECT_EQ(form.LayoutType, 2);
}

// A day change that a tick finds during the wait is kept: the running refresh installs
// first, then the kept one runs once, after it, never inside it.
TEST_F(Refresh, RefreshThatFallsDueInTheWaitRunsOnceAfterTheRunningOne) {
  bool ticked = false;
  host.onDoEvents = [&](int n) {
    if (n == 5 && !ticked) {
      ticked = true;
      host.date = {2011, 5, 2};
      form.Timer1_Timer();
      EXPECT_EQ(host.callsStartingWith("load ").size(), 1u) << "a refresh ran inside the wait";
    }
  };
  form.Form_Load();
  const std::string nextBox = "box 1070 101 1107 126";  // 2 May: row 2, Monday
  const std::vector<std::string> expected = {"pen 255",
                                             "load " + host.path({"5", "5.jpg"}),
                                             "box 1370 70 1407 95",
                                             "save " + currwall(),
                                             "SystemParametersInfoA 20 0 " + currwall() + " 3",
                                             "pen 255",
                                             "load " + host.path({"5", "5.jpg"}),
                                             nextBox,
                                             "save " + currwall(),
                                             "SystemParametersInfoA 20 0 " + currwall() + " 3"};
  EXPECT_EQ(pictureWork(host), expected);
  EXPECT_EQ(host.maxDoEventsDepth, 1);
  EXPECT_EQ(host.files[currwall()], host.path({"5", "5.jpg"}) + "\n" + nextBox);
  EXPECT_EQ(form.LastDate, (platform::Date{2011, 5, 2}));
  EXPECT_FALSE(form.RefreshPending);
  EXPECT_EQ(host.liveShells, 0);
  EXPECT_EQ(host.liveFolderSets, 0);
  // Nothing is left over for the ticks that follow.
  host.onDoEvents = nullptr;
  host.calls.clear();
  form.Timer1_Timer();
  EXPECT_TRUE(pictureWork(host).empty());
}

// A slow save (past a minute) followed by ticks in the wait, with or without the day and
// the size changing meanwhile: refreshes never nest, the running one is not taken for a
// failed one to retry, and the changes kept during it are drawn by one more refresh, after
// it.
TEST(SlowRefresh, NeverNestsAndRunsWhatFellDueOnceAfterIt) {
  struct Case {
    const char* what;
    bool changes;
    std::size_t refreshes;
    const char* lastPicture;
  };
  const Case cases[] = {
      {"nothing changes", false, 1, "5"},
      {"the day and the size change", true, 2, "2"},
  };
  for (const Case& c : cases) {
    TestHost host;
    host.addAllPictures();
    frmMain form(host);
    host.eventEvery = 800;
    host.saveTakes = 61000;
    host.onDoEvents = [&](int n) {
      if (c.changes && n == 2) host.date = {2011, 5, 2};
      if (c.changes && n == 3) host.screenWidth = 1024, host.screenHeight = 768;
      form.Timer1_Timer();  // Timer1's tick, as the host delivers it in the wait
    };
    form.Form_Load();
    EXPECT_EQ(host.maxDoEventsDepth, 1) << c.what;
    EXPECT_EQ(host.callsStartingWith("save ").size(), c.refreshes) << c.what;
    EXPECT_EQ(host.callsStartingWith("SystemParametersInfoA").size(), c.refreshes) << c.what;
    EXPECT_EQ(host.callsStartingWith("load ").back(),
              "load " + host.path({c.lastPicture, "5.jpg"})) << c.what;
    EXPECT_FALSE(form.RefreshPending) << c.what;
  }
}

TEST_F(Refresh, ClickDuringTheWaitRunsTheGuideAndTheWaitingRefreshStillInstalls) {
  bool clicked = false;
  host.onDoEvents = [&](int n) {
    if (n == 3 && !clicked) {
      clicked = true;
      form.Command1_Click();
    }
  };
  form.Form_Load();
  EXPECT_EQ(
      host.callsStartingWith("save "),
      (std::vector<std::string>{"save " + currwall(), "save " + host.path({"grid1440.bmp"})}));
  EXPECT_EQ(host.callsStartingWith("SystemParametersInfoA"),
            std::vector<std::string>{"SystemParametersInfoA 20 0 " + currwall() + " 3"});
  EXPECT_EQ(host.files[currwall()], host.path({"5", "5.jpg"}) + "\nbox 1370 70 1407 95");
  EXPECT_EQ(form.LayoutType, 5);
  EXPECT_EQ(host.liveShells, 0);
}

TEST_F(Refresh, GuideToolDrawsLayout5EdgesOverItsPictureAndNeverRefreshes) {
  host.screenWidth = 1024;
  host.screenHeight = 768;
  form.Form_Load();
  const platform::Date last = form.LastDate;
  host.calls.clear();

  form.Command1_Click();
  std::vector<std::string> expected = {"pen 255", "load " + host.path({"grid1440.jpg"})};
  for (int y : {70, 95, 101, 126, 132, 157, 163, 188, 195, 220, 227, 252}) {
    expected.push_back("line 0 " + std::to_string(y) + " 1440 " + std::to_string(y));
  }
  for (int x :
       {1070, 1107, 1120, 1157, 1170, 1207, 1220, 1257, 1270, 1307, 1320, 1357, 1370, 1407}) {
    expected.push_back("line " + std::to_string(x) + " 0 " + std::to_string(x) + " 900");
  }
  expected.push_back("save " + host.path({"grid1440.bmp"}));
  EXPECT_EQ(pictureWork(host), expected);
  EXPECT_EQ(form.LayoutType, 5);
  EXPECT_EQ(form.LastDate, last);
  EXPECT_EQ(form.DesktopWidth, 1024);
  EXPECT_EQ(form.DesktopHeight, 768.0f);
  EXPECT_EQ(form.ShellObject, nullptr);
  EXPECT_EQ(form.FolderSet, nullptr);

  // A second run writes the same picture; a tick afterwards has nothing to do.
  const std::string first = host.files[host.path({"grid1440.bmp"})];
  form.Command1_Click();
  EXPECT_EQ(host.files[host.path({"grid1440.bmp"})], first);
  host.calls.clear();
  form.Timer1_Timer();
  EXPECT_TRUE(pictureWork(host).empty());
}

TEST_F(Refresh, MissingMonthPictureEndsTheRefreshWithTheProgramsError) {
  host.files.erase(host.path({"5", "5.jpg"}));
  try {
    form.Form_Load();
    FAIL() << "the refresh went on without its picture";
  } catch (const platform::ProgramError& e) {
    EXPECT_NE(std::string(e.what()).find(host.path({"5", "5.jpg"})), std::string::npos) << e.what();
  }
  EXPECT_TRUE(host.callsStartingWith("save").empty());
  EXPECT_TRUE(host.callsStartingWith("Reg").empty());
  EXPECT_TRUE(host.callsStartingWith("SystemParametersInfoA").empty());
  EXPECT_EQ(host.files.count(currwall()), 0u);
  EXPECT_TRUE(form.RefreshPending);

  // The host reports the error and the program goes on: its window is shown.
  TestHost again;
  frmMain other(again);
  EXPECT_EQ(again.run(other), 0);
  EXPECT_EQ(again.callsStartingWith("unhandled error: ").size(), 1u);
  EXPECT_EQ(again.callsStartingWith("window shown").size(), 1u);
}

// A refresh that failed is tried again once a minute, by the ticks, until it completes;
// until then its files and the wallpaper stay as the last completed refresh left them.
TEST_F(Refresh, FailedRefreshIsRetriedEveryMinuteUntilItCompletes) {
  struct Case {
    const char* what;
    std::function<void(TestHost&)> breakIt, mendIt;
  };
  const std::string picture = host.path({"5", "5.jpg"});
  const Case cases[] = {
      {"missing month picture", [&](TestHost& h) { h.files.erase(picture); },
       [&](TestHost& h) { h.files[picture] = picture; }},
      {"documents folder read-only", [](TestHost& h) { h.readOnlyFolders.insert(h.documents); },
       [](TestHost& h) { h.readOnlyFolders.clear(); }},
  };
  for (const Case& c : cases) {
    TestHost h;
    h.addAllPictures();
    h.date = {2011, 4, 30};
    frmMain f(h);
    f.Form_Load();  // a completed refresh: the old wallpaper
    const std::string wall = h.documents + "\\currwall.bmp";
    const std::string before = h.files[wall];

    h.date = {2011, 5, 1};
    c.breakIt(h);
    h.calls.clear();
    EXPECT_THROW(f.Timer1_Timer(), platform::ProgramError) << c.what;
    EXPECT_TRUE(f.RefreshPending) << c.what;
    const platform::DWORD failedAt = f.RefreshStart;

    // Ticks within the minute leave it alone, even once it could succeed.
    for (platform::DWORD t = failedAt + 800; t < failedAt + 59800; t += 800) {
      h.tick = t;
      f.Timer1_Timer();
    }
    EXPECT_EQ(h.callsStartingWith("load ").size(), 1u) << c.what;

    // A minute later it fails again; a minute after that, mended, it completes.
    h.tick = failedAt + 60000;
    EXPECT_THROW(f.Timer1_Timer(), platform::ProgramError) << c.what;
    EXPECT_EQ(h.callsStartingWith("load ").size(), 2u) << c.what;
    EXPECT_EQ(h.files[wall], before) << c.what;
    EXPECT_TRUE(h.callsStartingWith("SystemParametersInfoA").empty()) << c.what;
    EXPECT_TRUE(h.callsStartingWith("Reg").empty()) << c.what;
    EXPECT_TRUE(h.callsStartingWith("refreshRecovered").empty()) << c.what;

    c.mendIt(h);
    h.tick = f.RefreshStart + 60000;
    f.Timer1_Timer();
    EXPECT_FALSE(f.RefreshPending) << c.what;
    EXPECT_EQ(h.files[wall], picture + "\nbox 1370 70 1407 95") << c.what;
    EXPECT_EQ(h.callsStartingWith("SystemParametersInfoA").size(), 1u) << c.what;
    EXPECT_EQ(h.callsStartingWith("refreshRecovered").size(), 1u) << c.what;

    // Completed: ticks do nothing more, however long it runs.
    h.calls.clear();
    h.tick += 600000;
    f.Timer1_Timer();
    EXPECT_TRUE(h.callsStartingWith("load ").empty()) << c.what;
  }
}

TEST_F(Refresh, FailedRefreshIsRetriedAtOnceWhenTheDayChanges) {
  host.files.erase(host.path({"5", "5.jpg"}));
  EXPECT_THROW(form.Form_Load(), platform::ProgramError);
  host.date = {2011, 6, 1};
  form.Timer1_Timer();
  EXPECT_FALSE(form.RefreshPending);
  EXPECT_EQ(host.callsStartingWith("save "), std::vector<std::string>{"save " + currwall()});
  EXPECT_EQ(host.callsStartingWith("refreshRecovered").size(), 1u);
}

// A refresh kept during the wait that then fails stays to be retried, though the running
// one completed and installed its own file.
TEST_F(Refresh, KeptRefreshThatFailsStaysPendingAfterTheRunningOneInstalls) {
  host.files.erase(host.path({"2", "5.jpg"}));
  bool ticked = false;
  host.onDoEvents = [&](int n) {
    if (n != 3 || ticked) return;
    ticked = true;
    host.screenWidth = 1024, host.screenHeight = 768;
    form.Timer1_Timer();  // kept, so nothing fails inside the wait
  };
  EXPECT_THROW(form.Form_Load(), platform::ProgramError);
  EXPECT_TRUE(ticked);
  EXPECT_EQ(host.callsStartingWith("SystemParametersInfoA").size(), 1u);
  EXPECT_EQ(host.callsStartingWith("load ").back(), "load " + host.path({"2", "5.jpg"}));
  EXPECT_TRUE(form.RefreshPending);
  EXPECT_TRUE(host.callsStartingWith("refreshRecovered").empty());

  host.onDoEvents = nullptr;
  host.files[host.path({"2", "5.jpg"})] = host.path({"2", "5.jpg"});
  host.tick = form.RefreshStart + 60000;
  form.Timer1_Timer();
  EXPECT_FALSE(form.RefreshPending);
  EXPECT_EQ(host.callsStartingWith("SystemParametersInfoA").size(), 2u);
  EXPECT_EQ(host.callsStartingWith("refreshRecovered").size(), 1u);
}

// The system does not take the wallpaper: the refresh has not completed. Its error carries
// the host's text, it is tried again a minute later like any other failed refresh, and
// once the wallpaper is taken the host hears of the recovery (which closes the message).
TEST_F(Refresh, FailedInstallationIsAFailedRefreshRetriedAMinuteLater) {
  host.installResult = 0;
  host.installError = "cannot set the wallpaper on XFCE: xfconfd is not on the session bus";
  try {
    form.Form_Load();
    FAIL() << "a wallpaper the system did not take counted as installed";
  } catch (const platform::ProgramError& e) {
    EXPECT_EQ(std::string(e.what()), host.installError);
  }
  EXPECT_TRUE(form.RefreshPending);
  // The core's calls and their order stay: the style, the system call, then the question.
  const std::vector<std::string> order = texts(host);
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[order.size() - 2].rfind("SystemParametersInfoA", 0), 0u);
  EXPECT_EQ(order.back(), "installationError");
  EXPECT_EQ(host.registry["HKEY_CURRENT_USER\\Control Panel\\Desktop"]["WallpaperStyle"],
            std::string("2\0", 2));

  // As a host delivers them: one message, left open while the ticks go on.
  TestHost h;
  h.addAllPictures();
  h.installResult = 0;
  h.installError = host.installError;
  frmMain f(h);
  h.deliver(f, &platform::FormEvents::Form_Load);
  EXPECT_EQ(h.openMessage, h.installError);
  const platform::DWORD failedAt = f.RefreshStart;
  for (platform::DWORD t = failedAt + 800; t < failedAt + 59800; t += 800) {
    h.tick = t;
    h.deliver(f, &platform::FormEvents::Timer1_Timer);
  }
  EXPECT_EQ(h.callsStartingWith("SystemParametersInfoA").size(), 1u);
  h.tick = failedAt + 60000;
  h.deliver(f, &platform::FormEvents::Timer1_Timer);  // fails alike
  EXPECT_EQ(h.callsStartingWith("SystemParametersInfoA").size(), 2u);
  EXPECT_EQ(h.callsStartingWith("message ").size(), 1u);
  EXPECT_TRUE(f.RefreshPending);

  h.installResult = 1;
  h.tick = f.RefreshStart + 60000;
  h.deliver(f, &platform::FormEvents::Timer1_Timer);
  EXPECT_EQ(h.callsStartingWith("SystemParametersInfoA").size(), 3u);
  EXPECT_FALSE(f.RefreshPending);
  EXPECT_EQ(h.callsStartingWith("refreshRecovered").size(), 1u);
  EXPECT_EQ(h.openMessage, "") << "the message outlived its error";
  EXPECT_EQ(h.callsStartingWith("message ").size(), 1u);
}

// The guide picture stays beside a program that the user unpacked where they can write.
// It goes beside currwall.bmp, with a message that names it, when the program is an
// installed one (the folder, writable or not, is the installer's) or its folder cannot
// be written.
TEST_F(Refresh, GuideToolSavesInTheDocumentsFolderUnlessTheProgramFolderIsTheUsers) {
  form.Command1_Click();
  EXPECT_EQ(host.callsStartingWith("save "), std::vector<std::string>{"save " + host.path({"grid1440.bmp"})});
  EXPECT_TRUE(host.callsStartingWith("message").empty());

  const std::string saved = host.documents + "\\grid1440.bmp";
  struct Case {
    const char* what;
    bool installed, readOnly;
    const char* says;
  } cases[] = {
      {"installed", true, false, "The guide picture was saved in your Documents folder as "},
      {"installed, read-only", true, true, "The guide picture was saved in your Documents folder as "},
      {"read-only", false, true, " cannot be written; the guide picture was saved as "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.calls.clear();
    host.files.erase(saved);
    host.installedFolders.clear();
    host.readOnlyFolders.clear();
    if (c.installed) host.installedFolders.insert(host.programFolder);
    if (c.readOnly) host.readOnlyFolders.insert(host.programFolder);
    form.Command1_Click();
    EXPECT_EQ(host.callsStartingWith("save "), std::vector<std::string>{"save " + saved});
    EXPECT_EQ(host.files[saved], host.files[host.path({"grid1440.bmp"})]);
    const std::vector<std::string> messages = host.callsStartingWith("message ");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(c.says + saved), std::string::npos) << messages[0];
    EXPECT_EQ(host.liveShells, 0);
    EXPECT_EQ(host.liveFolderSets, 0);
    EXPECT_FALSE(form.RefreshPending);  // the guide tool is no refresh to retry
  }
}

TEST_F(Refresh, MissingGuidePictureIsTheProgramsError) {
  host.files.erase(host.path({"grid1440.jpg"}));
  EXPECT_THROW(form.Command1_Click(), platform::ProgramError);
  EXPECT_TRUE(host.callsStartingWith("save").empty());
}

}  // namespace

namespace {

// The perpetual card in each week order, read from either side: each day's stamp, in the
// look of its weekday, goes to the marker cell of its own week row and column, the rows
// counted afresh here (a new row after each last place of the week), and the year's digits
// into their slots.
TEST(MonthStamps, PutEachDayInItsCellAndTheYearInItsSlots) {
  struct Case {
    int year, month;
    unsigned firstWeekday;  // ISO: Monday 1 .. Sunday 7, as a check of the case itself
    int days;
  };
  const Case cases[] = {
      {2027, 2, 1, 28},   // Monday
      {2027, 6, 2, 30},   // Tuesday
      {2027, 9, 3, 30},   // Wednesday
      {2027, 4, 4, 30},   // Thursday
      {2027, 1, 5, 31},   // Friday; six rows when weeks start on Saturday
      {2027, 5, 6, 31},   // Saturday; six rows when they start on Monday or Sunday
      {2027, 8, 7, 31},   // Sunday; six rows when they start on Monday
      {2028, 2, 2, 29},   // a leap February
      {1901, 1, 2, 31},   // the first year covered
      {2099, 12, 2, 31},  // the last
  };
  for (const int order : {1, 2, 3, 4, 5, 6, 7}) {
    for (const bool rightToLeft : {false, true}) {
      for (const Case& c : cases) {
        using namespace std::chrono;
        const year_month_day first{year{c.year}, month{static_cast<unsigned>(c.month)}, day{1}};
        ASSERT_EQ(weekday{sys_days{first}}.iso_encoding(), c.firstWeekday)
            << c.year << "-" << c.month;
        for (const std::int16_t layout : {2, 4, 5}) {
          SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + ", layout " +
                       std::to_string(layout) + ", weeks from weekday " + std::to_string(order) +
                       (rightToLeft ? " right to left" : ""));
          testhost::TestHost host;
          host.addAllPictures();
          const std::string sheet = host.path({std::to_string(layout), "sheet.jpg"});
          mdlMain::stampMonth(host.pic01(), sheet, layout, c.year, c.month, {order, rightToLeft});
          ASSERT_EQ(host.paints.size(), 1u);
          EXPECT_EQ(host.paints[0].path, sheet);
          const std::vector<platform::PictureCopy>& copies = host.paints[0].copies;
          ASSERT_EQ(copies.size(), static_cast<std::size_t>(c.days + 4));

          int row = 1;
          int weekday = static_cast<int>(c.firstWeekday);
          int place = (weekday - order + 7) % 7 + 1;
          for (int d = 1; d <= c.days; ++d) {
            const int column = rightToLeft ? 8 - place : place;
            const auto cell = mdlMain::MarkerTable(layout, static_cast<std::int16_t>(row),
                                                   static_cast<std::int16_t>(column));
            const auto look = weekday >= 6 ? mdlMain::DayLook::Weekend : mdlMain::DayLook::Weekday;
            const auto stamp = mdlMain::dayStamp(layout, c.month, d, look, column);
            ASSERT_TRUE(cell && stamp) << "day " << d;
            const platform::PictureCopy& copy = copies[static_cast<std::size_t>(d - 1)];
            EXPECT_EQ(copy, (platform::PictureCopy{
                                stamp->x, stamp->y, static_cast<int>(cell->right - cell->left) + 1,
                                static_cast<int>(cell->bottom - cell->top) + 1,
                                static_cast<int>(cell->left), static_cast<int>(cell->top)}))
                << "day " << d;
            if (place == 7) ++row;
            place = place % 7 + 1;
            weekday = weekday % 7 + 1;
          }
          EXPECT_LE(place == 1 ? row - 1 : row, 6);

          const std::string digits = std::to_string(c.year);
          for (int i = 0; i < 4; ++i) {
            const platform::PictureCopy& copy = copies[static_cast<std::size_t>(c.days + i)];
            const auto slot = mdlMain::yearDigitSlot(layout, i);
            const auto stamp =
                mdlMain::digitStamp(layout, c.month, digits[static_cast<std::size_t>(i)] - '0');
            ASSERT_TRUE(slot && stamp);
            EXPECT_EQ(copy, (platform::PictureCopy{stamp->x, stamp->y, slot->width, slot->height,
                                                   slot->x, slot->y}))
                << "digit " << i;
          }
        }
      }
    }
  }
}

// The region's weekend days take the weekend look wherever the week order puts them; the
// other days share the weekday look, drawn to the width of the column they stand in.
TEST(MonthStamps, WeekendStampsFollowTheRegionsWeekend) {
  const std::int16_t layout = 4;  // its columns are not all equally wide
  using platform::weekdayBit;
  struct Case {
    std::uint8_t weekend;
    int order;
    bool rightToLeft;
  };
  const Case cases[] = {
      {platform::kSaturdayAndSunday, 1, false},
      {platform::kSaturdayAndSunday, 7, false},
      {weekdayBit(5) | weekdayBit(6), 6, true},   // Friday and Saturday, weeks from Saturday
      {weekdayBit(5), 6, true},                   // Friday alone
      {weekdayBit(7), 1, false},                  // Sunday alone
      {weekdayBit(5) | weekdayBit(6), 5, false},  // weeks from Friday
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("weekend " + std::to_string(c.weekend) + ", weeks from " +
                 std::to_string(c.order) + (c.rightToLeft ? " right to left" : ""));
    const std::vector<platform::PictureCopy> copies =
        mdlMain::monthStamps(layout, 2027, 5, {c.order, c.rightToLeft, c.weekend});
    ASSERT_EQ(copies.size(), 31u + 4u);
    for (int day = 1; day <= 7; ++day) {  // 2027-05-01 is a Saturday
      const int weekday = (day + 4) % 7 + 1;
      const int column = mdlMain::weekdayColumn(weekday, c.order, c.rightToLeft);
      const platform::PictureCopy& copy = copies[static_cast<std::size_t>(day - 1)];
      const auto cell = *mdlMain::MarkerTable(layout, 1, static_cast<std::int16_t>(column));
      const bool weekend = (c.weekend & weekdayBit(weekday)) != 0;
      const auto look = weekend ? mdlMain::DayLook::Weekend : mdlMain::DayLook::Weekday;
      const auto stamp = *mdlMain::dayStamp(layout, 5, day, look, column);
      EXPECT_EQ(copy.destX, cell.left) << "day " << day;
      EXPECT_EQ(copy.width, cell.right - cell.left + 1) << "day " << day;
      EXPECT_EQ(copy.sourceX, stamp.x) << "day " << day;
      EXPECT_EQ(copy.sourceY, stamp.y) << "day " << day;
      // The weekend's stamps are the month's own; a weekday's are January's.
      const auto januaryStamp = *mdlMain::dayStamp(layout, 1, day, look, column);
      EXPECT_EQ(stamp.y == januaryStamp.y, !weekend) << "day " << day;
    }
  }
}

// The sheet's stamps never overlap: each day of each look and width, each digit of each
// month and each month's header and plate stamps has a place of its own. Only stamps of one
// look and one width share a place.
TEST(MonthStamps, SheetPlacesAreDistinctAndInsideTheSheet) {
  for (const std::int16_t layout : {2, 4, 5}) {
    const mdlMain::SheetPlan plan = *mdlMain::sheetPlanOf(layout);
    std::set<std::pair<std::tuple<int, int, int, int>, std::string>> unique;
    const auto add = [&](const mdlMain::PixelRect& r, const std::string& look) {
      unique.insert({{r.x, r.y, r.width, r.height}, look});
    };
    for (int month = 1; month <= 12; ++month) {
      for (const auto dayLook : {mdlMain::DayLook::Weekday, mdlMain::DayLook::Weekend}) {
        for (int column = 1; column <= 7; ++column) {
          const std::string look =
              dayLook == mdlMain::DayLook::Weekday ? "weekday" : std::to_string(month) + " weekend";
          for (int d = 1; d <= 31; ++d) {
            add(*mdlMain::dayStamp(layout, month, d, dayLook, column),
                look + " day " + std::to_string(d));
          }
        }
      }
      const std::string m = std::to_string(month);
      for (int digit = 0; digit <= 9; ++digit) {
        add(*mdlMain::digitStamp(layout, month, digit), m + " digit " + std::to_string(digit));
      }
      add(*mdlMain::plateRoomStamp(layout, month), m + " plate");
      for (const auto which : {mdlMain::HeaderStamp::Blank, mdlMain::HeaderStamp::EnglishFromSunday,
                               mdlMain::HeaderStamp::EnglishFromSaturday}) {
        add(*mdlMain::headerStamp(layout, month, which),
            m + " header " + std::to_string(static_cast<int>(which)));
      }
    }
    const std::vector<std::pair<std::tuple<int, int, int, int>, std::string>> places(unique.begin(),
                                                                                     unique.end());
    for (std::size_t i = 0; i < places.size(); ++i) {
      const auto [ax, ay, aw, ah] = places[i].first;
      EXPECT_TRUE(ax >= 0 && ay >= 0 && ax + aw <= plan.width && ay + ah <= plan.height)
          << places[i].second;
      for (std::size_t j = i + 1; j < places.size(); ++j) {
        const auto [bx, by, bw, bh] = places[j].first;
        const bool apart = ax + aw <= bx || bx + bw <= ax || ay + ah <= by || by + bh <= ay;
        ASSERT_TRUE(apart) << "layout " << layout << ": " << places[i].second << " and "
                           << places[j].second << " overlap";
      }
    }
  }
}

}  // namespace
