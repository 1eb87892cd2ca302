/*
 * Paints the scenery behind the calendar: drawMonthScene picks one of twelve painters from a table
 * by month, and drawGuideScene makes a plain sky with one hill. The painters build their pictures
 * from shared shapes such as skies, ridges, trees and flowers, back to front, later shapes
 * covering earlier ones. Positions are fractions of the width and height, so a scene fits
 * different sizes. The scattering comes from a Random seeded per scene and passed by reference, so
 * adding, removing or reordering a draw shifts the shapes that follow it in that scene. The
 * months' card colours are kept apart in kStyles, which monthStyle hands out.
 */
#include "month_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "calendar/card_look.h"

namespace pictures {
namespace {

constexpr double kPi = std::numbers::pi;

// Splits 0xRRGGBB into cairo's 0 to 1 channels: 0x3b2a1a gives 59/255, 42/255 and 26/255, about
// 0.23, 0.16 and 0.10.
constexpr Rgb hex(std::uint32_t v) {
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

// The months' colours, from the table the refresh letters the card with.
constexpr std::array<MonthStyle, 12> kStyles = [] {
  // Filled at compile time with January at index 0, which is why monthStyle subtracts one.
  std::array<MonthStyle, 12> styles{};
  for (std::size_t i = 0; i < styles.size(); ++i) {
    const mdlMain::MonthColours& c = mdlMain::kMonthColours[i];
    styles[i] = {hex(c.card), hex(c.accent), hex(c.weekendCell)};
  }
  return styles;
}();

// A small fixed generator, so that the scattered shapes are the same on every machine.
// The scenes' fixed seed: the same scenery in every build, whatever its calendar year.
constexpr std::uint64_t kSceneSeed = 0x2011'0000u;

// A SplitMix64 generator: the state steps by a fixed odd constant and the shifts and
// multiplications scramble a copy of it. The unsigned arithmetic wraps by definition, so a seed
// gives the same sequence with any compiler.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  double next() {  // 0 <= value < 1
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The upper 53 bits are what a double holds exactly. Divided by 2^53 they give at most 1 -
    // 2^-53, so 1 is not reached.
    return static_cast<double>(z >> 11) / 9007199254740992.0;
  }
  // Takes exactly one draw from the sequence, whatever the range, so changing lo or hi leaves the
  // later draws as they were.
  double between(double lo, double hi) { return lo + (hi - lo) * next(); }

 private:
  std::uint64_t state_;
};

// Moves in a straight line from a at t = 0 to b at t = 1. t is not clamped.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Covers the whole picture with opaque colour, so it has to come before the other shapes of a
// scene.
void sky(cairo_t* cr, double w, double h, const Rgb& top, const Rgb& bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// A glowing disc: sun or moon.
void glowDisc(cairo_t* cr, double x, double y, double r, const Rgb& core, const Rgb& glow) {
  // The halo starts at 0.9 r, just inside the disc's rim, so no gap shows between the two. It
  // fades to nothing at 3.2 r, where the filled circle ends, and so leaves no visible edge.
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, r * 0.9, x, y, r * 3.2);
  cairo_pattern_add_color_stop_rgba(p, 0, glow.r, glow.g, glow.b, 0.55);
  cairo_pattern_add_color_stop_rgba(p, 1, glow.r, glow.g, glow.b, 0.0);
  cairo_set_source(cr, p);
  cairo_arc(cr, x, y, r * 3.2, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  setColor(cr, core);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  cairo_fill(cr);
}

void sunRays(cairo_t* cr, double x, double y, double r, const Rgb& c, int count) {
  setColor(cr, c, 0.35);
  for (int i = 0; i < count; ++i) {
    const double a = 2 * kPi * i / count;
    // Half a ray's width as an angle. With 14 rays the step is 25.7 degrees and the spread 5.8 to
    // either side, so a ray's base fills 45 percent of its step and neighbours stay apart.
    const double spread = kPi / count * 0.45;
    cairo_move_to(cr, x + std::cos(a - spread) * r * 1.25, y + std::sin(a - spread) * r * 1.25);
    cairo_line_to(cr, x + std::cos(a) * r * 2.1, y + std::sin(a) * r * 2.1);
    cairo_line_to(cr, x + std::cos(a + spread) * r * 1.25, y + std::sin(a + spread) * r * 1.25);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
}

// A rolling ridge across the picture; base and amp are fractions of the height.
struct Ridge {
  double base, amp, phase1, phase2, freq;
  // The sine weights 0.6 and 0.4 add up to 1, so the line stays within base - amp and base + amp.
  // January's far ridge, 0.66 and 0.05 at a height of 768, runs between about 468 and 545. The
  // result depends on the arguments and fields alone, so a scene can ask for the ground under a
  // tree before or after the ridge is filled.
  double y(double x, double w, double h) const {
    const double t = x / w;
    return h * (base + amp * (0.6 * std::sin(2 * kPi * (freq * t) + phase1) +
                              0.4 * std::sin(2 * kPi * (freq * 2.3 * t) + phase2)));
  }
};

Ridge ridge(Random& rnd, double base, double amp, double freq = 1.2) {
  // Values in braces are evaluated from left to right, so phase1 takes the first draw and phase2
  // the second. These are the ridge's only draws, and they happen here rather than when it is
  // filled.
  return {base, amp, rnd.between(0, 2 * kPi), rnd.between(0, 2 * kPi), freq};
}

void fillRidge(cairo_t* cr, const Ridge& r, double w, double h, const Rgb& top, const Rgb& bottom) {
  cairo_move_to(cr, 0, h);
  for (double x = 0; x <= w; x += 4) cairo_line_to(cr, x, r.y(x, w, h));
  // Closes the line at the right edge when 4 does not divide the width: at 1022 the loop ends at
  // 1020. Otherwise it repeats the last point.
  cairo_line_to(cr, w, r.y(w, w, h));
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  // The gradient begins at the highest level the ridge can reach, so the top colour lies along the
  // crests and the dips are already a little darker or lighter.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, h * (r.base - r.amp), 0, h);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// maxY is the fraction of the height that stars may fill from the top. Radii are meant for a
// height of 768 and grow with the picture: 1.8 becomes 2.4 at 1024.
void stars(cairo_t* cr, Random& rnd, double w, double h, int count, double maxY) {
  for (int i = 0; i < count; ++i) {
    const double x = rnd.between(0, w), y = rnd.between(0, h * maxY);
    const double r = rnd.between(0.6, 1.8) * h / 768;
    cairo_set_source_rgba(cr, 1, 1, 0.95, rnd.between(0.35, 0.95));
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

void snowflake(cairo_t* cr, double x, double y, double r, double alpha) {
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  cairo_set_line_width(cr, std::max(1.0, r / 6));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 6; ++i) {
    // Six arms, 60 degrees apart. The barbs leave each arm at 55 percent of its length, turned 45
    // degrees outward to either side.
    const double a = kPi / 3 * i, c = std::cos(a), s = std::sin(a);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + c * r, y + s * r);
    for (const double side : {-1.0, 1.0}) {  // the two barbs of each arm
      const double bx = x + c * r * 0.55, by = y + s * r * 0.55;
      const double b = a + side * kPi / 4;
      cairo_move_to(cr, bx, by);
      cairo_line_to(cr, bx + std::cos(b) * r * 0.35, by + std::sin(b) * r * 0.35);
    }
  }
  // The arms and barbs are stroked as one path, so the translucent white does not build up where
  // they meet at the centre.
  cairo_stroke(cr);
}

void snowfall(cairo_t* cr, Random& rnd, double w, double h, int dots, int flakes) {
  const double s = h / 768;
  for (int i = 0; i < dots; ++i) {
    cairo_set_source_rgba(cr, 1, 1, 1, rnd.between(0.35, 0.85));
    cairo_arc(cr, rnd.between(0, w), rnd.between(0, h), rnd.between(1.0, 3.2) * s, 0, 2 * kPi);
    cairo_fill(cr);
  }
  for (int i = 0; i < flakes; ++i) {
    // The flakes come after the dots and so lie over them. Their radii of 8 to 20 are scaled by s
    // like the dots' radii.
    snowflake(cr, rnd.between(0, w), rnd.between(0, h), rnd.between(8, 20) * s,
              rnd.between(0.5, 0.9));
  }
}

void cloud(cairo_t* cr, double x, double y, double size, double alpha) {
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  // Each puff is a centre x, a centre y and a radius in units of size. Together they reach 1.65
  // sizes to either side, 1.2 above the given point and 0.85 below it.
  constexpr std::array<std::array<double, 3>, 6> puffs = {{{-1.1, 0.15, 0.55},
                                                           {-0.45, -0.2, 0.75},
                                                           {0.35, -0.35, 0.85},
                                                           {1.05, 0.0, 0.6},
                                                           {0.0, 0.25, 0.6},
                                                           {0.7, 0.3, 0.5}}};
  for (const auto& p : puffs) {
    // Without a new sub-path cairo would join each circle to the end of the one before with a
    // straight line. The single fill afterwards keeps overlapping puffs at one even opacity.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + p[0] * size, y + p[1] * size, p[2] * size, 0, 2 * kPi);
  }
  cairo_fill(cr);
}

void rain(cairo_t* cr, Random& rnd, double w, double h, int count, double alpha) {
  const double s = h / 768;
  cairo_set_source_rgba(cr, 0.85, 0.9, 1.0, alpha);
  cairo_set_line_width(cr, 1.3 * s);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < count; ++i) {
    // The drop's length is scaled by the height passed in, so a caller that passes less than the
    // picture's height gets shorter drops as well as a smaller area.
    const double x = rnd.between(0, w), y = rnd.between(0, h), len = rnd.between(10, 22) * s;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - len * 0.25, y + len);
  }
  cairo_stroke(cr);
}

void pine(cairo_t* cr, double x, double baseY, double height, const Rgb& c, bool snow) {
  const double trunk = height * 0.12;
  setColor(cr, mix(c, hex(0x3b2a1a), 0.6));
  cairo_rectangle(cr, x - height * 0.04, baseY - trunk, height * 0.08, trunk);
  cairo_fill(cr);
  for (int tier = 0; tier < 3; ++tier) {
    // Each tier starts 0.26 of the height above the last but is 0.42 tall, so it overlaps the one
    // below by 0.16. The third tier's tip ends at 0.12 + 0.52 + 0.42 = 1.06 heights above the
    // foot.
    const double bottom = baseY - trunk - tier * height * 0.26;
    const double half = height * (0.34 - tier * 0.08);
    const double top = bottom - height * 0.42;
    setColor(cr, c);
    cairo_move_to(cr, x - half, bottom);
    cairo_line_to(cr, x, top);
    cairo_line_to(cr, x + half, bottom);
    cairo_close_path(cr);
    cairo_fill(cr);
    if (snow) {  // a cap of snow on each tier
      cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
      // At 45 percent of the way down, the tier is 45 percent of its full width, so the cap's
      // corners lie exactly on its sloping edges. The point at 0.32 notches the cap's lower side.
      cairo_move_to(cr, x - half * 0.45, top + (bottom - top) * 0.45);
      cairo_line_to(cr, x, top);
      cairo_line_to(cr, x + half * 0.45, top + (bottom - top) * 0.45);
      cairo_line_to(cr, x, top + (bottom - top) * 0.32);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
  }
}

void branch(cairo_t* cr, Random& rnd, double x, double y, double len, double angle, int depth,
            double width) {
  // Draws one limb, then two thinner, shorter ones from its end, one turned to each side. Colour
  // and line cap are taken from the context, so the caller sets them first. The width changes with
  // depth, which is why each limb needs its own stroke.
  const double x2 = x + std::cos(angle) * len, y2 = y + std::sin(angle) * len;
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x2, y2);
  cairo_stroke(cr);
  // The last level draws its limb and stops. A start depth of 6 gives 1 + 2 + 4 and so on up to
  // 64, 127 limbs in all, and each further level about doubles that.
  if (depth == 0) return;
  branch(cr, rnd, x2, y2, len * rnd.between(0.62, 0.78), angle - rnd.between(0.25, 0.6), depth - 1,
         width * 0.7);
  branch(cr, rnd, x2, y2, len * rnd.between(0.62, 0.78), angle + rnd.between(0.25, 0.6), depth - 1,
         width * 0.7);
}

void bareTree(cairo_t* cr, Random& rnd, double x, double baseY, double height, const Rgb& c,
              double alpha) {
  setColor(cr, c, alpha);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Cairo's y grows downward, so -kPi / 2 points the trunk straight up.
  branch(cr, rnd, x, baseY, height * 0.38, -kPi / 2, 6, height * 0.045);
}

void leafyTree(cairo_t* cr, Random& rnd, double x, double baseY, double height,
               const std::array<Rgb, 3>& crown) {
  setColor(cr, hex(0x3b2618));
  cairo_rectangle(cr, x - height * 0.04, baseY - height * 0.5, height * 0.08, height * 0.5);
  cairo_fill(cr);
  // The crown's discs are centred between 0.55 and 0.95 of the height and drawn after the trunk,
  // which ends at 0.5. With a radius of up to 0.2 the crown can reach 1.15 heights.
  for (int i = 0; i < 14; ++i) {
    setColor(cr, crown[static_cast<std::size_t>(i % 3)], 0.92);
    cairo_arc(cr, x + rnd.between(-0.3, 0.3) * height, baseY - height * rnd.between(0.55, 0.95),
              height * rnd.between(0.12, 0.2), 0, 2 * kPi);
    cairo_fill(cr);
  }
}

void leaf(cairo_t* cr, double x, double y, double size, double angle, const Rgb& c) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  // The blade is drawn around the origin from -size to size, as two mirrored curves. The
  // translation and rotation put it in place, so the curves need no trigonometry.
  cairo_move_to(cr, -size, 0);
  cairo_curve_to(cr, -size * 0.4, -size * 0.65, size * 0.4, -size * 0.65, size, 0);
  cairo_curve_to(cr, size * 0.4, size * 0.65, -size * 0.4, size * 0.65, -size, 0);
  setColor(cr, c, 0.95);
  cairo_fill(cr);
  // The vein begins at -1.25 sizes, beyond the blade's end, and that overhang shows as the stalk.
  cairo_move_to(cr, -size * 1.25, 0);
  cairo_line_to(cr, size * 0.8, 0);
  setColor(cr, mix(c, hex(0x3b2010), 0.5), 0.9);
  cairo_set_line_width(cr, std::max(1.0, size / 10));
  cairo_stroke(cr);
  cairo_restore(cr);
}

void flower(cairo_t* cr, double x, double y, double r, const Rgb& petals, const Rgb& heart,
            int count) {
  // The stem goes first so that the petals and heart cover its upper end. Callers therefore give
  // the position of the blossom, not of the root.
  setColor(cr, hex(0x3f7a2a));
  cairo_set_line_width(cr, std::max(1.0, r * 0.25));
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x, y + r * 4);
  cairo_stroke(cr);
  setColor(cr, petals);
  for (int i = 0; i < count; ++i) {
    const double a = 2 * kPi * i / count;
    // Petals are centred 0.75 r out with a radius of 0.55 r, so they reach 1.3 r and leave a hole
    // of 0.2 r at the centre, which the heart's 0.42 r covers.
    cairo_arc(cr, x + std::cos(a) * r * 0.75, y + std::sin(a) * r * 0.75, r * 0.55, 0, 2 * kPi);
    cairo_fill(cr);
  }
  setColor(cr, heart);
  cairo_arc(cr, x, y, r * 0.42, 0, 2 * kPi);
  cairo_fill(cr);
}

void tulip(cairo_t* cr, double x, double y, double r, const Rgb& c) {
  setColor(cr, hex(0x3f7a2a));
  cairo_set_line_width(cr, std::max(1.0, r * 0.22));
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x, y + r * 3.5);
  cairo_stroke(cr);
  setColor(cr, c);
  cairo_move_to(cr, x - r, y - r * 0.9);
  cairo_line_to(cr, x - r * 0.5, y - r * 0.35);
  cairo_line_to(cr, x, y - r * 1.0);
  cairo_line_to(cr, x + r * 0.5, y - r * 0.35);
  cairo_line_to(cr, x + r, y - r * 0.9);
  // The curve closes the cup from the right tip round to the left one. With control points at +0.5
  // r it sinks only to 0.15 r below y, which hides the top of the stem.
  cairo_curve_to(cr, x + r * 1.05, y + r * 0.5, x - r * 1.05, y + r * 0.5, x - r, y - r * 0.9);
  cairo_fill(cr);
}

// Bands of sea from y down to the bottom edge, with a few wave crests.
void sea(cairo_t* cr, Random& rnd, double w, double h, double y, const Rgb& top,
         const Rgb& bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, h);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 0, y, w, h - y);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  const double s = h / 768;
  cairo_set_line_width(cr, 2 * s);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 60; ++i) {
    // One draw sets a crest's depth, length and opacity together, so near waves are longer and
    // stronger. At t = 0.5 a crest lies a quarter of the way down, has a half-length of 44 s and
    // an opacity of 0.425.
    const double t = rnd.next();
    const double wy = y + (h - y) * t * t;  // crests crowd toward the horizon
    const double wx = rnd.between(0, w), len = (14 + 60 * t) * s;
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25 + 0.35 * t);
    cairo_move_to(cr, wx - len, wy);
    cairo_curve_to(cr, wx - len / 2, wy - 5 * s * (0.5 + t), wx + len / 2, wy - 5 * s * (0.5 + t),
                   wx + len, wy);
    cairo_stroke(cr);
  }
}

void rainbow(cairo_t* cr, double x, double y, double r, double band) {
  constexpr std::array<std::uint32_t, 6> colours = {0xff5a5a, 0xffa94d, 0xffe066,
                                                    0x69db7c, 0x4dabf7, 0x9775fa};
  cairo_set_line_width(cr, band);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    setColor(cr, hex(colours[i]), 0.45);
    // From kPi to 2 * kPi is the upper half circle, as y grows downward. Each radius is one band
    // width less than the last, so the translucent strokes touch without overlapping.
    cairo_arc(cr, x, y, r - band * static_cast<double>(i), kPi, 2 * kPi);
    cairo_stroke(cr);
  }
}

// A round bale seen from its end: a disc with the straw wound round in a spiral.
void hayBale(cairo_t* cr, double x, double y, double r) {
  setColor(cr, hex(0x8a5d16), 0.35);  // its shadow on the field
  cairo_save(cr);
  cairo_translate(cr, x + r * 0.35, y + r * 0.85);
  cairo_scale(cr, 1.2, 0.25);
  cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
  // Restoring the transform keeps the path, which cairo does not store with the saved state, so
  // the flattened ellipse is still there to be filled.
  cairo_restore(cr);
  cairo_fill(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.93, 0.76, 0.36);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.78, 0.56, 0.2);
  cairo_set_source(cr, p);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  setColor(cr, hex(0xa87626), 0.5);
  cairo_set_line_width(cr, std::max(1.0, r / 16));
  cairo_move_to(cr, x, y);
  for (double a = 0; a < 6 * kPi; a += 0.1) {
    // The radius grows evenly with the angle over three turns: 0.46 r at 3 * kPi, halfway, and
    // just under 0.92 r at the end, inside the bale's rim.
    const double k = r * 0.92 * a / (6 * kPi);
    cairo_line_to(cr, x + std::cos(a) * k, y + std::sin(a) * k);
  }
  cairo_stroke(cr);
}

void january(cairo_t* cr, Random& rnd, double w, double h) {
  sky(cr, w, h, hex(0x071430), hex(0x3a6ea5));
  stars(cr, rnd, w, h, 140, 0.55);
  glowDisc(cr, w * 0.16, h * 0.18, h * 0.055, hex(0xf4f1e1), hex(0xbcd7ff));
  fillRidge(cr, ridge(rnd, 0.66, 0.05), w, h, hex(0xbcd3ea), hex(0x8fb0d3));
  // The front ridge is laid out before the pines, which stand on its line, but filled after them.
  // Their feet are 0.02 h below the line, so the snow covers them. February and December plant
  // their trees in the same way.
  const Ridge front = ridge(rnd, 0.8, 0.04, 0.8);
  for (int i = 0; i < 9; ++i) {
    const double x = w * (0.05 + 0.11 * i + rnd.between(-0.03, 0.03));
    pine(cr, x, front.y(x, w, h) + h * 0.02, h * rnd.between(0.16, 0.24), hex(0x1d3b5c), true);
  }
  fillRidge(cr, front, w, h, hex(0xf4f8fc), hex(0xc9daea));
  snowfall(cr, rnd, w, h, 260, 14);
}

void february(cairo_t* cr, Random& rnd, double w, double h) {
  sky(cr, w, h, hex(0x6d6aa8), hex(0xf3d6e4));
  // The disc spans 0.55 to 0.69 of the height and the far ridge's line lies between 0.60 and 0.68,
  // so the ridge drawn next hides the sun's lower edge.
  glowDisc(cr, w * 0.28, h * 0.62, h * 0.07, hex(0xfff1e6), hex(0xffc7d9));
  fillRidge(cr, ridge(rnd, 0.64, 0.04), w, h, hex(0xd9dcf2), hex(0xb5bde2));
  const Ridge front = ridge(rnd, 0.78, 0.035, 0.9);
  for (int i = 0; i < 6; ++i) {
    const double x = w * (0.08 + 0.17 * i + rnd.between(-0.04, 0.04));
    bareTree(cr, rnd, x, front.y(x, w, h) + h * 0.01, h * rnd.between(0.22, 0.32), hex(0x4a4668),
             0.9);
  }
  fillRidge(cr, front, w, h, hex(0xfbfbff), hex(0xdfe3f5));
  snowfall(cr, rnd, w, h, 120, 6);
}

void march(cairo_t* cr, Random& rnd, double w, double h) {
  sky(cr, w, h, hex(0x7fb8e0), hex(0xe6f4dc));
  cloud(cr, w * 0.2, h * 0.2, h * 0.06, 0.85);
  cloud(cr, w * 0.5, h * 0.32, h * 0.045, 0.7);
  fillRidge(cr, ridge(rnd, 0.62, 0.05), w, h, hex(0x9ccc7a), hex(0x6fa852));
  const Ridge front = ridge(rnd, 0.76, 0.04, 0.9);
  fillRidge(cr, front, w, h, hex(0x7dbb5a), hex(0x4c8a36));
  for (int i = 0; i < 70; ++i) {  // snowdrops and crocuses
    const double x = rnd.between(0, w);
    // The ridge's line is at most 0.80 h down and the offset at most 0.2 h, so the blossoms'
    // centres stay within the picture while stems may run off the bottom.
    const double y = front.y(x, w, h) + rnd.between(0.03, 0.2) * h;
    const double r = h * rnd.between(0.006, 0.011);
    const bool crocus = rnd.next() < 0.5;
    tulip(cr, x, y, r, crocus ? hex(0xb197fc) : hex(0xf8f9fa));
  }
}

void april(cairo_t* cr, Random& rnd, double w, double h) {
  sky(cr, w, h, hex(0x7e95b5), hex(0xdde8f2));
  rainbow(cr, w * 0.3, h * 0.78, h * 0.5, h * 0.018);
  cloud(cr, w * 0.15, h * 0.15, h * 0.08, 0.9);
  cloud(cr, w * 0.45, h * 0.1, h * 0.06, 0.85);
  // With 0.7 h passed in, drops start above 0.7 h and are at most 22 * 0.7 h / 768 long, about
  // 0.02 h. They end above the hill, whose line is no higher than 0.75 h.
  rain(cr, rnd, w, h * 0.7, 220, 0.5);
  const Ridge front = ridge(rnd, 0.78, 0.03, 0.7);
  fillRidge(cr, front, w, h, hex(0x86c45f), hex(0x4f8f38));
  constexpr std::array<std::uint32_t, 4> colours = {0xff6b9a, 0xffd43b, 0xf783ac, 0xffa8a8};
  for (int i = 0; i < 90; ++i) {
    const double x = rnd.between(0, w);
    const double y = front.y(x, w, h) + rnd.between(0.03, 0.2) * h;
    tulip(cr, x, y, h * rnd.between(0.008, 0.014), hex(colours[static_cast<std::size_t>(i % 4)]));
  }
}

void may(cairo_t* cr, Random& rnd, double w, double h) {
  sky(cr, w, h, hex(0x5eb4ea), hex(0xf3f8d6));
  glowDisc(cr, w * 0.12, h * 0.14, h * 0.05, hex(0xfff6c2), hex(0xfff0a0));
  cloud(cr, w * 0.42, h * 0.22, h * 0.05, 0.8);
  fillRidge(cr, ridge(rnd, 0.6, 0.05), w, h, hex(0xa3d977), hex(0x74b649));
  const Ridge front = ridge(rnd, 0.72, 0.04, 0.9);
  fillRidge(cr, front, w, h, hex(0x8acb5c), hex(0x4d8f2f));
  constexpr std::array<std::uint32_t, 5> colours = {0xffffff, 0xffd43b, 0xff8787, 0xda77f2,
                                                    0x74c0fc};
  for (int i = 0; i < 160; ++i) {
    const double x = rnd.between(0, w);
    // One draw gives both distance and size: t = 0 puts a flower 0.02 h below the ridge's line
    // with r = 0.006 h, and t = 1 puts it 0.28 h below with r = 0.018 h.
    const double t = rnd.next();
    const double y = front.y(x, w, h) + (0.02 + 0.26 * t) * h;
    flower(cr, x, y, h * (0.006 + 0.012 * t), hex(colours[static_cast<std::size_t>(i % 5)]),
           hex(0xfab005), 5);
  }
}

void june(cairo_t* cr, Random& rnd, double w, double h) {
  sky(cr, w, h, hex(0x1c8fe0), hex(0xbfe8ff));
  // The rays are drawn before the disc so that its glow softens them. Both calls must keep the
  // same centre and radius.
  sunRays(cr, w * 0.15, h * 0.17, h * 0.07, hex(0xfff3a0), 14);
  glowDisc(cr, w * 0.15, h * 0.17, h * 0.07, hex(0xffe566), hex(0xfff3a0));
  cloud(cr, w * 0.45, h * 0.3, h * 0.04, 0.8);
  sea(cr, rnd, w, h, h * 0.6, hex(0x2f9fd8), hex(0x0d5c8f));
  const Ridge coast = ridge(rnd, 0.82, 0.05, 0.6);
  fillRidge(cr, coast, w, h, hex(0x72b84a), hex(0x3d7a2a));
  for (int i = 0; i < 60; ++i) {
    const double x = rnd.between(0, w);
    flower(cr, x, coast.y(x, w, h) + rnd.between(0.03, 0.14) * h, h * 0.007, hex(0xffffff),
           hex(0xfab005), 6);
  }
}

void july(cairo_t* cr, Random& rnd, double w, double h) {
  sky(cr, w, h, hex(0x1976d2), hex(0x9fd4fb));
  glowDisc(cr, w * 0.2, h * 0.2, h * 0.06, hex(0xfff8d0), hex(0xffe9a0));
  cloud(cr, w * 0.5, h * 0.16, h * 0.05, 0.85);
  sea(cr, rnd, w, h, h * 0.55, hex(0x26a9c9), hex(0x11748f));
  const Ridge sand = ridge(rnd, 0.8, 0.03, 0.5);
  // The sea was filled down to the bottom edge, so the sand has to follow it to form the beach.
  fillRidge(cr, sand, w, h, hex(0xf7dfa6), hex(0xe3b96b));
  for (int i = 0; i < 40; ++i) {  // shells and pebbles
    const double x = rnd.between(0, w);
    setColor(cr, hex(i % 2 ? 0xfff4e0 : 0xc98b4f), 0.9);
    cairo_arc(cr, x, sand.y(x, w, h) + rnd.between(0.03, 0.17) * h, h * rnd.between(0.003, 0.007),
              0, 2 * kPi);
    cairo_fill(cr);
  }
}

void august(cairo_t* cr, Random& rnd, double w, double h) {
  // The gradient ends at 0.62 h, where the sea begins. Below that cairo carries on the last
  // colour, so the paint still covers the whole picture.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h * 0.62);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.17, 0.1, 0.33);
  cairo_pattern_add_color_stop_rgb(p, 0.55, 0.85, 0.33, 0.4);
  cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.67, 0.35);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  stars(cr, rnd, w, h, 50, 0.25);
  // The disc reaches down to 0.68 h, and the sea drawn next covers it from 0.62 h, which makes the
  // sun look half sunk.
  glowDisc(cr, w * 0.32, h * 0.58, h * 0.1, hex(0xffd27a), hex(0xff9a5a));
  sea(cr, rnd, w, h, h * 0.62, hex(0x9c4d6b), hex(0x2a1a45));
  setColor(cr, hex(0xffc27a), 0.45);  // the sun's path on the water
  for (int i = 0; i < 14; ++i) {
    // The strips widen toward the viewer, from a half-width of 0.05 h at 0.64 h to 0.206 h at
    // 0.952 h. The dark ridge drawn last hides the lowest ones.
    const double y = h * (0.64 + 0.024 * i), half = h * (0.05 + 0.012 * i);
    cairo_rectangle(cr, w * 0.32 - half, y, half * 2, h * 0.006);
  }
  cairo_fill(cr);
  fillRidge(cr, ridge(rnd, 0.9, 0.04, 0.6), w, h, hex(0x24142e), hex(0x140a1c));
}

void september(cairo_t* cr, Random& rnd, double w, double h) {
  sky(cr, w, h, hex(0x8fc3e8), hex(0xfbe3a6));
  glowDisc(cr, w * 0.2, h * 0.22, h * 0.055, hex(0xfff0c0), hex(0xffd27a));
  fillRidge(cr, ridge(rnd, 0.6, 0.04), w, h, hex(0xa7b85a), hex(0x7f9440));
  const Ridge field = ridge(rnd, 0.7, 0.035, 0.7);
  fillRidge(cr, field, w, h, hex(0xf2c94c), hex(0xd49b2a));
  setColor(cr, hex(0xb07d1f), 0.45);  // rows of stubble
  cairo_set_line_width(cr, h * 0.003);
  for (int i = 1; i < 14; ++i) {
    const double t = i / 14.0;
    // Squaring t crowds the rows near the field's far edge: row 1 lies 1/196 of the way to the
    // bottom, row 7 a quarter and row 13 about 86 percent.
    cairo_move_to(cr, 0, field.y(0, w, h) + (h - field.y(0, w, h)) * t * t);
    for (double x = 0; x <= w; x += 8) {
      cairo_line_to(cr, x, field.y(x, w, h) + (h - field.y(x, w, h)) * t * t);
    }
  }
  cairo_stroke(cr);
  for (int i = 0; i < 7; ++i) {
    const double x = w * (0.07 + 0.14 * i + rnd.between(-0.03, 0.03));
    const double t = rnd.between(0.2, 0.8);
    // Bales follow the same t * t depth as the stubble and grow with it, from 0.033 h at t = 0.2
    // to 0.057 h at t = 0.8.
    const double r = h * (0.025 + 0.04 * t);
    hayBale(cr, x, field.y(x, w, h) + (h - field.y(x, w, h)) * t * t + r * 0.1, r);
  }
}

void october(cairo_t* cr, Random& rnd, double w, double h) {
  sky(cr, w, h, hex(0x8a3b1c), hex(0xf2a65a));
  glowDisc(cr, w * 0.18, h * 0.3, h * 0.06, hex(0xffe2a8), hex(0xffb866));
  const Ridge back = ridge(rnd, 0.66, 0.05);
  for (int i = 0; i < 8; ++i) {
    const double x = w * (0.04 + 0.13 * i + rnd.between(-0.03, 0.03));
    leafyTree(cr, rnd, x, back.y(x, w, h) + h * 0.03, h * rnd.between(0.18, 0.26),
              {hex(0xd9480f), hex(0xf08c00), hex(0xfab005)});
  }
  // Filled after the trees, whose feet are 0.03 h below this ridge's line, and before the darker
  // front ridge that overlaps it.
  fillRidge(cr, back, w, h, hex(0x9c4a1a), hex(0x6b2f12));
  fillRidge(cr, ridge(rnd, 0.84, 0.03, 0.8), w, h, hex(0x7a3a14), hex(0x4a220c));
  constexpr std::array<std::uint32_t, 5> colours = {0xe8590c, 0xf59f00, 0xc92a2a, 0xfcc419,
                                                    0xa0522d};
  for (int i = 0; i < 90; ++i) {
    leaf(cr, rnd.between(0, w), rnd.between(0, h), h * rnd.between(0.01, 0.022),
         rnd.between(0, 2 * kPi), hex(colours[static_cast<std::size_t>(i % 5)]));
  }
}

void november(cairo_t* cr, Random& rnd, double w, double h) {
  sky(cr, w, h, hex(0x59636f), hex(0xc9ced4));
  const std::array<Rgb, 4> layers = {hex(0xa8b0ba), hex(0x8e98a4), hex(0x707b88), hex(0x525c69)};
  for (std::size_t i = 0; i < layers.size(); ++i) {
    // The layers run from far to near, with bases at 0.58, 0.67, 0.76 and 0.85 of the height. Only
    // the last two carry trees, 0.28 h and 0.34 h tall, each set drawn before its own ridge.
    const Ridge r = ridge(rnd, 0.58 + 0.09 * static_cast<double>(i), 0.035);
    if (i >= 2) {
      for (int k = 0; k < 5; ++k) {
        const double x = w * (0.1 + 0.2 * k + rnd.between(-0.06, 0.06));
        bareTree(cr, rnd, x, r.y(x, w, h) + h * 0.01, h * (0.16 + 0.06 * static_cast<double>(i)),
                 mix(layers[i], hex(0x20252c), 0.5), 0.9);
      }
    }
    fillRidge(cr, r, w, h, layers[i], mix(layers[i], hex(0x30363f), 0.3));
    cairo_set_source_rgba(cr, 0.9, 0.92, 0.95, 0.18);  // mist between the layers
    // The mist covers the whole picture after each layer, so it adds up with distance: the
    // farthest ridge lies under four coats, about 55 percent mist, and the nearest under one.
    cairo_paint(cr);
  }
  rain(cr, rnd, w, h, 160, 0.3);
}

void december(cairo_t* cr, Random& rnd, double w, double h) {
  sky(cr, w, h, hex(0x050d24), hex(0x23407a));
  stars(cr, rnd, w, h, 180, 0.6);
  glowDisc(cr, w * 0.1, h * 0.12, h * 0.035, hex(0xfffbe8), hex(0xffe9a8));
  const Ridge back = ridge(rnd, 0.7, 0.04);
  fillRidge(cr, back, w, h, hex(0xcfdcee), hex(0x9fb5d4));
  const Ridge front = ridge(rnd, 0.82, 0.03, 0.8);
  for (int i = 0; i < 12; ++i) {
    const double x = w * (0.03 + 0.085 * i + rnd.between(-0.02, 0.02));
    pine(cr, x, front.y(x, w, h) + h * 0.02, h * rnd.between(0.2, 0.3), hex(0x1f4d3a), true);
  }
  fillRidge(cr, front, w, h, hex(0xffffff), hex(0xd6e2f0));
  for (int i = 0; i < 4; ++i) {  // lit windows of a cottage
    // The cottage is drawn after the front ridge, so it stands on the snow. Its wall starts 0.05 h
    // above the line and is 0.07 h tall, which sets its foot 0.02 h below it.
    const double x = w * 0.36, y = front.y(x, w, h) - h * 0.05;
    // The first pass draws the wall and roof, and the other three draw one window each, so the
    // house must come first or it would cover them.
    if (i == 0) {
      setColor(cr, hex(0x5a3a2a));
      cairo_rectangle(cr, x - h * 0.06, y, h * 0.12, h * 0.07);
      cairo_fill(cr);
      setColor(cr, hex(0x8c2f2f));
      cairo_move_to(cr, x - h * 0.075, y);
      cairo_line_to(cr, x, y - h * 0.05);
      cairo_line_to(cr, x + h * 0.075, y);
      cairo_fill(cr);
      continue;
    }
    setColor(cr, hex(0xffd66b));
    // The windows start at -0.05 h, -0.012 h and 0.026 h from the centre, so the last ends at
    // 0.048 h, within the wall's 0.06 h.
    cairo_rectangle(cr, x - h * 0.05 + (i - 1) * h * 0.038, y + h * 0.018, h * 0.022, h * 0.022);
    cairo_fill(cr);
  }
  snowfall(cr, rnd, w, h, 220, 18);
}

using Scene = void (*)(cairo_t*, Random&, double, double);
// Calendar order matters, as drawMonthScene looks a painter up by month - 1.
constexpr std::array<Scene, 12> kScenes = {january,   february, march,    april,
                                           may,       june,     july,     august,
                                           september, october,  november, december};

}  // namespace

void setColor(cairo_t* cr, const Rgb& c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Takes months 1 to 12. Anything else throws std::out_of_range: month 0 becomes -1, which turns
// into a huge index. The reference is to static data and stays valid.
const MonthStyle& monthStyle(int month) { return kStyles.at(static_cast<std::size_t>(month - 1)); }

void drawMonthScene(cairo_t* cr, int month, double w, double h) {
  // Each month starts its own sequence, March at the seed plus 3, so changing one scene's draws
  // does not disturb the other months.
  Random rnd(kSceneSeed + static_cast<std::uint64_t>(month));
  // The painters leave their own colours, line widths and caps behind, and the save and restore
  // keep these from the card drawn afterwards.
  cairo_save(cr);
  kScenes.at(static_cast<std::size_t>(month - 1))(cr, rnd, w, h);
  cairo_restore(cr);
}

void drawGuideScene(cairo_t* cr, double w, double h) {
  // The offset of 0x100 lies outside the months' 1 to 12, so the guide's hill has a sequence of
  // its own.
  Random rnd(kSceneSeed + 0x100u);
  cairo_save(cr);
  sky(cr, w, h, hex(0xdfe6ee), hex(0xf7f9fb));
  fillRidge(cr, ridge(rnd, 0.8, 0.03, 0.6), w, h, hex(0xc9d3de), hex(0xb3c0cf));
  cairo_restore(cr);
}

}  // namespace pictures
