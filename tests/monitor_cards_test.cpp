// A card per monitor: each monitor's layout, one card per layout in use, currwall.bmp the
// primary monitor's, and Timer1 following the monitors.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/main_window.h"
#include "tests/test_host.h"

namespace {

using platform::Monitor;
using testhost::TestHost;

// A 1440 x 900 monitor (layout 5) beside a 1280 x 1024 one (layout 4).
const Monitor kWide{0, 0, 1440, 900, true};
const Monitor kSquare{1440, 0, 1280, 1024, false};

struct MonitorCards : ::testing::Test {
  MonitorCards() {
    host.addAllPictures();
    host.date = {2011, 1, 3};
  }
  std::string currwall() const { return host.documents + "\\currwall.bmp"; }
  std::string card(int layout) const { return host.dataFolder + "\\card-" + std::to_string(layout) + ".bmp"; }
  TestHost host;
  frmMain form{host};
};

TEST_F(MonitorCards, TwoLayoutsGiveTwoCardsThePrimaryOnesInCurrwall) {
  // The primary monitor stands second: the order of the host's list does not choose it.
  host.screenMonitors = {{0, 0, 1280, 1024, false}, {1280, 0, 1440, 900, true}};
  form.Form_Load();

  const std::string square = host.path({"4", "1.jpg"}), wide = host.path({"5", "1.jpg"});
  EXPECT_EQ(host.callsStartingWith("load "), (std::vector<std::string>{"load " + square, "load " + wide}));
  // Each card is its own layout's picture with today's box where that layout has it.
  EXPECT_EQ(host.files[card(4)], square + "\nbox 910 111 943 134");
  EXPECT_EQ(host.files[currwall()], wide + "\nbox 1070 101 1107 126");
  EXPECT_EQ(host.monitorCards,
            (std::vector<std::vector<platform::MonitorCard>>{
                {{host.screenMonitors[0], card(4)}, {host.screenMonitors[1], currwall()}}}));
  // The primary's card is composed last, so pic01 and the guide tool have it; the cards
  // are handed over after the wait, for the installation of currwall.bmp.
  EXPECT_EQ(form.LayoutType, 5);
  const std::vector<std::string> all = host.callsStartingWith("");
  const auto indexOf = [&](const std::string& text) { return std::find(all.begin(), all.end(), text) - all.begin(); };
  const auto handed = indexOf("setMonitorCards " + card(4) + " " + currwall());
  EXPECT_LT(indexOf("save " + currwall()), handed);
  EXPECT_LT(handed, indexOf("SystemParametersInfoA 20 0 " + currwall() + " 3"));
  EXPECT_LT(handed, static_cast<long>(all.size()));
}

TEST_F(MonitorCards, MonitorsOfOneLayoutShareTheOneCardAndItsOneDecode) {
  // 1440 x 900 and 1680 x 1050 are both layout 5, and a size the table lacks is too.
  host.screenMonitors = {kWide, {1440, 0, 1680, 1050, false}, {3120, 0, 1000, 700, false}};
  form.Form_Load();
  EXPECT_EQ(host.callsStartingWith("load "), (std::vector<std::string>{"load " + host.path({"5", "1.jpg"})}));
  EXPECT_TRUE(host.callsStartingWith("cardFolder").empty());
  ASSERT_EQ(host.monitorCards.size(), 1u);
  for (const platform::MonitorCard& c : host.monitorCards[0]) EXPECT_EQ(c.path, currwall());
}

TEST_F(MonitorCards, APortraitMonitorIsClassifiedAsItStands) {
  // 900 x 1440 is not in the table (width and height are not swapped): layout 5, not 4
  // or the primary's 2.
  host.screenWidth = 1024, host.screenHeight = 768;
  host.screenMonitors = {{0, 0, 1024, 768, true}, {1024, 0, 900, 1440, false}, {1924, 0, 768, 1024, false}};
  form.Form_Load();
  EXPECT_EQ(host.callsStartingWith("load "), (std::vector<std::string>{"load " + host.path({"5", "1.jpg"}),
                                                                       "load " + host.path({"2", "1.jpg"})}));
  ASSERT_EQ(host.monitorCards.size(), 1u);
  EXPECT_EQ(host.monitorCards[0][1].path, card(5));
  EXPECT_EQ(host.monitorCards[0][2].path, card(5));
}

TEST_F(MonitorCards, OneMonitorIsTheOnePictureAsWithout) {
  // A host that lists its one monitor makes exactly the calls and files of one that lists
  // none.
  TestHost plain;
  plain.addAllPictures();
  plain.date = host.date;
  frmMain plainForm(plain);
  plainForm.Form_Load();

  host.screenMonitors = {kWide};
  form.Form_Load();
  EXPECT_EQ(host.callsStartingWith(""), plain.callsStartingWith(""));
  EXPECT_EQ(host.files, plain.files);
  EXPECT_EQ(host.registry, plain.registry);
  EXPECT_TRUE(host.monitorCards.empty());
}

TEST_F(MonitorCards, AFailedCardEndsTheRefreshBeforeAnythingIsInstalled) {
  host.screenMonitors = {kWide, kSquare};
  host.readOnlyFolders.insert(host.dataFolder);
  host.deliver(form, &platform::FormEvents::Form_Load);
  EXPECT_EQ(host.openMessage, "cannot save picture " + card(4));
  EXPECT_TRUE(host.callsStartingWith("SystemParametersInfoA").empty());
  EXPECT_TRUE(form.RefreshPending);
}

// How many refreshes one tick runs after a first refresh with two monitors.
TEST_F(MonitorCards, Timer1FollowsTheMonitors) {
  struct Case {
    const char* what;
    std::vector<Monitor> monitors;
    int refreshes;
  };
  const Case cases[] = {
      {"unchanged", {kWide, kSquare}, 0},
      {"added", {kWide, kSquare, {2720, 0, 1920, 1080, false}}, 1},
      {"removed", {kWide}, 1},
      {"moved", {kWide, {0, 900, 1280, 1024, false}}, 1},
      {"resized", {kWide, {1440, 0, 1024, 768, false}}, 1},
      {"primary moved to the other", {{0, 0, 1440, 900, false}, {1440, 0, 1280, 1024, true}}, 1},
  };
  for (const Case& c : cases) {
    TestHost h;
    h.addAllPictures();
    h.date = {2011, 3, 1};
    h.screenMonitors = {kWide, kSquare};
    frmMain f(h);
    f.Form_Load();
    h.calls.clear();

    h.screenMonitors = c.monitors;
    f.Timer1_Timer();
    f.Timer1_Timer();  // the refresh recorded them: a second tick finds nothing new
    EXPECT_EQ(static_cast<int>(h.callsStartingWith("SystemParametersInfoA").size()), c.refreshes) << c.what;
    EXPECT_EQ(f.Monitors, c.monitors) << c.what;
  }
}

}  // namespace
