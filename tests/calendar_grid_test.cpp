#include "calendar/calendar_grid.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

namespace {

using mdlMain::GetWeekRow;
using mdlMain::MarkerRect;
using mdlMain::MarkerTable;
using mdlMain::weekRowIn;
using namespace std::chrono;

// The week rows of 2011 as the program once kept them: a table of the months' 1st and
// length, and the row worked out from them.
std::optional<std::int16_t> tableRowOf2011(int month, int day) {
  struct Month {
    int firstWeekdayIndex;  // Monday = 0
    int lastDay;
  };
  // clang-format off
  constexpr Month kMonths[12] = {
      {5, 31},  // January:   Saturday
      {1, 28},  // February:  Tuesday
      {1, 31},  // March:     Tuesday
      {4, 30},  // April:     Friday
      {6, 31},  // May:       Sunday
      {2, 30},  // June:      Wednesday
      {4, 31},  // July:      Friday
      {0, 31},  // August:    Monday
      {3, 30},  // September: Thursday
      {5, 31},  // October:   Saturday
      {1, 30},  // November:  Tuesday
      {3, 31},  // December:  Thursday
  };
  // clang-format on
  if (month < 1 || month > 12) return std::nullopt;
  const Month& m = kMonths[month - 1];
  if (day < 1 || day > m.lastDay) return std::nullopt;
  return static_cast<std::int16_t>((day - 1 + m.firstWeekdayIndex) / 7 + 1);
}

// Every month and day of 2011, and around them the days that are not days of a month.
TEST(WeekRowIn, Year2011GivesTheTableItReplaces) {
  int daysWithARow = 0;
  for (int month = -1; month <= 14; ++month) {
    for (int day = -2; day <= 33; ++day) {
      const auto m = static_cast<std::int16_t>(month), d = static_cast<std::int16_t>(day);
      EXPECT_EQ(weekRowIn(2011, m, d), tableRowOf2011(month, day)) << month << "/" << day;
      daysWithARow += weekRowIn(2011, m, d).has_value();
    }
  }
  EXPECT_EQ(daysWithARow, 365);
  const std::int16_t extremes[] = {INT16_MIN, INT16_MAX};
  for (const std::int16_t x : extremes) {
    EXPECT_EQ(weekRowIn(2011, x, 1), std::nullopt) << x;
    EXPECT_EQ(weekRowIn(2011, 1, x), std::nullopt) << x;
  }
}

// Every day of these years, against the calendar worked out another way: the row is the
// number of Mondays from the Monday on or before the 1st up to the day.
TEST(WeekRowIn, EveryDayMatchesTheCalendar) {
  for (const int y : {2011, 2012, 2027, 1901, 2099}) {
    int counted = 0;
    const year yy{y};
    for (sys_days d = yy / January / 1; d <= sys_days{yy / December / 31}; d += days{1}) {
      const year_month_day ymd{d};
      const sys_days first = sys_days{ymd.year() / ymd.month() / 1};
      const sys_days mondayBefore = first - (weekday{first} - Monday);
      const auto expected = static_cast<std::int16_t>((d - mondayBefore).count() / 7 + 1);
      const auto month = static_cast<std::int16_t>(static_cast<unsigned>(ymd.month()));
      const auto day = static_cast<std::int16_t>(static_cast<unsigned>(ymd.day()));
      EXPECT_EQ(weekRowIn(y, month, day), expected) << y << "-" << month << "-" << day;
      ++counted;
    }
    EXPECT_EQ(counted, yy.is_leap() ? 366 : 365) << y;
  }
}

TEST(WeekRowIn, LeapYearsMonthsThatNeedSixRowsAndDaysThatAreNotDays) {
  struct Case {
    int year;
    std::int16_t month, day;
    std::optional<std::int16_t> row;
  };
  // clang-format off
  constexpr std::optional<std::int16_t> none;
  const Case cases[] = {
      // 2012: a leap year whose 1st of January is a Sunday.
      {2012,  1,  1, 1}, {2012,  1,  2, 2}, {2012,  1, 30, 6}, {2012,  1, 31, 6},
      {2012,  2, 28, 5}, {2012,  2, 29, 5}, {2012,  2, 30, none},
      {2012,  4,  1, 1}, {2012,  4, 30, 6}, {2012, 12, 31, 6},
      // 2027: 1 March is a Monday; February fills exactly four rows; May and August need six.
      {2027,  3,  1, 1}, {2027,  3,  7, 1}, {2027,  3,  8, 2}, {2027,  1, 31, 5},
      {2027,  2,  1, 1}, {2027,  2, 28, 4}, {2027,  2, 29, none},
      {2027,  5, 31, 6}, {2027,  8,  1, 1}, {2027,  8, 31, 6}, {2027, 10, 31, 5},
      // 29 February only in leap years; no 31st in the short months; no month 0 or 13.
      {2011,  2, 29, none}, {1904,  2, 29, 5},    {2096,  2, 29, 5},
      {2012,  4, 31, none}, {2027,  6, 31, none}, {2027,  9, 31, none}, {2027, 11, 31, none},
      {2027,  0,  5, none}, {2027, 13,  5, none}, {2027,  3,  0, none}, {2027,  3, -1, none},
      {2027,  1, 32, none},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(weekRowIn(c.year, c.month, c.day), c.row) << c.year << "-" << c.month << "-" << c.day;
  }
}

// A date's column and week row in weeks that start on Monday, Sunday or Saturday, and the
// cell that today's box frames there. The 1sts of 2027's months fall on every weekday.
TEST(WeekOrder, ColumnAndRowOfADateInEachOrder) {
  struct Case {
    int year, month, day;
    int firstWeekday;  // 1 Monday, 7 Sunday, 6 Saturday
    std::int16_t column, row;
  };
  // clang-format off
  const Case cases[] = {
      // The 1st of a month on each weekday, Monday .. Sunday: 2027-02, -06, -09, -04, -01, -05, -08.
      {2027, 2, 1, 1, 1, 1}, {2027, 2, 1, 7, 2, 1}, {2027, 2, 1, 6, 3, 1},  // Monday
      {2027, 6, 1, 1, 2, 1}, {2027, 6, 1, 7, 3, 1}, {2027, 6, 1, 6, 4, 1},  // Tuesday
      {2027, 9, 1, 1, 3, 1}, {2027, 9, 1, 7, 4, 1}, {2027, 9, 1, 6, 5, 1},  // Wednesday
      {2027, 4, 1, 1, 4, 1}, {2027, 4, 1, 7, 5, 1}, {2027, 4, 1, 6, 6, 1},  // Thursday
      {2027, 1, 1, 1, 5, 1}, {2027, 1, 1, 7, 6, 1}, {2027, 1, 1, 6, 7, 1},  // Friday
      {2027, 5, 1, 1, 6, 1}, {2027, 5, 1, 7, 7, 1}, {2027, 5, 1, 6, 1, 1},  // Saturday
      {2027, 8, 1, 1, 7, 1}, {2027, 8, 1, 7, 1, 1}, {2027, 8, 1, 6, 2, 1},  // Sunday
      // The first row ends on the order's last weekday: Sunday, Saturday, Friday.
      {2027, 9, 5, 1, 7, 1}, {2027, 9, 6, 1, 1, 2},
      {2027, 9, 4, 7, 7, 1}, {2027, 9, 5, 7, 1, 2},
      {2027, 9, 3, 6, 7, 1}, {2027, 9, 4, 6, 1, 2},
      // A month of six rows in each order: August (Monday first), May (Sunday first),
      // January (Saturday first); and the same months in five rows in another order.
      {2027, 8, 31, 1, 2, 6}, {2027, 5, 31, 7, 2, 6}, {2027, 1, 31, 6, 2, 6},
      {2027, 8, 31, 7, 3, 5}, {2027, 1, 31, 1, 7, 5}, {2027, 5, 31, 6, 3, 5},
      // 29 February 2028, a Tuesday.
      {2028, 2, 29, 1, 2, 5}, {2028, 2, 29, 7, 3, 5}, {2028, 2, 29, 6, 4, 5},
      // A first weekday that is no weekday is Monday's order.
      {2027, 9, 1, 0, 3, 1}, {2027, 8, 31, 8, 2, 6},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                 std::to_string(c.day) + ", weeks from weekday " + std::to_string(c.firstWeekday));
    const int weekday = static_cast<int>(
        std::chrono::weekday{sys_days{year{c.year} / c.month / c.day}}.iso_encoding());
    EXPECT_EQ(mdlMain::weekdayColumn(weekday, c.firstWeekday), c.column);
    EXPECT_EQ(mdlMain::columnWeekday(c.column, c.firstWeekday), weekday);
    const auto row = weekRowIn(c.year, static_cast<std::int16_t>(c.month),
                               static_cast<std::int16_t>(c.day), c.firstWeekday);
    EXPECT_EQ(row, c.row);
    // Today's box frames the cell of that row and column.
    EXPECT_EQ(MarkerTable(5, row.value_or(0), c.column),
              (MarkerRect{mdlMain::kGrids[2].columns[static_cast<std::size_t>(c.column - 1)].from,
                          mdlMain::kGrids[2].rows[static_cast<std::size_t>(c.row - 1)].from,
                          mdlMain::kGrids[2].columns[static_cast<std::size_t>(c.column - 1)].to,
                          mdlMain::kGrids[2].rows[static_cast<std::size_t>(c.row - 1)].to}));
  }
}

// Every first weekday, read from the left and from the right: the columns of the 1st and of
// today, and every day of the month in a cell of its own, so that today's box frames
// today's cell alone. September 2027 begins on a Wednesday; today is Friday the 17th.
TEST(WeekOrder, EveryFirstWeekdayFromEitherSide) {
  struct Case {
    int firstWeekday;
    bool rightToLeft;
    std::int16_t firstColumn;   // of the 1st, in row 1
    std::int16_t todayColumn, todayRow;
  };
  // clang-format off
  const Case cases[] = {
      // first          left to right      right to left
      {1, false, 3, 5, 3}, {1, true, 5, 3, 3},  // Monday
      {2, false, 2, 4, 3}, {2, true, 6, 4, 3},  // Tuesday
      {3, false, 1, 3, 3}, {3, true, 7, 5, 3},  // Wednesday: the 1st opens the grid
      {4, false, 7, 2, 4}, {4, true, 1, 6, 4},  // Thursday: the 1st ends the first row
      {5, false, 6, 1, 4}, {5, true, 2, 7, 4},  // Friday: today opens its row
      {6, false, 5, 7, 3}, {6, true, 3, 1, 3},  // Saturday
      {7, false, 4, 6, 3}, {7, true, 4, 2, 3},  // Sunday
  };
  // clang-format on
  constexpr int kYear = 2027, kMonth = 9, kToday = 17, kDays = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE("weeks from weekday " + std::to_string(c.firstWeekday) +
                 (c.rightToLeft ? ", right to left" : ", left to right"));
    const auto cellOf = [&](int day) {
      const int weekday = static_cast<int>(
          std::chrono::weekday{sys_days{year{kYear} / kMonth / day}}.iso_encoding());
      const std::int16_t column = mdlMain::weekdayColumn(weekday, c.firstWeekday, c.rightToLeft);
      EXPECT_EQ(mdlMain::columnWeekday(column, c.firstWeekday, c.rightToLeft), weekday) << "day " << day;
      return std::pair{weekRowIn(kYear, kMonth, static_cast<std::int16_t>(day), c.firstWeekday).value_or(0), column};
    };
    EXPECT_EQ(cellOf(1), (std::pair<std::int16_t, std::int16_t>{1, c.firstColumn}));
    EXPECT_EQ(cellOf(kToday), (std::pair<std::int16_t, std::int16_t>{c.todayRow, c.todayColumn}));
    // The week's first day stands on the side the week is read from.
    EXPECT_EQ(mdlMain::weekdayColumn(c.firstWeekday, c.firstWeekday, c.rightToLeft), c.rightToLeft ? 7 : 1);
    std::set<std::pair<std::int16_t, std::int16_t>> cells;
    for (int day = 1; day <= kDays; ++day) {
      const auto cell = cellOf(day);
      EXPECT_TRUE(MarkerTable(5, cell.first, cell.second)) << "day " << day;
      EXPECT_TRUE(cells.insert(cell).second) << "day " << day << " shares a cell";
    }
  }
}

// GetWeekRow answers for the year the program is built for. 2011's calendar with weeks
// from Monday, as a printed calendar shows it: the first day on each of a month's lines,
// and the month's last day.
TEST(GetWeekRow, IsTheRowOf2011sPrintedCalendar) {
  if (mdlMain::kCalendarYear != 2011) GTEST_SKIP() << "a build for another year";
  struct Month {
    int lineStarts[6];  // 0: the month has no such line
    int lastDay;
  };
  // clang-format off
  constexpr Month k2011[12] = {
      {{1, 3, 10, 17, 24, 31}, 31},  // January
      {{1, 7, 14, 21, 28,  0}, 28},  // February
      {{1, 7, 14, 21, 28,  0}, 31},  // March
      {{1, 4, 11, 18, 25,  0}, 30},  // April
      {{1, 2,  9, 16, 23, 30}, 31},  // May
      {{1, 6, 13, 20, 27,  0}, 30},  // June
      {{1, 4, 11, 18, 25,  0}, 31},  // July
      {{1, 8, 15, 22, 29,  0}, 31},  // August
      {{1, 5, 12, 19, 26,  0}, 30},  // September
      {{1, 3, 10, 17, 24, 31}, 31},  // October
      {{1, 7, 14, 21, 28,  0}, 30},  // November
      {{1, 5, 12, 19, 26,  0}, 31},  // December
  };
  // clang-format on
  int daysWithARow = 0;
  for (std::int16_t month = -1; month <= 14; ++month) {
    for (std::int16_t day = -1; day <= 33; ++day) {
      std::optional<std::int16_t> expected;
      if (month >= 1 && month <= 12 && day >= 1 && day <= k2011[month - 1].lastDay) {
        int line = 0;
        for (const int start : k2011[month - 1].lineStarts) line += start != 0 && start <= day;
        expected = static_cast<std::int16_t>(line);
      }
      EXPECT_EQ(GetWeekRow(month, day), expected) << "2011-" << month << "-" << day;
      daysWithARow += GetWeekRow(month, day).has_value();
    }
  }
  EXPECT_EQ(daysWithARow, 365);
}

TEST(MarkerTable, CellsOfEveryLayout) {
  struct Case {
    std::int16_t layout, row, column;
    MarkerRect rect;
  };
  const Case cases[] = {
      {5, 1, 1, {1070, 70, 1107, 95}},   {5, 6, 7, {1370, 227, 1407, 252}},
      {5, 1, 7, {1370, 70, 1407, 95}},   {5, 4, 4, {1220, 163, 1257, 188}},
      {5, 5, 2, {1120, 195, 1157, 220}}, {2, 3, 4, {847, 104, 877, 122}},
      {2, 1, 1, {727, 54, 757, 72}},     {2, 6, 7, {967, 179, 997, 197}},
      {2, 6, 1, {727, 179, 757, 197}},   {4, 5, 5, {1095, 200, 1130, 223}},
      {4, 2, 1, {910, 111, 943, 134}},   {4, 1, 7, {1193, 82, 1226, 105}},
      {4, 6, 4, {1048, 230, 1082, 253}}, {4, 4, 6, {1145, 169, 1180, 192}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarkerTable(c.layout, c.row, c.column), c.rect)
        << c.layout << " row " << c.row << " column " << c.column;
  }
}

TEST(MarkerTable, NoCellOutsideTheGrid) {
  const std::int16_t outside[][3] = {{5, 0, 3},  {5, 7, 3}, {5, 2, 0}, {5, 2, 8},
                                     {2, -1, 1}, {4, 3, 9}, {3, 1, 1}, {0, 1, 1}};
  for (const auto& c : outside) {
    EXPECT_EQ(MarkerTable(c[0], c[1], c[2]), std::nullopt) << c[0] << " " << c[1] << " " << c[2];
  }
}

TEST(MarkerTable, Layout5EdgeListsAreItsCellEdgesInOrder) {
  const float columns[] = {1070, 1107, 1120, 1157, 1170, 1207, 1220,
                           1257, 1270, 1307, 1320, 1357, 1370, 1407};
  const float rows[] = {70, 95, 101, 126, 132, 157, 163, 188, 195, 220, 227, 252};
  EXPECT_TRUE(std::equal(std::begin(columns), std::end(columns),
                         mdlMain::kLayout5ColumnEdges.begin(), mdlMain::kLayout5ColumnEdges.end()));
  EXPECT_TRUE(std::equal(std::begin(rows), std::end(rows), mdlMain::kLayout5RowEdges.begin(),
                         mdlMain::kLayout5RowEdges.end()));
}

}  // namespace
