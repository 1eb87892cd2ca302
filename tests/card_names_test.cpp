// The perpetual card's words: which stamps and texts letter a month's card for a locale's
// names and week order.
#include "app/card_names.h"

#include <gtest/gtest.h>

#include "app/month_stamps.h"
#include "calendar/calendar_grid.h"
#include "calendar/card_look.h"
#include "calendar/english_names.h"
#include "calendar/stamp_sheet.h"
#include "tests/test_host.h"

namespace {

platform::CalendarNames german() {
  return {{"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September",
           "Oktober", "November", "Dezember"},
          {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"},
          1};
}

platform::PictureCopy copyOf(const mdlMain::PixelRect& from, const mdlMain::PixelRect& to) {
  return {from.x, from.y, from.width, from.height, to.x, to.y};
}

bool inside(const platform::TextBox& b, const mdlMain::PixelRect& r) {
  return b.x >= r.x && b.y >= r.y && b.x + b.width <= r.x + r.width && b.y + b.height <= r.y + r.height;
}

// English names need no text: from Monday the picture's own, from Sunday or Saturday the
// sheet's header; names the fonts cannot show are lettered the same way.
TEST(CardNames, EnglishHeadersComeFromTheSheet) {
  struct Case {
    int firstWeekday;
    bool fromSheet;
    mdlMain::HeaderStamp which;
  };
  const Case cases[] = {{1, false, {}},
                        {7, true, mdlMain::HeaderStamp::EnglishFromSunday},
                        {6, true, mdlMain::HeaderStamp::EnglishFromSaturday}};
  for (const std::int16_t layout : {2, 4, 5}) {
    for (const Case& c : cases) {
      for (const bool unshowable : {false, true}) {
        SCOPED_TRACE("layout " + std::to_string(layout) + ", weeks from " + std::to_string(c.firstWeekday) +
                     (unshowable ? ", German the fonts cannot show" : ", English"));
        platform::CalendarNames names = unshowable ? german() : mdlMain::kEnglishNames;
        names.firstWeekday = c.firstWeekday;
        const mdlMain::CardLettering l = mdlMain::letteringOf(layout, 12, names, !unshowable);
        EXPECT_TRUE(l.texts.empty());
        EXPECT_TRUE(l.headers.empty());
        if (!c.fromSheet) {
          EXPECT_TRUE(l.copies.empty());
          continue;
        }
        ASSERT_EQ(l.copies.size(), 1u);
        EXPECT_EQ(l.copies[0], copyOf(*mdlMain::headerStamp(layout, 12, c.which), *mdlMain::headerStrip(layout)));
      }
    }
  }
}

// English in a week order the sheet has no header for (another first day, right to left,
// another weekend): the blank header, then the English names written in their columns, the
// region's weekend in the accent; the picture's own title stays.
TEST(CardNames, EnglishInOtherOrdersIsWritten) {
  using platform::weekdayBit;
  struct Case {
    int firstWeekday;
    bool rightToLeft;
    std::uint8_t weekend;
    const char* columns[7];
  };
  const Case cases[] = {
      {5, false, platform::kSaturdayAndSunday, {"Fri", "Sat", "Sun", "Mon", "Tue", "Wed", "Thu"}},
      {3, false, platform::kSaturdayAndSunday, {"Wed", "Thu", "Fri", "Sat", "Sun", "Mon", "Tue"}},
      {7, true, weekdayBit(5) | weekdayBit(6), {"Sat", "Fri", "Thu", "Wed", "Tue", "Mon", "Sun"}},
      {1, false, weekdayBit(7), {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
  };
  const auto accent = mdlMain::platformColor(mdlMain::kMonthColours[7].accent);
  const auto plain = mdlMain::platformColor(mdlMain::kWeekdayHeadingInk);
  for (const std::int16_t layout : {2, 4, 5}) {
    for (const Case& c : cases) {
      for (const bool unshowable : {false, true}) {
        SCOPED_TRACE("layout " + std::to_string(layout) + ", weeks from " + std::to_string(c.firstWeekday) +
                     (unshowable ? ", German the fonts cannot show" : ", English"));
        platform::CalendarNames names = unshowable ? german() : mdlMain::kEnglishNames;
        names.firstWeekday = c.firstWeekday;
        names.rightToLeft = c.rightToLeft;
        names.weekend = c.weekend;
        const mdlMain::CardLettering l = mdlMain::letteringOf(layout, 8, names, !unshowable);
        ASSERT_EQ(l.copies.size(), 1u);
        EXPECT_EQ(l.copies[0], copyOf(*mdlMain::headerStamp(layout, 8, mdlMain::HeaderStamp::Blank),
                                      *mdlMain::headerStrip(layout)));
        EXPECT_TRUE(l.texts.empty());
        ASSERT_EQ(l.headers.size(), 7u);
        for (int column = 1; column <= 7; ++column) {
          const mdlMain::CardText& t = l.headers[static_cast<std::size_t>(column - 1)];
          EXPECT_EQ(t.text, c.columns[column - 1]) << "column " << column;
          const int weekday = mdlMain::columnWeekday(column, c.firstWeekday, c.rightToLeft);
          EXPECT_EQ(t.look.color, (c.weekend & weekdayBit(weekday)) ? accent : plain) << t.text;
          const mdlMain::PixelRect box = *mdlMain::weekdayNameBox(layout, column);
          EXPECT_EQ(t.box, (platform::TextBox{box.x, box.y, box.width, box.height}));
        }
      }
    }
  }
}

// Another language: the blank header and plate from the sheet, then each weekday's name over
// its column in the week order, Saturday and Sunday in the month's accent wherever they
// stand, and the month name on the plate's room left of the year; no two boxes share a pixel.
TEST(CardNames, OtherLanguagesAreWrittenInTheirColumns) {
  struct Case {
    int firstWeekday;
    bool rightToLeft;
    std::uint8_t weekend;
    const char* columns[7];
    const char* weekendNames[2];
  };
  const std::uint8_t fridaySaturday = platform::weekdayBit(5) | platform::weekdayBit(6);
  const Case cases[] = {
      {1, false, platform::kSaturdayAndSunday, {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}, {"Sa", "So"}},
      {7, false, platform::kSaturdayAndSunday, {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"}, {"Sa", "So"}},
      {6, false, platform::kSaturdayAndSunday, {"Sa", "So", "Mo", "Di", "Mi", "Do", "Fr"}, {"Sa", "So"}},
      {7, true, fridaySaturday, {"Sa", "Fr", "Do", "Mi", "Di", "Mo", "So"}, {"Fr", "Sa"}},
      {5, false, platform::weekdayBit(5), {"Fr", "Sa", "So", "Mo", "Di", "Mi", "Do"}, {"Fr", "Fr"}},
  };
  for (const std::int16_t layout : {2, 4, 5}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("layout " + std::to_string(layout) + ", weeks from " + std::to_string(c.firstWeekday) +
                   (c.rightToLeft ? " right to left" : ""));
      platform::CalendarNames names = german();
      names.firstWeekday = c.firstWeekday;
      names.rightToLeft = c.rightToLeft;
      names.weekend = c.weekend;
      const mdlMain::CardLettering l = mdlMain::letteringOf(layout, 3, names, true);
      ASSERT_EQ(l.copies.size(), 2u);
      EXPECT_EQ(l.copies[0], copyOf(*mdlMain::headerStamp(layout, 3, mdlMain::HeaderStamp::Blank),
                                    *mdlMain::headerStrip(layout)));
      EXPECT_EQ(l.copies[1], copyOf(*mdlMain::plateRoomStamp(layout, 3), *mdlMain::plateRoom(layout)));
      ASSERT_EQ(l.headers.size(), 7u);
      ASSERT_EQ(l.texts.size(), 1u);
      const auto accent = mdlMain::platformColor(mdlMain::kMonthColours[2].accent);
      const auto plain = mdlMain::platformColor(mdlMain::kWeekdayHeadingInk);
      for (int column = 1; column <= 7; ++column) {
        const mdlMain::CardText& t = l.headers[static_cast<std::size_t>(column - 1)];
        EXPECT_EQ(t.text, c.columns[column - 1]) << "column " << column;
        const bool weekend = t.text == std::string(c.weekendNames[0]) || t.text == std::string(c.weekendNames[1]);
        EXPECT_EQ(t.look.color, weekend ? accent : plain) << t.text;
        EXPECT_EQ(t.look.align, platform::TextAlign::Center);
        // Over its own cell, inside the header strip, apart from its neighbour.
        const auto cell = *mdlMain::MarkerTable(layout, 1, static_cast<std::int16_t>(column));
        EXPECT_LE(t.box.x, cell.left);
        EXPECT_GE(t.box.x + t.box.width - 1, cell.right);
        EXPECT_TRUE(inside(t.box, *mdlMain::headerStrip(layout))) << t.text;
        if (column > 1) {
          const platform::TextBox& left = l.headers[static_cast<std::size_t>(column - 2)].box;
          EXPECT_LT(left.x + left.width - 1, t.box.x) << t.text;
        }
      }
      const mdlMain::CardText& title = l.texts[0];
      EXPECT_EQ(title.text, "März");
      EXPECT_EQ(title.look.align, platform::TextAlign::Left);
      EXPECT_EQ(title.look.color, mdlMain::platformColor(mdlMain::kTitleInk));
      EXPECT_TRUE(inside(title.box, *mdlMain::plateRoom(layout)));
      EXPECT_LT(title.box.x + title.box.width, mdlMain::yearDigitSlot(layout, 0)->x);
    }
  }
}

platform::CalendarNames persian() {
  platform::CalendarNames names{{"ژانویه", "فوریه", "مارس", "آوریل", "مه", "ژوئن", "ژوئیه", "اوت", "سپتامبر",
                                 "اکتبر", "نوامبر", "دسامبر"},
                                {"دوشنبه", "سه‌شنبه", "چهارشنبه", "پنجشنبه", "جمعه", "شنبه", "یکشنبه"},
                                6,
                                true,
                                platform::weekdayBit(5),
                                {"د", "س", "چ", "پ", "ج", "ش", "ی"}};
  return names;
}

// The seven headers share the one size and baseline the surface gives their row; below the
// layout's readable size they take the names' shortest forms, when the names have them.
TEST(CardNames, HeadersShareOneSizeOrTakeTheShortestForms) {
  for (const std::int16_t layout : {2, 4, 5}) {
    const mdlMain::LayoutGrid& grid = *mdlMain::detail::gridOf(layout);
    const double readable = mdlMain::readableHeadingSize(grid);
    struct Case {
      const char* what;
      double longSize;  // the size a row of the full names takes
      bool shortForms;  // the names have shortest forms
      double size;      // the headers' size, 0 for each fitted alone
      bool shortened;
    };
    const Case cases[] = {
        {"the names fit", readable + 1, true, readable + 1, false},
        {"at the readable size", readable, true, readable, false},
        {"too small", readable - 0.25, true, 2 * readable, true},
        {"too small, no shorter forms", readable - 0.25, false, readable - 0.25, false},
        {"no size fits", 0, false, 0, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE("layout " + std::to_string(layout) + ": " + c.what);
      testhost::TestHost host;
      platform::CalendarNames names = persian();
      if (!c.shortForms) names.shortWeekdays = {};
      // A single letter fits at twice the readable size, a full name only at longSize.
      host.textSize = [&](const std::string& text, const platform::TextBox&) {
        return text.size() <= 2 ? 2 * readable : c.longSize;
      };
      mdlMain::CardLettering l = mdlMain::letteringOf(layout, 1, names, true);
      const std::vector<mdlMain::CardText> before = l.headers;
      mdlMain::fitHeaders(host.pic01(), layout, names, l.headers);
      ASSERT_EQ(l.headers.size(), 7u);
      EXPECT_EQ(host.callsStartingWith("fitTextRow").size(), c.shortened ? 2u : 1u);
      for (std::size_t i = 0; i < 7; ++i) {
        const int weekday = mdlMain::columnWeekday(static_cast<int>(i) + 1, 6, true);
        EXPECT_EQ(l.headers[i].text, c.shortened ? names.shortWeekdays[static_cast<std::size_t>(weekday - 1)]
                                                 : before[i].text);
        EXPECT_EQ(l.headers[i].look.size, c.size);
        EXPECT_EQ(l.headers[i].look.baseline, c.size > 0 ? 1 : 0);
        EXPECT_EQ(l.headers[i].box, before[i].box);
        EXPECT_EQ(l.headers[i].look.color, before[i].look.color);
      }
    }
  }
}

// Persian from Saturday, right to left, with the Friday weekend: Saturday heads the
// rightmost column, Friday the leftmost in the accent.
TEST(CardNames, RightToLeftHeadersStartOnTheRight) {
  const mdlMain::CardLettering l = mdlMain::letteringOf(5, 1, persian(), true);
  ASSERT_EQ(l.headers.size(), 7u);
  const char* columns[7] = {"جمعه", "پنجشنبه", "چهارشنبه", "سه‌شنبه", "دوشنبه", "یکشنبه", "شنبه"};
  const auto accent = mdlMain::platformColor(mdlMain::kMonthColours[0].accent);
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(l.headers[i].text, columns[i]) << "column " << i + 1;
    EXPECT_EQ(l.headers[i].look.color == accent, i == 0) << columns[i];
  }
}

// The whole card in one paint of the sheet: the fonts are asked about the locale's words
// only, and their answer decides between the locale's words and English.
TEST(CardNames, StampCardAsksTheFontsOnceAndPaintsOnce) {
  for (const bool shown : {true, false}) {
    testhost::TestHost host;
    host.addAllPictures();
    host.fontsShow = [&](const std::string&) { return shown; };
    const std::string sheet = host.path({"5", "sheet.jpg"});
    platform::CalendarNames names = german();
    names.firstWeekday = 7;
    mdlMain::stampCard(host.pic01(), sheet, 5, 2026, 12, names);
    EXPECT_EQ(host.callsStartingWith("canShowText"),
              std::vector<std::string>{"canShowText Dezember Mo Di Mi Do Fr Sa So"});
    ASSERT_EQ(host.paints.size(), 1u);
    EXPECT_EQ(host.paints[0].copies.size(), 31u + 4u + (shown ? 2u : 1u));
    EXPECT_EQ(host.prints.size(), shown ? 8u : 0u);
    // The headers are fitted as one row.
    EXPECT_EQ(host.callsStartingWith("fitTextRow"),
              shown ? std::vector<std::string>{"fitTextRow So Mo Di Mi Do Fr Sa"} : std::vector<std::string>{});
  }
  // English names ask nothing of the fonts.
  testhost::TestHost host;
  host.addAllPictures();
  mdlMain::stampCard(host.pic01(), host.path({"5", "sheet.jpg"}), 5, 2026, 12, mdlMain::kEnglishNames);
  EXPECT_TRUE(host.callsStartingWith("canShowText").empty());
  EXPECT_TRUE(host.prints.empty());
}

}  // namespace
