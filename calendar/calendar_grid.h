// Where a day of the build's calendar year sits in the month grids printed on the pictures.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "calendar/calendar_year.h"

namespace mdlMain {

// The week row (1..6, weeks starting on Monday) of a day of kCalendarYear, a year build's
// one year; empty when the month is not 1..12 or the day is not a day of that month in
// that year.
std::optional<std::int16_t> GetWeekRow(std::int16_t month, std::int16_t day);

// The same for a day of any year in a grid whose weeks start on `firstWeekday` (Monday = 1
// .. Sunday = 7, any other value is Monday): the rows come from the weekday of the month's
// 1st and the month's length, leap years included. A row is a week whichever side it is
// read from.
std::optional<std::int16_t> weekRowIn(int year, std::int16_t month, std::int16_t day,
                                      int firstWeekday = 1);

// The place 1..7 of a weekday (Monday = 1 .. Sunday = 7) in weeks that start on
// `firstWeekday`; a first weekday outside 1..7 is Monday.
constexpr int weekPlace(int weekday, int firstWeekday) {
  const int first = firstWeekday >= 1 && firstWeekday <= 7 ? firstWeekday : 1;
  return (weekday - first + 7) % 7 + 1;
}

// The grid column (1 = leftmost .. 7) of a weekday in weeks that start on `firstWeekday`,
// read from the left, or from the right where `rightToLeft`.
constexpr std::int16_t weekdayColumn(int weekday, int firstWeekday, bool rightToLeft = false) {
  const int place = weekPlace(weekday, firstWeekday);
  return static_cast<std::int16_t>(rightToLeft ? 8 - place : place);
}

// The weekday (Monday = 1 .. Sunday = 7) that stands in a grid column 1..7.
constexpr int columnWeekday(int column, int firstWeekday, bool rightToLeft = false) {
  const int place = rightToLeft ? 8 - column : column;
  const int first = firstWeekday >= 1 && firstWeekday <= 7 ? firstWeekday : 1;
  return (place - 1 + first - 1) % 7 + 1;
}

// A cell of a month grid in pixel coordinates of the picture, edges included.
struct MarkerRect {
  float left, top, right, bottom;
  friend bool operator==(const MarkerRect&, const MarkerRect&) = default;
};

// The cell of (layout code, week row, grid column with 1 the leftmost), or none when the
// row is not 1..6, the column not 1..7 or the layout not 2, 4 or 5.
std::optional<MarkerRect> MarkerTable(std::int16_t layout, std::int16_t row, std::int16_t column);

struct Span {
  float from, to;
};

// The cell edges of one layout's pictures: a cell's left and right edges depend only on
// its column, its top and bottom edges only on its row.
struct LayoutGrid {
  std::int16_t layout;
  std::array<Span, 7> columns;  // column 1 .. column 7: left - right
  std::array<Span, 6> rows;     // row 1 .. row 6: top - bottom
};

// clang-format off
inline constexpr std::array<LayoutGrid, 3> kGrids = {{
    {2, {{{ 727,  757}, { 767,  797}, { 807,  837}, { 847,  877}, { 887,  917}, { 927,  957}, { 967,  997}}},
        {{{  54,   72}, {  79,   97}, { 104,  122}, { 129,  147}, { 154,  172}, { 179,  197}}}},
    {4, {{{ 910,  943}, { 955,  988}, {1001, 1034}, {1048, 1082}, {1095, 1130}, {1145, 1180}, {1193, 1226}}},
        {{{  82,  105}, { 111,  134}, { 140,  163}, { 169,  192}, { 200,  223}, { 230,  253}}}},
    {5, {{{1070, 1107}, {1120, 1157}, {1170, 1207}, {1220, 1257}, {1270, 1307}, {1320, 1357}, {1370, 1407}}},
        {{{  70,   95}, { 101,  126}, { 132,  157}, { 163,  188}, { 195,  220}, { 227,  252}}}},
}};
// clang-format on

namespace detail {
template <std::size_t N>
constexpr std::array<float, 2 * N> edgesOf(const std::array<Span, N>& spans) {
  std::array<float, 2 * N> edges{};
  for (std::size_t i = 0; i < N; ++i) {
    edges[2 * i] = spans[i].from;
    edges[2 * i + 1] = spans[i].to;
  }
  return edges;
}
}  // namespace detail

// Layout 5's column edges (left, right of Monday .. Sunday) and row edges (top, bottom of
// rows 1 .. 6), in that order: the lines of the guide tool.
inline constexpr std::array<float, 14> kLayout5ColumnEdges = detail::edgesOf(kGrids[2].columns);
inline constexpr std::array<float, 12> kLayout5RowEdges = detail::edgesOf(kGrids[2].rows);

}  // namespace mdlMain
