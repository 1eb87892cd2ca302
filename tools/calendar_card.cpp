#include "calendar_card.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "calendar/card_look.h"
#include "calendar/stamp_sheet.h"
#include "platform/platform.h"

namespace pictures {
namespace {

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kWeekdayNames = {"Mon", "Tue", "Wed", "Thu",
                                                      "Fri", "Sat", "Sun"};

constexpr Rgb kDayCell = {0.984, 0.980, 0.965};
constexpr Rgb kWeekdayInk = {0.11, 0.14, 0.18};
constexpr Rgb kHeadingInk = {0.97, 0.97, 0.96};
constexpr Rgb kWeekdayHeadingInk = {0.86, 0.89, 0.92};
constexpr Rgb kGuideCard = {0.22, 0.27, 0.33};
constexpr Rgb kGuideAccent = {0.75, 0.85, 0.95};
constexpr Rgb kGuideCell = {0.95, 0.96, 0.97};
constexpr Rgb kGuideOutline = {0.36, 0.42, 0.48};

// Clear pixels between a number's ink and the inner edge of the box drawn around it.
constexpr double kNumberClearance = 2;

Rgb mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A cell in picture coordinates: pixel columns left..right and rows top..bottom, both ends
// included, so it covers [left, right + 1) x [top, bottom + 1) on the canvas.
struct Cell {
  double x0, y0, x1, y1;
  double width() const { return x1 - x0; }
  double height() const { return y1 - y0; }
};

Cell cellAt(const mdlMain::LayoutGrid& grid, int row, int column) {
  const std::optional<mdlMain::MarkerRect> r = mdlMain::MarkerTable(
      grid.layout, static_cast<std::int16_t>(row), static_cast<std::int16_t>(column));
  if (!r) throw std::logic_error("no marker cell for a grid position");
  return {r->left, r->top, r->right + 1.0, r->bottom + 1.0};
}

const mdlMain::TitleGeometry& titleGeometry(const mdlMain::LayoutGrid& grid) {
  const mdlMain::TitleGeometry* t = mdlMain::titleOf(grid.layout);
  if (!t) throw std::logic_error("no title geometry for layout " + std::to_string(grid.layout));
  return *t;
}

// The card's measures, all derived from the layout's grid.
struct CardLayout {
  double gridLeft, gridRight, gridTop, gridBottom;
  double cellHeight, pitch;
  double x0, y0, x1, y1;  // the card itself
  double weekdaySize, weekdayBaseline;
};

CardLayout layOut(const mdlMain::LayoutGrid& grid) {
  CardLayout c{};
  const Cell first = cellAt(grid, 1, 1), last = cellAt(grid, 6, 7);
  c.gridLeft = first.x0;
  c.gridTop = first.y0;
  c.gridRight = last.x1;
  c.gridBottom = last.y1;
  c.cellHeight = first.height();
  c.pitch = (c.gridRight - c.gridLeft) / 7;
  const double pad = std::round(0.35 * c.pitch);
  c.weekdaySize = mdlMain::headingSize(grid);
  c.weekdayBaseline = std::round(c.gridTop - 0.3 * c.cellHeight);
  // The card holds the weekday headings above the grid and the title's plate below it.
  const mdlMain::PixelRect& plate = titleGeometry(grid).plate;
  c.x0 = c.gridLeft - pad;
  c.x1 = c.gridRight + pad;
  c.y0 = std::round(c.weekdayBaseline - c.weekdaySize - 0.5 * pad);
  c.y1 = plate.y + plate.height + std::round(0.5 * pad);
  return c;
}

void roundedRect(cairo_t* cr, double x0, double y0, double x1, double y1, double r) {
  constexpr double q = std::numbers::pi / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x1 - r, y0 + r, r, -q, 0);
  cairo_arc(cr, x1 - r, y1 - r, r, 0, q);
  cairo_arc(cr, x0 + r, y1 - r, r, q, 2 * q);
  cairo_arc(cr, x0 + r, y0 + r, r, 2 * q, 3 * q);
  cairo_close_path(cr);
}

void drawCard(cairo_t* cr, const CardLayout& c, const Rgb& colour) {
  const double radius = 0.3 * c.pitch;
  const double shadow = std::max(2.0, 0.08 * c.pitch);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
  roundedRect(cr, c.x0 + shadow, c.y0 + shadow, c.x1 + shadow, c.y1 + shadow, radius);
  cairo_fill(cr);
  setColor(cr, colour, 0.88);
  roundedRect(cr, c.x0, c.y0, c.x1, c.y1, radius);
  cairo_fill(cr);
}

// Cairo measures text from the current point and hints the extents where the glyphs would
// fall, so the same text measures differently after drawing elsewhere; measured from the
// origin, a number or digit is placed alike wherever it is drawn.
void measure(cairo_t* cr, const char* text, cairo_text_extents_t* e) {
  cairo_new_path(cr);
  cairo_text_extents(cr, text, e);
}

double textWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  measure(cr, text.c_str(), &e);
  return e.width;
}

// The size of the title's letters: the largest at which every digit fits its slot with a
// pixel to spare on each side and the digits leave some of the plate's height clear.
double titleSize(cairo_t* cr, const Fonts& fonts, const mdlMain::TitleGeometry& t) {
  for (double size = 0.72 * t.plate.height;; size -= 0.25) {
    if (size < 4) throw std::logic_error("the year's digits do not fit their slots");
    useFont(cr, fonts.regular(), size);
    cairo_text_extents_t digits;
    measure(cr, "0123456789", &digits);
    double widest = 0;
    for (char d = '0'; d <= '9'; ++d) widest = std::max(widest, textWidth(cr, std::string(1, d)));
    if (widest + 2 <= t.digitWidth && digits.height + 6 <= t.plate.height) return size;
  }
}

// The baseline of the title's text below the plate's top, the same for the month name and
// the digits: the digits' ink centred in the plate's height.
double titleBaseline(cairo_t* cr, const Fonts& fonts, const mdlMain::TitleGeometry& t) {
  useFont(cr, fonts.regular(), titleSize(cr, fonts, t));
  cairo_text_extents_t digits;
  measure(cr, "0123456789", &digits);
  return std::round(t.plate.height / 2.0 - digits.y_bearing - digits.height / 2);
}

// A digit of the year centred in its slot at whole pixels from the slot's corner, so that
// the digit looks the same in the title and on the sheet.
void drawYearDigit(cairo_t* cr, const Fonts& fonts, const mdlMain::TitleGeometry& t,
                   const mdlMain::PixelRect& slot, int digit, const Rgb& ink) {
  const double baseline = titleBaseline(cr, fonts, t);
  useFont(cr, fonts.regular(), titleSize(cr, fonts, t));
  const std::string text(1, static_cast<char>('0' + digit));
  cairo_text_extents_t e;
  measure(cr, text.c_str(), &e);
  setColor(cr, ink);
  cairo_move_to(cr, slot.x + std::round(slot.width / 2.0 - e.x_bearing - e.width / 2),
                slot.y + baseline);
  cairo_show_text(cr, text.c_str());
}

// The title on its opaque plate below the grid: the month name at the plate's left and, in
// a year build, the year's four digits in their slots at its right. A perpetual build's
// slots stay blank; the refresh stamps the year into them.
void drawTitle(cairo_t* cr, const Fonts& fonts, const mdlMain::LayoutGrid& grid,
               const std::string& title, const Rgb& plateColour, const Rgb& accent, int year) {
  const mdlMain::TitleGeometry& t = titleGeometry(grid);
  setColor(cr, plateColour);
  cairo_rectangle(cr, t.plate.x, t.plate.y, t.plate.width, t.plate.height);
  cairo_fill(cr);

  const double baseline = titleBaseline(cr, fonts, t);
  const double left = t.plate.x + mdlMain::titleMargin(t);
  const double room = mdlMain::yearDigitSlot(grid.layout, 0)->x - mdlMain::titleMargin(t) - left;
  double size = titleSize(cr, fonts, t);
  for (;; size -= 0.25) {
    if (size < 4) throw std::logic_error("the title \"" + title + "\" does not fit its plate");
    useFont(cr, fonts.bold(), size);
    if (textWidth(cr, title) <= room) break;
  }
  cairo_text_extents_t e;
  measure(cr, title.c_str(), &e);
  setColor(cr, kHeadingInk);
  cairo_move_to(cr, std::round(left - e.x_bearing), t.plate.y + baseline);
  cairo_show_text(cr, title.c_str());

  if (year == 0) return;
  const std::string digits = std::to_string(year);
  if (digits.size() != 4) throw std::logic_error("the year " + digits + " is not four digits");
  for (int i = 0; i < 4; ++i) {
    drawYearDigit(cr, fonts, t, *mdlMain::yearDigitSlot(grid.layout, i),
                  digits[static_cast<std::size_t>(i)] - '0', accent);
  }
}

// The English weekday headings over the grid's columns in weeks from `firstWeekday`;
// Saturday and Sunday in the accent wherever they stand.
void drawWeekdayHeadings(cairo_t* cr, const Fonts& fonts, const mdlMain::LayoutGrid& grid,
                         const CardLayout& c, const Rgb& accent, int firstWeekday = 1) {
  useFont(cr, fonts.bold(), c.weekdaySize);
  for (int column = 1; column <= 7; ++column) {
    const Cell cell = cellAt(grid, 1, column);
    const int weekday = mdlMain::columnWeekday(column, firstWeekday);
    const char* name = kWeekdayNames[static_cast<std::size_t>(weekday - 1)];
    cairo_text_extents_t e;
    measure(cr, name, &e);
    // The names' band on the sheet must hold the ink that its stamps replace.
    const mdlMain::PixelRect band = *mdlMain::headerStrip(grid.layout);
    if (c.weekdayBaseline + e.y_bearing < band.y + 1 ||
        c.weekdayBaseline + e.y_bearing + e.height > band.y + band.height - 1) {
      throw std::logic_error(std::string("the heading \"") + name + "\" leaves the names' band");
    }
    setColor(cr, weekday >= 6 ? accent : kWeekdayHeadingInk);
    cairo_move_to(cr, std::round((cell.x0 + cell.x1) / 2 - e.x_bearing - e.width / 2),
                  c.weekdayBaseline);
    cairo_show_text(cr, name);
  }
}

void fillCell(cairo_t* cr, const Cell& cell, const Rgb& colour) {
  setColor(cr, colour);
  cairo_rectangle(cr, cell.x0, cell.y0, cell.width(), cell.height());
  cairo_fill(cr);
}

// The largest size at which every number 1..31 fits in every cell with the box drawn
// around it and some clear space inside the box.
double numberSize(cairo_t* cr, const Fonts& fonts, const mdlMain::LayoutGrid& grid) {
  double roomW = 1e9, roomH = 1e9;
  for (int row = 1; row <= 6; ++row) {
    for (int column = 1; column <= 7; ++column) {
      const Cell cell = cellAt(grid, row, column);
      roomW = std::min(roomW, cell.width() - 2 * (platform::kPenWidth + kNumberClearance));
      roomH = std::min(roomH, cell.height() - 2 * (platform::kPenWidth + kNumberClearance));
    }
  }
  double size = roomH * 1.6;
  for (;; size -= 0.25) {
    if (size < 4) throw std::logic_error("the day numbers do not fit the cells");
    useFont(cr, fonts.bold(), size);
    cairo_text_extents_t digits;
    measure(cr, "0123456789", &digits);
    double widest = 0;
    for (int day = 1; day <= 31; ++day)
      widest = std::max(widest, textWidth(cr, std::to_string(day)));
    // One pixel of rounding either way when the number is placed on whole pixels.
    if (widest + 1 <= roomW && digits.height + 1 <= roomH) return size;
  }
}

// Day number centred in its cell, placed on whole pixels so each digit is drawn alike in
// every cell; all numbers of a row share one baseline.
void drawNumber(cairo_t* cr, const Cell& cell, int day, const Rgb& ink) {
  const std::string text = std::to_string(day);
  cairo_text_extents_t digits, e;
  measure(cr, "0123456789", &digits);
  measure(cr, text.c_str(), &e);
  // Offsets from the cell's corner, so that a cell drawn anywhere (on the sheet too) holds
  // the same pixels.
  const double x = cell.x0 + std::round(cell.width() / 2 - e.x_bearing - e.width / 2);
  const double y = cell.y0 + std::round(cell.height() / 2 - digits.y_bearing - digits.height / 2);
  setColor(cr, ink);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

}  // namespace

// The looks of a day cell in a month: a weekday's, and the month's weekend colours.
struct CellLook {
  Rgb fill, ink;
};
CellLook cellLook(const MonthStyle& style, mdlMain::DayLook look) {
  return look == mdlMain::DayLook::Weekend ? CellLook{style.weekendCell, style.card}
                                           : CellLook{kDayCell, kWeekdayInk};
}

void drawMonthCard(cairo_t* cr, const Fonts& fonts, const mdlMain::LayoutGrid& grid, int month,
                   bool headings) {
  const MonthStyle& style = monthStyle(month);
  const CardLayout c = layOut(grid);
  drawCard(cr, c, style.card);
  drawTitle(cr, fonts, grid, kMonthNames.at(static_cast<std::size_t>(month - 1)), style.card,
            style.accent, mdlMain::kCalendarYear);
  if (headings) drawWeekdayHeadings(cr, fonts, grid, c, style.accent);

  const Rgb emptyCell = mix(style.card, kDayCell, 0.16);
  for (int row = 1; row <= 6; ++row) {
    for (int column = 1; column <= 7; ++column) fillCell(cr, cellAt(grid, row, column), emptyCell);
  }
  if constexpr (mdlMain::kPerpetualCalendar) return;  // the days come from the sheet
  useFont(cr, fonts.bold(), numberSize(cr, fonts, grid));
  const auto m = static_cast<std::int16_t>(month);
  for (std::int16_t day = 1; const auto row = mdlMain::GetWeekRow(m, day); ++day) {
    const int column = platform::Date{mdlMain::kCalendarYear, month, day}.weekday();
    const Cell cell = cellAt(grid, *row, column);
    const CellLook look =
        cellLook(style, column >= 6 ? mdlMain::DayLook::Weekend : mdlMain::DayLook::Weekday);
    fillCell(cr, cell, look.fill);
    drawNumber(cr, cell, day, look.ink);
  }
}

void drawStampSheet(cairo_t* cr, const Fonts& fonts, const mdlMain::LayoutGrid& grid) {
  const mdlMain::SheetPlan plan = *mdlMain::sheetPlanOf(grid.layout);
  const mdlMain::TitleGeometry& t = titleGeometry(grid);
  // Each stamp's whole place is filled with its background, so that the JPEG blocks a stamp
  // lies in hold nothing but that stamp.
  const auto stamp = [&](const mdlMain::PixelRect& r, int pitchX, int pitchY, const Rgb& fill) {
    fillCell(cr, Cell{double(r.x), double(r.y), double(r.x + pitchX), double(r.y + pitchY)}, fill);
    return Cell{double(r.x), double(r.y), double(r.x + r.width), double(r.y + r.height)};
  };
  setColor(cr, kDayCell);
  cairo_paint(cr);
  for (int month = 1; month <= 12; ++month) {
    const MonthStyle& style = monthStyle(month);
    useFont(cr, fonts.bold(), numberSize(cr, fonts, grid));
    for (const mdlMain::DayLook dayLook : {mdlMain::DayLook::Weekday, mdlMain::DayLook::Weekend}) {
      // Weekday cells look alike in every month: January's stamps serve them all.
      if (dayLook == mdlMain::DayLook::Weekday && month != 1) continue;
      const CellLook look = cellLook(style, dayLook);
      for (int column = 1; column <= 7; ++column) {
        for (int day = 1; day <= 31; ++day) {
          const mdlMain::PixelRect r = *mdlMain::dayStamp(grid.layout, month, day, dayLook, column);
          drawNumber(cr, stamp(r, plan.stampPitchX, plan.stampPitchY, look.fill), day, look.ink);
        }
      }
    }
    for (int digit = 0; digit <= 9; ++digit) {
      const mdlMain::PixelRect r = *mdlMain::digitStamp(grid.layout, month, digit);
      stamp(r, plan.digitPitchX, plan.digitPitchY, style.card);
      drawYearDigit(cr, fonts, t, r, digit, style.accent);
    }
  }
}

void drawMonthHeadings(cairo_t* cr, const Fonts& fonts, const mdlMain::LayoutGrid& grid, int month) {
  drawWeekdayHeadings(cr, fonts, grid, layOut(grid), monthStyle(month).accent);
}

void drawHeaderStamps(cairo_t* sheet, const Fonts& fonts, const mdlMain::LayoutGrid& grid,
                      int month, cairo_surface_t* picture) {
  const MonthStyle& style = monthStyle(month);
  const CardLayout c = layOut(grid);
  const mdlMain::PixelRect strip = *mdlMain::headerStrip(grid.layout);
  // The plate's room without a name: the plate is opaque, of the card's colour.
  const mdlMain::PixelRect room = *mdlMain::plateRoomStamp(grid.layout, month);
  setColor(sheet, style.card);
  cairo_rectangle(sheet, room.x, room.y, room.width, room.height);
  cairo_fill(sheet);

  using mdlMain::HeaderStamp;
  for (const auto& [which, firstWeekday] : {std::pair{HeaderStamp::Blank, 0},
                                           std::pair{HeaderStamp::EnglishFromSunday, 7},
                                           std::pair{HeaderStamp::EnglishFromSaturday, 6}}) {
    const mdlMain::PixelRect r = *mdlMain::headerStamp(grid.layout, month, which);
    cairo_save(sheet);
    cairo_rectangle(sheet, r.x, r.y, r.width, r.height);
    cairo_clip(sheet);
    // Whole-pixel offsets, so that the strip's pixels and the names land as on the picture.
    cairo_translate(sheet, r.x - strip.x, r.y - strip.y);
    cairo_set_source_surface(sheet, picture, 0, 0);
    cairo_paint(sheet);
    if (firstWeekday != 0) drawWeekdayHeadings(sheet, fonts, grid, c, style.accent, firstWeekday);
    cairo_restore(sheet);
  }
}

void drawGuideCard(cairo_t* cr, const Fonts& fonts, const mdlMain::LayoutGrid& grid) {
  const CardLayout c = layOut(grid);
  drawCard(cr, c, kGuideCard);
  drawTitle(cr, fonts, grid, "Layout guide", kGuideCard, kGuideAccent, 0);
  drawWeekdayHeadings(cr, fonts, grid, c, kGuideAccent);
  for (int row = 1; row <= 6; ++row) {
    for (int column = 1; column <= 7; ++column) {
      const Cell cell = cellAt(grid, row, column);
      fillCell(cr, cell, kGuideCell);
      // A one-pixel outline on the cell's first and last pixel columns and rows.
      setColor(cr, kGuideOutline);
      cairo_set_line_width(cr, 1);
      cairo_rectangle(cr, cell.x0 + 0.5, cell.y0 + 0.5, cell.width() - 1, cell.height() - 1);
      cairo_stroke(cr);
    }
  }
}

}  // namespace pictures
