#include "calendar_card.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>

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

// The card's measures, all derived from the layout's grid.
struct CardLayout {
  double gridLeft, gridRight, gridTop, gridBottom;
  double cellHeight, pitch;
  double x0, y0, x1, y1;  // the card itself
  double headingSize, headingBaseline;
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
  c.x0 = c.gridLeft - pad;
  c.x1 = c.gridRight + pad;
  c.y0 = std::round(0.12 * c.gridTop);
  c.y1 = c.gridBottom + pad;
  c.headingSize = 0.4 * c.gridTop;
  c.headingBaseline = std::round(c.y0 + 0.1 * c.gridTop + 0.73 * c.headingSize);
  c.weekdaySize = 0.55 * c.cellHeight;
  c.weekdayBaseline = std::round(c.gridTop - 0.3 * c.cellHeight);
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

double textWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return e.width;
}

// Writes the title at the grid's left edge and the calendar year at its right edge, in one
// size that lets both fit on the card.
void drawHeading(cairo_t* cr, const Fonts& fonts, const CardLayout& c, const std::string& title,
                 const Rgb& accent) {
  const std::string year = std::to_string(mdlMain::kCalendarYear);
  double size = c.headingSize;
  for (;; size -= 0.5) {
    if (size < 4) throw std::logic_error("the heading \"" + title + "\" does not fit the card");
    useFont(cr, fonts.bold(), size);
    const double titleWidth = textWidth(cr, title);
    useFont(cr, fonts.regular(), size);
    if (titleWidth + textWidth(cr, year) + size <= c.gridRight - c.gridLeft) break;
  }
  cairo_text_extents_t e;
  useFont(cr, fonts.bold(), size);
  cairo_text_extents(cr, title.c_str(), &e);
  setColor(cr, kHeadingInk);
  cairo_move_to(cr, std::round(c.gridLeft - e.x_bearing), c.headingBaseline);
  cairo_show_text(cr, title.c_str());
  useFont(cr, fonts.regular(), size);
  cairo_text_extents(cr, year.c_str(), &e);
  setColor(cr, accent);
  cairo_move_to(cr, std::round(c.gridRight - e.x_bearing - e.width), c.headingBaseline);
  cairo_show_text(cr, year.c_str());
}

void drawWeekdayHeadings(cairo_t* cr, const Fonts& fonts, const mdlMain::LayoutGrid& grid,
                         const CardLayout& c, const Rgb& accent) {
  useFont(cr, fonts.bold(), c.weekdaySize);
  for (int column = 1; column <= 7; ++column) {
    const Cell cell = cellAt(grid, 1, column);
    const char* name = kWeekdayNames[static_cast<std::size_t>(column - 1)];
    cairo_text_extents_t e;
    cairo_text_extents(cr, name, &e);
    setColor(cr, column >= 6 ? accent : kWeekdayHeadingInk);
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
    cairo_text_extents(cr, "0123456789", &digits);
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
  cairo_text_extents(cr, "0123456789", &digits);
  cairo_text_extents(cr, text.c_str(), &e);
  const double x = std::round((cell.x0 + cell.x1) / 2 - e.x_bearing - e.width / 2);
  const double y = std::round((cell.y0 + cell.y1) / 2 - digits.y_bearing - digits.height / 2);
  setColor(cr, ink);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

}  // namespace

void drawMonthCard(cairo_t* cr, const Fonts& fonts, const mdlMain::LayoutGrid& grid, int month) {
  const MonthStyle& style = monthStyle(month);
  const CardLayout c = layOut(grid);
  drawCard(cr, c, style.card);
  drawHeading(cr, fonts, c, kMonthNames.at(static_cast<std::size_t>(month - 1)), style.accent);
  drawWeekdayHeadings(cr, fonts, grid, c, style.accent);

  const Rgb emptyCell = mix(style.card, kDayCell, 0.16);
  for (int row = 1; row <= 6; ++row) {
    for (int column = 1; column <= 7; ++column) fillCell(cr, cellAt(grid, row, column), emptyCell);
  }
  useFont(cr, fonts.bold(), numberSize(cr, fonts, grid));
  const auto m = static_cast<std::int16_t>(month);
  for (std::int16_t day = 1; const auto row = mdlMain::GetWeekRow(m, day); ++day) {
    const int column = platform::Date{mdlMain::kCalendarYear, month, day}.weekday();
    const Cell cell = cellAt(grid, *row, column);
    const bool weekend = column >= 6;
    fillCell(cr, cell, weekend ? style.weekendCell : kDayCell);
    drawNumber(cr, cell, day, weekend ? style.card : kWeekdayInk);
  }
}

void drawGuideCard(cairo_t* cr, const Fonts& fonts, const mdlMain::LayoutGrid& grid) {
  const CardLayout c = layOut(grid);
  drawCard(cr, c, kGuideCard);
  drawHeading(cr, fonts, c, "Layout guide", kGuideAccent);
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
