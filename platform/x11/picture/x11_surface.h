// pic01 on X11: the persistent image with its pen, behind platform::Surface. The window
// that shows it is told of every change and repaints from the image.
#pragma once

#include <functional>

#include "platform/platform.h"
#include "platform/x11/picture/x11_picture.h"
#include "platform/x11/picture/x11_text_cache.h"

namespace x11 {

// Converts a platform colour (0x00BBGGRR) to the image's 0x00RRGGBB.
constexpr std::uint32_t toRgb(platform::Color c) {
  return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

class X11Surface : public platform::Surface {
 public:
  X11Surface();

  void setPenColor(platform::Color color) override { pen_ = toRgb(color); }
  void loadPicture(const std::string& path) override;
  void paintPicture(const std::string& path, std::span<const platform::PictureCopy> copies) override;
  void printText(const std::string& text, const platform::TextBox& box,
                 const platform::TextLook& look) override;
  platform::TextRowFit fitTextRow(std::span<const std::string> texts,
                                  std::span<const platform::TextBox> boxes,
                                  const platform::TextLook& look) override;
  // On the first text the fonts cannot show, one line on standard error names the time
  // locale whose names they are.
  bool canShowText(const std::string& text) override;
  void drawBox(float x1, float y1, float x2, float y2) override;
  void drawLine(float x1, float y1, float x2, float y2) override;
  void savePicture(const std::string& path) override;

  const Image& image() const { return image_; }
  // Called after each change of the image; `resized` when its size changed.
  std::function<void(bool resized)> onChange;

 private:
  void changed(bool resized);

  Image image_;
  std::uint32_t pen_ = 0;  // black, the default pen
  bool toldOfMissingFonts_ = false;
  // The names drawn at earlier starts, and what the fonts showed of them.
  TextCache textCache_{TextCache::defaultFolder()};
};

}  // namespace x11
