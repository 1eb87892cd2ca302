#include "platform/x11/picture/x11_surface.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/jpeg_blocks.h"
#include "platform/main_form.h"
#include "platform/x11/files/x11_files.h"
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
  savedAs_.clear();
  changed(resized);
}

namespace {

// Enough of a stamp sheet's start to hold its headers with the index of its rows.
constexpr std::size_t kSheetHeadersRead = 4096;

// A picture that indexes its rows of blocks, read only where the copies' blocks lie (see
// jpegCutReads): the rest of `data` is left unset. False, with nothing read beyond the
// headers, for any other picture, or when the file cannot be read so: the caller then
// reads it whole, which says what is wrong with it.
bool readCopiedParts(const std::string& path, std::span<const platform::PictureCopy> copies, FileBytes& data) {
  FileDescriptor fd;
  std::uint64_t size = 0;
  if (!openRegularFile(path, fd, size) || size > kPictureFileLimit) return false;
  data.data = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size));
  data.size = static_cast<std::size_t>(size);
  const auto readPart = [&](std::size_t begin, std::size_t end) {
    while (begin < end) {
      const ssize_t n = ::pread(fd.get(), data.data.get() + begin, end - begin, static_cast<off_t>(begin));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;  // an error, or a file that shrank meanwhile
      begin += static_cast<std::size_t>(n);
    }
    return true;
  };
  const std::size_t head = std::min(kSheetHeadersRead, data.size);
  if (!readPart(0, head)) return false;
  const std::optional<std::vector<platform::ByteRange>> parts =
      platform::jpegCutReads(std::string_view(data.data.get(), head), data.size, copies);
  if (!parts) return false;
  for (const platform::ByteRange& part : *parts) {
    if (part.end > head && !readPart(std::max(part.begin, head), part.end)) return false;
  }
  return true;
}

}  // namespace

void X11Surface::paintPicture(const std::string& path,
                              std::span<const platform::PictureCopy> copies) {
  // A picture made for it is cut to the blocks that the copies read, and only they are
  // decoded; any other is decoded whole. Either throws before anything changes.
  FileBytes data;
  std::optional<platform::JpegBlockCut> cut;
  if (readCopiedParts(path, copies, data)) cut = platform::cutJpegBlocks(data.view(), copies);
  if (!cut || cut->copies.empty()) {
    if (const Result read = readWholeFile(path, kPictureFileLimit, data); !read) {
      throw platform::ProgramError("Cannot load picture " + path + ": " + read.error());
    }
    cut = platform::cutJpegBlocks(data.view(), copies);
    if (cut && cut->copies.empty()) cut.reset();  // nothing to cut: the whole is checked
  }
  const Image source = decodeJpeg(cut ? std::string_view(cut->jpeg) : data.view(), path);
  wholeAgain();
  for (const platform::PictureCopy& c : cut ? std::span<const platform::PictureCopy>(cut->copies) : copies) {
    copyPixels(source, c.sourceX, c.sourceY, c.width, c.height, image_, c.destX, c.destY);
  }
  changed(false);
}

namespace {

// Paints the look's colour through the mask onto the image at the box's place.
void paintMask(Image& image, const TextMask& mask, const platform::TextBox& box, platform::Color color) {
  // The platform's colours are 0x00BBGGRR; the image's pixels 0x00RRGGBB.
  const unsigned ink[3] = {color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF};
  for (int row = 0; row < mask.height; ++row) {
    const int y = box.y + row;
    if (y < 0 || y >= image.height) continue;
    for (int column = 0; column < mask.width; ++column) {
      const int x = box.x + column;
      const unsigned m = mask.coverage[static_cast<std::size_t>(row) * mask.width + column];
      if (m == 0 || x < 0 || x >= image.width) continue;
      const std::uint32_t old = image.at(x, y) & 0xFFFFFFu;
      std::uint32_t out = 0;
      for (int c = 0; c < 3; ++c) {
        const unsigned was = old >> (16 - 8 * c) & 0xFF;
        out |= ((ink[c] * m + was * (255 - m) + 127) / 255) << (16 - 8 * c);
      }
      image.at(x, y) = out;
    }
  }
}

}  // namespace

void X11Surface::printText(const std::string& text, const platform::TextBox& box,
                           const platform::TextLook& look) {
  std::optional<TextMask> mask = textCache_.mask(text, box, look);
  if (!mask) {
    mask = setText(text, box, look);
    textCache_.keepMask(text, box, look, *mask);
  }
  wholeAgain();
  paintMask(image_, *mask, box, look.color);
  changed(false);
}

platform::TextRowFit X11Surface::fitTextRow(std::span<const std::string> texts,
                                            std::span<const platform::TextBox> boxes,
                                            const platform::TextLook& look) {
  const std::vector<std::string> t(texts.begin(), texts.end());
  const std::vector<platform::TextBox> b(boxes.begin(), boxes.end());
  std::optional<platform::TextRowFit> fit = textCache_.row(t, b, look);
  if (!fit) {
    fit = x11::fitTextRow(t, b, look);
    textCache_.keepRow(t, b, look, *fit);
  }
  return *fit;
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
  wholeAgain();
  x11::drawBox(image_, x1, y1, x2, y2, pen_, platform::kPenWidth);
  changed(false);
}

void X11Surface::drawLine(float x1, float y1, float x2, float y2) {
  wholeAgain();
  x11::drawLine(image_, x1, y1, x2, y2, pen_, platform::kPenWidth);
  changed(false);
}

void X11Surface::savePicture(const std::string& path) {
  wholeAgain();
  saveBmpFile(image_, path);
  // What the window cannot show is given back: the picture is whole in its file, and is
  // read back from there should it be drawn on again before the next load.
  const int width = std::min(image_.width, kShownWidth), height = std::min(image_.height, kShownHeight);
  if (width == image_.width && height == image_.height) return;
  Image shown = Image::unset(width, height);
  copyPixels(image_, 0, 0, width, height, shown, 0, 0);
  image_ = std::move(shown);
  savedAs_ = path;
  changed(true);
}

void X11Surface::wholeAgain() {
  if (savedAs_.empty()) return;
  Image whole;
  if (const Result read = loadBmpFile(savedAs_, whole); !read) {
    throw platform::ProgramError("Cannot read back the picture saved as " + savedAs_ + ": " + read.error());
  }
  // The file must still be the picture that was saved: its shown part is the one kept.
  const Image& file = whole;
  const Image& kept = image_;
  bool same = file.width >= kept.width && file.height >= kept.height;
  for (int y = 0; same && y < kept.height; ++y) {
    for (int x = 0; same && x < kept.width; ++x) same = file.at(x, y) == kept.at(x, y);
  }
  if (!same) throw platform::ProgramError("Cannot read back the picture saved as " + savedAs_ + ": it has changed since");
  image_ = std::move(whole);
  savedAs_.clear();
  changed(true);
}

void X11Surface::changed(bool resized) {
  if (onChange) onChange(resized);
}

}  // namespace x11
