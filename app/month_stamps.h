// The perpetual calendar's card: a month's day cells and the year's digits, copied from the
// layout's stamp sheet onto the month's picture, which shows them empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace mdlMain {

// How the card lays out its week: the first day (Monday = 1 .. Sunday = 7), the side it
// stands on and the days in the weekend's look.
struct WeekOrder {
  int firstWeekday = 1;
  bool rightToLeft = false;
  std::uint8_t weekend = platform::kSaturdayAndSunday;
};
WeekOrder weekOrderOf(const platform::CalendarNames& names);

// The copies from the layout's sheet that fill in the card of (year, month) in the week
// order: each day into its marker cell (the week row and the column from that year's
// calendar in that order) in its look, then the year's four digits into their slots. Empty
// for a layout without a grid.
std::vector<platform::PictureCopy> monthStamps(std::int16_t layout, int year, int month,
                                               const WeekOrder& week = {});

// Paints those copies from the sheet at `sheetPath` onto the surface.
void stampMonth(platform::Surface& pic, const std::string& sheetPath, std::int16_t layout, int year,
                int month, const WeekOrder& week = {});

// The whole perpetual card of (year, month) for the names and their week order: the days,
// the year and the card's words, copied from the sheet in one paint, then the words the
// sheet does not hold written in the user's language.
void stampCard(platform::Surface& pic, const std::string& sheetPath, std::int16_t layout,
               int year, int month, const platform::CalendarNames& names);

}  // namespace mdlMain
