#include "platform/x11/picture/x11_text.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>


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
// The background a text of a row leaves at either side of its box.
constexpr int kRowClear = 2;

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

// Each font installed for the program's fontconfig configuration, as fontconfig holds it.
template <class F>
void eachInstalledFont(F f) {
  for (const FcSetName which : {FcSetSystem, FcSetApplication}) {
    FcFontSet* set = FcConfigGetFonts(nullptr, which);
    if (!set) continue;
    for (int i = 0; i < set->nfont; ++i) f(set->fonts[i]);
  }
}

bool fontHas(FcPattern* font, gunichar c) {
  FcCharSet* charset = nullptr;
  return FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch && FcCharSetHasChar(charset, c);
}

// The fonts the card's names are drawn from: every face of a look's family and, for each
// character that no face of the family has, every installed font that has it. Pango ranks
// these against its request as it ranks all installed fonts, each font's rank being its
// own, and fontconfig ranks the requested family's faces before any other font: so Pango
// picks the same font for each character, but ranks a few fonts for each look, not every
// installed one. The fonts sit in a configuration of their own, read from the same files
// as the system's, so that their rendering rules are the same.
class NameFonts {
 public:
  // Adds what the text in the family needs; false when the fonts cannot be narrowed, and
  // Pango keeps every installed font.
  bool cover(const std::string& text, const char* family) {
    if (failed_) return false;
    if (!config_ && !start()) return false;
    bool added = false;
    if (!families_.contains(family)) added |= addFamily(family);
    const std::vector<FcPattern*>& faces = families_[family];
    for (const char* p = text.c_str(); *p;) {
      const gunichar c = g_utf8_get_char_validated(p, -1);
      if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) break;
      p = g_utf8_next_char(p);
      if (!chars_.insert({family, c}).second) continue;
      if (std::any_of(faces.begin(), faces.end(), [c](FcPattern* f) { return fontHas(f, c); })) continue;
      added |= addCovering(c);
    }
    if (added) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(pango_cairo_font_map_get_default()));
    return true;
  }

  bool inUse() const { return config_ != nullptr; }

  void release() {
    if (config_) FcConfigDestroy(config_);
    config_ = nullptr;
    families_.clear();
    chars_.clear();
    taken_.clear();
    failed_ = false;
  }

 private:
  bool start() {
    FcConfig* config = FcInitLoadConfig();
    if (!config) return (failed_ = true, false);
    // An application font set is made on the first font added to it; a name that is no
    // file adds none.
    (void)FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(""));
    if (!FcConfigGetFonts(config, FcSetApplication)) {
      FcConfigDestroy(config);
      return (failed_ = true, false);
    }
    config_ = config;
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(pango_cairo_font_map_get_default()), config_);
    return true;
  }

  void take(FcPattern* font) {
    if (!taken_.insert(font).second) return;
    FcPatternReference(font);
    if (!FcFontSetAdd(FcConfigGetFonts(config_, FcSetApplication), font)) FcPatternDestroy(font);
  }

  bool addFamily(const char* family) {
    std::vector<FcPattern*>& faces = families_[family];
    bool added = false;
    eachInstalledFont([&](FcPattern* font) {
      FcChar8* name = nullptr;
      for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) {
          faces.push_back(font);
          take(font);
          added = true;
          break;
        }
      }
    });
    return added;
  }

  bool addCovering(gunichar c) {
    bool added = false;
    eachInstalledFont([&](FcPattern* font) {
      if (fontHas(font, c)) {
        take(font);
        added = true;
      }
    });
    return added;
  }

  FcConfig* config_ = nullptr;
  bool failed_ = false;
  // Each family's faces, and the characters already seen in each family.
  std::map<std::string, std::vector<FcPattern*>> families_;
  std::set<std::pair<std::string, gunichar>> chars_;
  std::set<FcPattern*> taken_;
};

NameFonts& nameFonts() {
  static NameFonts fonts;
  return fonts;
}

}  // namespace

namespace {

// A layout on the surface, its fonts narrowed first to those the text in the look needs.
PangoLayout* layoutFor(cairo_t* cr, const std::string& text, const platform::TextLook& look) {
  (void)nameFonts().cover(text, look.family);
  return pango_cairo_create_layout(cr);
}

// A text laid out in the look's family and weight, on a surface of its own or for measuring.
struct TextLayout {
  LayoutPtr layout;
  FontPtr font{pango_font_description_new()};

  TextLayout(cairo_t* cr, const std::string& text, const platform::TextLook& look)
      : layout(layoutFor(cr, text, look)) {
    fixFontOptions(pango_layout_get_context(layout.get()));
    pango_layout_context_changed(layout.get());
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    pango_font_description_set_family(font.get(), look.family);
    pango_font_description_set_weight(font.get(), static_cast<PangoWeight>(look.weight));
  }
  // The ink and line extents at the size, in pixels from the layout's top left.
  void setSize(double size, PangoRectangle& ink, PangoRectangle& logical) {
    pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
  }
  // The baseline's distance from the layout's top, in whole pixels.
  int baseline() const { return PANGO_PIXELS(pango_layout_get_baseline(layout.get())); }
};

// A surface of one pixel, for laying out texts that are only measured.
struct Measurer {
  SurfacePtr surface{cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1)};
  CairoPtr cr{cairo_create(surface.get())};
};

int centredX(const platform::TextLook& look, const platform::TextBox& box,
             const PangoRectangle& ink) {
  return look.align == platform::TextAlign::Left ? -ink.x : (box.width - ink.width) / 2 - ink.x;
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
  TextLayout t(cr.get(), text, look);
  PangoRectangle ink{}, logical{};
  int y = 0;
  if (look.size > 0) {
    // A row's text: its size, its baseline.
    t.setSize(look.size, ink, logical);
    y = look.baseline - t.baseline();
  } else {
    for (double size = box.height;; size -= kSizeStep) {
      // A text that fits at no size is left out rather than drawn outside its box.
      if (size < kSmallestSize) return mask;
      t.setSize(size, ink, logical);
      if (ink.width <= box.width && ink.height <= box.height) break;
    }
    // The line's own height centred in the box, then moved as little as keeps its ink inside.
    y = (box.height - logical.height) / 2 - logical.y;
    y = std::max(y, -ink.y);
    y = std::min(y, box.height - ink.y - ink.height);
  }
  cairo_move_to(cr.get(), centredX(look, box, ink), y);
  pango_cairo_show_layout(cr.get(), t.layout.get());
  cairo_surface_flush(surface.get());
  for (int row = 0; row < box.height; ++row) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row) * stride, box.width,
                mask.coverage.begin() + static_cast<std::ptrdiff_t>(row) * box.width);
  }
  return mask;
}

platform::TextRowFit fitTextRow(const std::vector<std::string>& texts,
                                const std::vector<platform::TextBox>& boxes,
                                const platform::TextLook& look) {
  if (texts.empty() || texts.size() != boxes.size()) return {};
  int height = boxes.front().height;
  for (const platform::TextBox& b : boxes) height = std::min(height, b.height);
  const Measurer m;
  std::vector<TextLayout> layouts;
  layouts.reserve(texts.size());
  for (const std::string& text : texts) layouts.emplace_back(m.cr.get(), text, look);
  for (double size = height; size >= kSmallestSize; size -= kSizeStep) {
    // The row's ink above and below the baseline, and each text's width with kRowClear
    // pixels clear at either side of its box, so that neighbours stand visibly apart.
    int above = 0, below = 0;
    bool fits = true;
    for (std::size_t i = 0; i < layouts.size() && fits; ++i) {
      PangoRectangle ink{}, logical{};
      layouts[i].setSize(size, ink, logical);
      if (ink.width == 0) continue;
      fits = ink.width + 2 * kRowClear <= boxes[i].width;
      above = std::max(above, layouts[i].baseline() - ink.y);
      below = std::max(below, ink.y + ink.height - layouts[i].baseline());
    }
    if (fits && above + below <= height) return {size, (height - above - below) / 2 + above};
  }
  return {};
}

void releaseTextEngine() {
  // The font map lets go of the names' fonts' configuration before it goes itself: it
  // holds the configuration's fonts, which hold fontconfig's caches.
  // An empty configuration takes its place, so that the font map does not list every
  // installed font again on its way out.
  FcConfig* none = nameFonts().inUse() ? FcConfigCreate() : nullptr;
  if (none) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(pango_cairo_font_map_get_default()), none);
  pango_cairo_font_map_set_default(nullptr);
  if (none) FcConfigDestroy(none);
  nameFonts().release();
}

bool fontsShowText(const std::string& text) {
  // Every character the text holds must be in some installed font's coverage; spaces and
  // marks of direction draw nothing and need none. The installed fonts are read where
  // fontconfig keeps them, without a copy of each one's coverage.
  for (const char* p = text.c_str(); *p;) {
    const gunichar c = g_utf8_get_char_validated(p, -1);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return false;
    p = g_utf8_next_char(p);
    if (g_unichar_isspace(c) || g_unichar_type(c) == G_UNICODE_FORMAT) continue;
    bool found = false;
    eachInstalledFont([&](FcPattern* font) { found = found || fontHas(font, c); });
    if (!found) return false;
  }
  return true;
}

}  // namespace x11
