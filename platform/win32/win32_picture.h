// pic01's persistent image on Windows: a 32-bit DIB section selected into a memory DC.
// Pictures are decoded with WIC, lines and boxes painted with GDI as exact pixel spans, text
// written with GDI's DrawTextW, and the image saved as an uncompressed 24-bit bitmap file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/win32/win32.h"
#include "platform/win32/win32_fonts.h"

struct IWICImagingFactory;
struct IWICFormatConverter;

namespace win32 {

class Win32Surface : public platform::Surface {
 public:
  Win32Surface();
  ~Win32Surface() override;
  Win32Surface(const Win32Surface&) = delete;
  Win32Surface& operator=(const Win32Surface&) = delete;

  // The child window that shows the image; it is resized to the image and repainted.
  void attach(HWND window) { window_ = window; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Copies the image onto a window's DC (pic01's WM_PAINT).
  void paint(HDC target) const;

  void setPenColor(platform::Color color) override;
  void loadPicture(const std::string& path) override;
  void paintPicture(const std::string& path, std::span<const platform::PictureCopy> copies) override;
  void drawBox(float x1, float y1, float x2, float y2) override;
  void drawLine(float x1, float y1, float x2, float y2) override;
  void savePicture(const std::string& path) override;
  void printText(const std::string& text, const platform::TextBox& box,
                 const platform::TextLook& look) override;
  platform::TextRowFit fitTextRow(std::span<const std::string> texts,
                                  std::span<const platform::TextBox> boxes,
                                  const platform::TextLook& look) override;
  bool canShowText(const std::string& text) override;

 private:
  Result openPicture(const std::string& path, std::vector<std::uint8_t>& data,
                     ComPtr<IWICFormatConverter>& converter, UINT& width, UINT& height);
  // The same for a picture already read into `data`.
  Result decodePicture(const std::vector<std::uint8_t>& data, ComPtr<IWICFormatConverter>& converter,
                       UINT& width, UINT& height);
  // Replaces the image with a new one whose top-down BGRX pixels are at `bits`.
  void replaceImage(OwnedGdi<HBITMAP> bitmap, void* bits, int width, int height);
  void fill(int left, int top, int right, int bottom);  // inclusive pixel bounds
  void changed(bool resized);

  HWND window_ = nullptr;
  OwnedMemoryDc dc_;
  OwnedGdi<HBITMAP> bitmap_;  // selected into dc_ while the surface lives
  HGDIOBJ originalBitmap_ = nullptr;
  void* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  platform::Color pen_ = 0;
  ComPtr<IWICImagingFactory> factory_;  // made at the first load; COM is up by then
  SystemFonts fonts_;
};

}  // namespace win32
