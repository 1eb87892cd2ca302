#include "platform/x11/picture/x11_surface.h"

#include "platform/main_form.h"
#include "platform/x11/picture/x11_bmp.h"
#include "platform/x11/picture/x11_system_colors.h"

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
