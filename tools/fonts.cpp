/*
 * Turns two weights of one font family into cairo faces: fontconfig is asked for a file path,
 * FreeType opens that file, and cairo wraps the result. The Fonts constructor looks up both paths
 * first and loads them once fontconfig is shut down, then owns both faces until its destructor. A
 * substitute font or a failed load throws, so a finished Fonts object holds both faces. useFont
 * sets face, size and rendering options together on a context.
 */
#include "fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>
#include <string>

namespace pictures {
namespace {

constexpr const char* kFamily = "DejaVu Sans";

// Opened on first use and not closed again, so a face that cairo releases late still has its
// library. If the start fails, the static stays unset and the next call tries again.
FT_Library freetype() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("FT_Init_FreeType failed");
    return lib;
  }();
  return library;
}

// The file of the family's face of the given weight, or an error when fontconfig only
// offers a substitute from another family.
std::string fontFile(int weight, const char* styleName) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);

  const std::string wanted = std::string(kFamily) + " " + styleName;
  FcChar8* family = nullptr;
  FcChar8* file = nullptr;
  int matchedWeight = -1;
  int matchedWidth = -1;
  std::string path;
  // Fontconfig answers with its nearest font even when the wanted one is absent, so family, weight
  // and width are compared with the request.
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight) == FcResultMatch &&
      FcPatternGetInteger(match, FC_WIDTH, 0, &matchedWidth) == FcResultMatch &&
      std::string(reinterpret_cast<const char*>(family)) == kFamily && matchedWeight == weight &&
      matchedWidth == FC_WIDTH_NORMAL) {
    // The strings belong to match, so the path is copied before match is destroyed.
    path = reinterpret_cast<const char*>(file);
  }
  if (match) FcPatternDestroy(match);
  if (path.empty()) {
    throw std::runtime_error("fontconfig has no font \"" + wanted +
                             "\" (Debian package fonts-dejavu-core)");
  }
  return path;
}

// Only the address matters: it is the key for cairo's user data.
const cairo_user_data_key_t kFaceKey{};

// Fontconfig is only asked where the files are; it is shut down again right after.
struct FontconfigSession {
  FontconfigSession() {
    if (!FcInit()) throw std::runtime_error("FcInit failed");
  }
  ~FontconfigSession() { FcFini(); }
  FontconfigSession(const FontconfigSession&) = delete;
  FontconfigSession& operator=(const FontconfigSession&) = delete;
};

cairo_font_face_t* loadFace(const std::string& path) {
  FT_Face face = nullptr;
  if (FT_New_Face(freetype(), path.c_str(), 0, &face) != 0) {
    throw std::runtime_error("FT_New_Face failed for " + path);
  }
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  // The FreeType face lives as long as cairo's face does.
  if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, [](void* f) {
        FT_Done_Face(static_cast<FT_Face>(f));
      }) != CAIRO_STATUS_SUCCESS) {
    // The callback was not attached, so the FreeType face is closed by hand, after the cairo face
    // that uses it.
    cairo_font_face_destroy(cairoFace);
    FT_Done_Face(face);
    throw std::runtime_error("cairo could not take the font " + path);
  }
  return cairoFace;
}

}  // namespace

Fonts::Fonts() {
  std::string regularFile, boldFile;
  {
    const FontconfigSession fontconfig;
    regularFile = fontFile(FC_WEIGHT_REGULAR, "Book");
    boldFile = fontFile(FC_WEIGHT_BOLD, "Bold");
  }
  regular_ = loadFace(regularFile);
  // A constructor that throws gets no destructor call, so the regular face must be released here
  // if the bold one fails.
  try {
    bold_ = loadFace(boldFile);
  } catch (...) {
    cairo_font_face_destroy(regular_);
    throw;
  }
}

Fonts::~Fonts() {
  cairo_font_face_destroy(bold_);
  cairo_font_face_destroy(regular_);
}

void useFont(cairo_t* cr, cairo_font_face_t* face, double size) {
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

}  // namespace pictures
