#include "platform/x11/picture/x11_text.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>


namespace x11 {
namespace {

template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
void unrefLayout(PangoLayout* p) { g_object_unref(p); }
using SurfacePtr = std::unique_ptr<cairo_surface_t, Freer<cairo_surface_t, cairo_surface_destroy>>;
using CairoPtr = std::unique_ptr<cairo_t, Freer<cairo_t, cairo_destroy>>;
using LayoutPtr = std::unique_ptr<PangoLayout, Freer<PangoLayout, unrefLayout>>;
using FontPtr = std::unique_ptr<PangoFontDescription, Freer<PangoFontDescription, pango_font_description_free>>;

// Sizes are tried from the box's height down in quarter pixels.
constexpr double kSizeStep = 0.25;
constexpr double kSmallestSize = 4;

// Fixed rendering options, whatever the desktop's font settings are, so that the card
// looks the same everywhere: grey antialiasing, slight hinting, unhinted metrics.
void fixFontOptions(PangoContext* context) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
}

}  // namespace

TextMask setText(const std::string& text, const platform::TextBox& box,
                 const platform::TextLook& look) {
  TextMask mask;
  if (box.width <= 0 || box.height <= 0) return mask;
  mask.width = box.width;
  mask.height = box.height;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, box.width);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * box.height, 0);
  mask.coverage.assign(static_cast<std::size_t>(box.width) * box.height, 0);
  if (text.empty()) return mask;

  const SurfacePtr surface{cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_A8,
                                                               box.width, box.height, stride)};
  const CairoPtr cr{cairo_create(surface.get())};
  const LayoutPtr layout{pango_cairo_create_layout(cr.get())};
  fixFontOptions(pango_layout_get_context(layout.get()));
  pango_layout_context_changed(layout.get());
  pango_layout_set_text(layout.get(), text.c_str(), -1);
  pango_layout_set_single_paragraph_mode(layout.get(), TRUE);

  const FontPtr font{pango_font_description_new()};
  pango_font_description_set_family(font.get(), look.family);
  pango_font_description_set_weight(font.get(), static_cast<PangoWeight>(look.weight));
  PangoRectangle ink{}, logical{};
  for (double size = box.height;; size -= kSizeStep) {
    // A text that fits at no size is left out rather than drawn outside its box.
    if (size < kSmallestSize) return mask;
    pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
    if (ink.width <= box.width && ink.height <= box.height) break;
  }

  // The line's own height centred in the box, then moved as little as keeps its ink inside.
  int y = (box.height - logical.height) / 2 - logical.y;
  y = std::max(y, -ink.y);
  y = std::min(y, box.height - ink.y - ink.height);
  const int x = look.align == platform::TextAlign::Left ? -ink.x : (box.width - ink.width) / 2 - ink.x;
  cairo_move_to(cr.get(), x, y);
  pango_cairo_show_layout(cr.get(), layout.get());
  cairo_surface_flush(surface.get());
  for (int row = 0; row < box.height; ++row) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row) * stride, box.width,
                mask.coverage.begin() + static_cast<std::ptrdiff_t>(row) * box.width);
  }
  return mask;
}

void releaseTextEngine() { pango_cairo_font_map_set_default(nullptr); }

bool fontsShowText(const std::string& text) {
  // Every character the text holds must be in some installed font's coverage; spaces and
  // marks of direction draw nothing and need none.
  FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, nullptr);
  FcPattern* all = FcPatternCreate();
  FcFontSet* fonts = FcFontList(nullptr, all, objects);
  FcPatternDestroy(all);
  FcObjectSetDestroy(objects);
  if (!fonts) return false;
  bool shown = true;
  for (const char* p = text.c_str(); *p && shown;) {
    const gunichar c = g_utf8_get_char_validated(p, -1);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      shown = false;
      break;
    }
    p = g_utf8_next_char(p);
    if (g_unichar_isspace(c) || g_unichar_type(c) == G_UNICODE_FORMAT) continue;
    bool found = false;
    for (int i = 0; i < fonts->nfont && !found; ++i) {
      FcCharSet* charset = nullptr;
      if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch) {
        found = FcCharSetHasChar(charset, c);
      }
    }
    shown = found;
  }
  FcFontSetDestroy(fonts);
  return shown;
}

}  // namespace x11
