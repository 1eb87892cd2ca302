#include "calendar/calendar_grid.h"

namespace mdlMain {
namespace {

struct MonthOf2011 {
  std::int16_t firstWeekdayIndex;  // weekday of the 1st, Monday = 0
  std::int16_t lastDay;
};

// clang-format off
constexpr std::array<MonthOf2011, 12> kMonths = {{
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
}};
// clang-format on

}  // namespace

std::optional<std::int16_t> GetWeekRow(std::int16_t month, std::int16_t day) {
  if (month < 1 || month > 12) return std::nullopt;
  const MonthOf2011& m = kMonths[static_cast<std::size_t>(month - 1)];
  if (day < 1 || day > m.lastDay) return std::nullopt;
  return static_cast<std::int16_t>((day - 1 + m.firstWeekdayIndex) / 7 + 1);
}

std::optional<MarkerRect> MarkerTable(std::int16_t layout, std::int16_t row, std::int16_t column) {
  if (row < 1 || row > 6 || column < 1 || column > 7) return std::nullopt;
  for (const LayoutGrid& grid : kGrids) {
    if (grid.layout != layout) continue;
    const Span& c = grid.columns[static_cast<std::size_t>(column - 1)];
    const Span& r = grid.rows[static_cast<std::size_t>(row - 1)];
    return MarkerRect{c.from, r.from, c.to, r.to};
  }
  return std::nullopt;
}

}  // namespace mdlMain
