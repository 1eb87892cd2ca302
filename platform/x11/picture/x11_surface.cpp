#include "platform/x11/picture/x11_surface.h"

#include <optional>

#include "platform/main_form.h"
#include "platform/x11/picture/x11_bmp.h"
#include "platform/x11/picture/x11_system_colors.h"
#include "platform/x11/locale/x11_locale.h"
#include "platform/x11/picture/x11_text.h"
#include "platform/x11/x11_report.h"

namespace x11 {

// Before any picture is loaded, pic01 has its size from the form and the window's colour.
X11Surface::X11Surface()
    : image_(kMainForm.pic01.width, kMainForm.pic01.height, systemRgb(kMainForm.backColor)) {}

void X11Surface::loadPicture(const std::string& path) {
  Image loaded = loadJpegFile(path);  // throws before anything changes
  const bool resized = loaded.width != image_.width || loaded.height != image_.height;
  image_ = std::move(loaded);
  changed(resized);
}

void X11Surface::paintPicture(const std::string& path,
                              std::span<const platform::PictureCopy> copies) {
  const Image source = loadJpegFile(path);  // throws before anything changes
  for (const platform::PictureCopy& c : copies) {
    copyPixels(source, c.sourceX, c.sourceY, c.width, c.height, image_, c.destX, c.destY);
  }
  changed(false);
}

void X11Surface::printText(const std::string& text, const platform::TextBox& box,
                           const platform::TextLook& look) {
  std::optional<TextMask> mask = textCache_.mask(text, box, look);
  if (!mask) {
    mask = setText(text, box, look);
    textCache_.keepMask(text, box, look, *mask);
  }
  paintMask(image_, *mask, box, look.color);
  changed(false);
}

bool X11Surface::canShowText(const std::string& text) {
  std::optional<bool> shown = textCache_.shown(text);
  if (!shown) {
    shown = fontsShowText(text);
    textCache_.keepShown(text, *shown);
  }
  if (!*shown && !toldOfMissingFonts_) {
    toldOfMissingFonts_ = true;
    reportError("no installed font shows the names of the locale " + timeLocaleName() +
                "; the card is in English");
  }
  return *shown;
}

void X11Surface::drawBox(float x1, float y1, float x2, float y2) {
  x11::drawBox(image_, x1, y1, x2, y2, pen_, platform::kPenWidth);
  changed(false);
}

void X11Surface::drawLine(float x1, float y1, float x2, float y2) {
  x11::drawLine(image_, x1, y1, x2, y2, pen_, platform::kPenWidth);
  changed(false);
}

void X11Surface::savePicture(const std::string& path) { saveBmpFile(image_, path); }

void X11Surface::changed(bool resized) {
  if (onChange) onChange(resized);
}

}  // namespace x11
