/*
 * Turns a date into a week row by calendar arithmetic, and a layout, row and column into a pixel
 * cell by lookup in kGrids; both return empty for input out of range.
 */
#include "calendar/calendar_grid.h"

#include <chrono>

namespace mdlMain {

std::optional<std::int16_t> weekRowIn(int year, std::int16_t month, std::int16_t day,
                                      int firstWeekday) {
  using namespace std::chrono;
  // Must come before the month's length is taken, which is unspecified for an invalid month.
  if (month < 1 || month > 12) return std::nullopt;
  const year_month ym{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)}};
  const int lastDay = static_cast<int>(static_cast<unsigned>((ym / last).day()));
  if (day < 1 || day > lastDay) return std::nullopt;
  // The 1st's place in its week, counted from 0, decides how many days the first row holds.
  const int firstPlace =
      weekPlace(static_cast<int>(weekday{sys_days{ym / 1}}.iso_encoding()), firstWeekday) - 1;
  // With weeks from Monday and the 1st on a Sunday, firstPlace is 6: day 2 gives 7 / 7 + 1 = row
  // 2, day 31 gives 36 / 7 + 1 = row 6.
  return static_cast<std::int16_t>((day - 1 + firstPlace) / 7 + 1);
}

std::optional<std::int16_t> GetWeekRow(std::int16_t month, std::int16_t day) {
  return weekRowIn(kCalendarYear, month, day);
}

std::optional<MarkerRect> MarkerTable(std::int16_t layout, std::int16_t row, std::int16_t column) {
  // Keeps the unchecked array indexing below in bounds.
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
