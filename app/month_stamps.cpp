/*
 * Turns a year and month into a list of rectangles to copy from the stamp sheet, then paints them.
 * monthStamps builds the day and digit copies; stampCard adds the lettering's copies, paints them
 * all together and prints the texts last. The month's picture must already be loaded on the
 * surface, since the stamps go on top of it.
 */
#include "app/month_stamps.h"

#include <optional>

#include "app/card_names.h"
#include "calendar/calendar_grid.h"
#include "calendar/stamp_sheet.h"

namespace mdlMain {

std::vector<platform::PictureCopy> monthStamps(std::int16_t layout, int year, int month,
                                               int firstWeekday) {
  std::vector<platform::PictureCopy> copies;
  const auto put = [&](const PixelRect& from, int x, int y) {
    copies.push_back({from.x, from.y, from.width, from.height, x, y});
  };
  const auto m = static_cast<std::int16_t>(month);
  // The loop has no day limit of its own: it stops at the first day for which weekRowIn gives no
  // row.
  for (std::int16_t day = 1;
       const std::optional<std::int16_t> row = weekRowIn(year, m, day, firstWeekday); ++day) {
    const int weekday = platform::Date{year, month, day}.weekday();
    const std::int16_t column = weekdayColumn(weekday, firstWeekday);
    const std::optional<MarkerRect> cell = MarkerTable(layout, *row, column);
    const std::optional<PixelRect> stamp = dayStamp(layout, month, day, weekday, column);
    // One missing cell or stamp discards the copies gathered so far, so a partly filled list is
    // never returned.
    if (!cell || !stamp) return {};
    put(*stamp, static_cast<int>(cell->left), static_cast<int>(cell->top));
  }
  // For 2024 this gives 2, 0, 2, 4; a year below 1000 gets leading zeros, and digits above the
  // thousands are dropped.
  int digits[4] = {year / 1000 % 10, year / 100 % 10, year / 10 % 10, year % 10};
  for (int i = 0; i < 4; ++i) {
    const std::optional<PixelRect> slot = yearDigitSlot(layout, i);
    const std::optional<PixelRect> stamp = digitStamp(layout, month, digits[i]);
    if (!slot || !stamp) return {};
    put(*stamp, slot->x, slot->y);
  }
  return copies;
}

void stampMonth(platform::Surface& pic, const std::string& sheetPath, std::int16_t layout,
                int year, int month, int firstWeekday) {
  pic.paintPicture(sheetPath, monthStamps(layout, year, month, firstWeekday));
}

void stampCard(platform::Surface& pic, const std::string& sheetPath, std::int16_t layout,
               int year, int month, const platform::CalendarNames& names) {
  std::vector<platform::PictureCopy> copies = monthStamps(layout, year, month, names.firstWeekday);
  // English names short-circuit the test, so canShowText is not called for them.
  const bool shown = inEnglish(names) || pic.canShowText(wordsOf(month, names));
  const CardLettering lettering = letteringOf(layout, month, names, shown);
  copies.insert(copies.end(), lettering.copies.begin(), lettering.copies.end());
  pic.paintPicture(sheetPath, copies);
  for (const CardText& t : lettering.texts) pic.printText(t.text, t.box, t.look);
}

}  // namespace mdlMain
