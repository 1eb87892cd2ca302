// The background artwork of each month's picture, drawn with simple shapes.
#pragma once

#include <cairo.h>

namespace pictures {

struct Rgb {
  double r, g, b;
};

// The colours of a month's calendar card, chosen to go with its scene.
struct MonthStyle {
  Rgb card;         // the dark card behind the heading and the grid
  Rgb accent;       // the year and the weekend headings on the card
  Rgb weekendCell;  // a light tint for Saturday and Sunday cells
};

const MonthStyle& monthStyle(int month);

// Fills the whole w x h picture with the scene of the month (1..12). The same month and
// size always give the same drawing.
void drawMonthScene(cairo_t* cr, int month, double w, double h);

// The scene behind the guide picture: calm, so that the guide lines stand out.
void drawGuideScene(cairo_t* cr, double w, double h);

void setColor(cairo_t* cr, const Rgb& c, double alpha = 1.0);

}  // namespace pictures
