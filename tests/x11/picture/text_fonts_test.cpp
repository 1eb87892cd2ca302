// The card's names drawn from the few fonts they need look as they would drawn from every
// installed font: each text is set again here by Pango on a font map of its own, over the
// whole fontconfig configuration, at the same size and place, and the coverage must match
// pixel for pixel.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/x11/picture/x11_text.h"

namespace {

// The text in the look at its size, with its baseline on the look's, centred across the
// box, drawn with every installed font to choose from.
std::vector<std::uint8_t> setOverAllFonts(const std::string& text, const platform::TextBox& box,
                                          const platform::TextLook& look) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, box.width);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * box.height, 0);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_A8,
                                                                 box.width, box.height, stride);
  cairo_t* cr = cairo_create(surface);
  PangoFontMap* fonts = pango_cairo_font_map_new();
  PangoContext* context = pango_font_map_create_context(fonts);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_cairo_update_context(cr, context);
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_text(layout, text.c_str(), -1);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, look.family);
  pango_font_description_set_weight(font, static_cast<PangoWeight>(look.weight));
  pango_font_description_set_absolute_size(font, look.size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  PangoRectangle ink{}, logical{};
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  cairo_move_to(cr, (box.width - ink.width) / 2 - ink.x,
                look.baseline - PANGO_PIXELS(pango_layout_get_baseline(layout)));
  pango_cairo_show_layout(cr, layout);
  cairo_surface_flush(surface);
  std::vector<std::uint8_t> coverage;
  for (int row = 0; row < box.height; ++row) {
    coverage.insert(coverage.end(), pixels.begin() + static_cast<std::ptrdiff_t>(row) * stride,
                    pixels.begin() + static_cast<std::ptrdiff_t>(row) * stride + box.width);
  }
  pango_font_description_free(font);
  g_object_unref(layout);
  g_object_unref(context);
  g_object_unref(fonts);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return coverage;
}

TEST(TextFonts, NamesLookAsTheyWouldWithEveryInstalledFont) {
  // Texts in several scripts and two families, one after the other as a card sets them:
  // a character that one family has and the next lacks still comes from the font that
  // every installed font would give it.
  const struct {
    const char* family;
    int weight;
    std::string text;
  } cases[] = {
      {"DejaVu Sans", 700, "März 2027"},
      {"DejaVu Sans", 400, "十二月 日 月"},
      {"DejaVu Sans", 700, "ธันวาคม"},
      {"DejaVu Sans", 400, "דצמבר"},
      {"DejaVu Sans", 700, "دسامبر"},
      {"DejaVu Sans Mono", 400, "März דצמבר دسامبر ธันวาคม"},
      {"DejaVu Serif", 400, "Ω ∑ März 十月"},
  };
  const platform::TextBox box{0, 0, 240, 40};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.family) + " " + c.text);
    const platform::TextLook look{c.family, c.weight, 0xffffff, platform::TextAlign::Center, 24, 30};
    const x11::TextMask mask = x11::setText(c.text, box, look);
    const std::vector<std::uint8_t> expected = setOverAllFonts(c.text, box, look);
    EXPECT_EQ(mask.coverage, expected);
    EXPECT_NE(std::count_if(expected.begin(), expected.end(), [](std::uint8_t v) { return v > 0; }), 0);
  }
  x11::releaseTextEngine();
}

}  // namespace
