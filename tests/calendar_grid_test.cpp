#include "calendar/calendar_grid.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using mdlMain::GetWeekRow;
using mdlMain::MarkerRect;
using mdlMain::MarkerTable;
using namespace std::chrono;

// Every day of 2011, against the calendar worked out independently: the row is the number
// of Mondays from the Monday on or before the 1st up to the day.
TEST(GetWeekRow, EveryDayOf2011MatchesTheCalendar) {
  int counted = 0;
  for (sys_days d = 2011y / January / 1; d <= sys_days{2011y / December / 31}; d += days{1}) {
    const year_month_day ymd{d};
    const sys_days first = sys_days{ymd.year() / ymd.month() / 1};
    const sys_days mondayBefore = first - (weekday{first} - Monday);
    const auto expected = static_cast<std::int16_t>((d - mondayBefore).count() / 7 + 1);
    const auto month = static_cast<std::int16_t>(static_cast<unsigned>(ymd.month()));
    const auto day = static_cast<std::int16_t>(static_cast<unsigned>(ymd.day()));
    EXPECT_EQ(GetWeekRow(month, day), expected) << month << "/" << day;
    ++counted;
  }
  EXPECT_EQ(counted, 365);
}

TEST(GetWeekRow, EmptyOutsideTheDaysOf2011) {
  const std::pair<std::int16_t, std::int16_t> outside[] = {{0, 5},  {13, 5},  {-1, 5}, {3, 0},
                                                           {3, -1}, {2, 29},  {4, 31}, {6, 31},
                                                           {9, 31}, {11, 31}, {1, 32}};
  for (const auto& [month, day] : outside) {
    EXPECT_EQ(GetWeekRow(month, day), std::nullopt) << month << "/" << day;
  }
  EXPECT_EQ(GetWeekRow(2, 28), 5);
  EXPECT_EQ(GetWeekRow(12, 31), 5);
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
