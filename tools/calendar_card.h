// The calendar card in the corner of every picture: the heading, the weekday headings and
// the grid of day cells, placed on the cells of the marker table.
#pragma once

#include <cairo.h>

#include "calendar/calendar_grid.h"
#include "fonts.h"
#include "month_scene.h"

namespace pictures {

// A month's card: the title (month name and year) on its plate below the grid and each
// day of that month of the calendar year centred in its cell, clear of the band where the
// program draws today's box; cells without a day stay empty. A perpetual build's card
// leaves every cell empty and the year's slots blank. Without `headings`, the weekday
// headings are left for drawMonthHeadings.
void drawMonthCard(cairo_t* cr, const Fonts& fonts, const mdlMain::LayoutGrid& grid, int month,
                   bool headings = true);
void drawMonthHeadings(cairo_t* cr, const Fonts& fonts, const mdlMain::LayoutGrid& grid, int month);

// A month's stamps of the card's words on the sheet: the plate's room without a name, and
// the header strip of `picture` (the month's picture drawn without its headings) bare and
// with the English headings in weeks from Sunday and from Saturday.
void drawHeaderStamps(cairo_t* sheet, const Fonts& fonts, const mdlMain::LayoutGrid& grid,
                      int month, cairo_surface_t* picture);

// The layout's stamp sheet (see calendar/stamp_sheet.h): every day cell in each look it
// can take, and the year's digits in each month's colours, each at its place.
void drawStampSheet(cairo_t* cr, const Fonts& fonts, const mdlMain::LayoutGrid& grid);

// The guide picture's card: the same heading and weekday headings over an empty grid whose
// cells are outlined on their edges, where the guide tool's lines fall.
void drawGuideCard(cairo_t* cr, const Fonts& fonts, const mdlMain::LayoutGrid& grid);

}  // namespace pictures
