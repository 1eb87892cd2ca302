// pic01 on X11: the persistent image with its pen, behind platform::Surface. The window
// that shows it is told of every change and repaints from the image.
#pragma once

#include <functional>
#include <string>

#include "platform/main_form.h"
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
  // Once saved, the image keeps only the part that the window can show (see image()).
  void savePicture(const std::string& path) override;

  // The picture as the window shows it: the whole of it until it is saved, then its top
  // left part that the window's client area can show.
  const Image& image() const { return image_; }
  // Called after each change of the image; `resized` when its size changed.
  std::function<void(bool resized)> onChange;

 private:
  void changed(bool resized);
  // Reads the whole picture back from its file after a save kept only its shown part.
  void wholeAgain();

  // pic01 is never shown larger than the form's client area, less its place in it.
  static constexpr int kShownWidth = kMainForm.clientWidth - kMainForm.pic01.x;
  static constexpr int kShownHeight = kMainForm.clientHeight - kMainForm.pic01.y;

  Image image_;
  std::string savedAs_;  // the file that holds the whole picture while image_ is its shown part
  std::uint32_t pen_ = 0;  // black, the default pen
  bool toldOfMissingFonts_ = false;
  // The names drawn at earlier starts, and what the fonts showed of them.
  TextCache textCache_{TextCache::defaultFolder()};
};

}  // namespace x11
