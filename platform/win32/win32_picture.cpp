// pic01 on Windows: WIC decodes the JPEG into a 32-bit DIB section, GDI paints on it through
// a memory DC, and the image is written out as a 24-bit bitmap file, replaced whole.
#include "platform/win32/win32_picture.h"

#include "platform/win32/win32_files.h"
#include "platform/jpeg_blocks.h"

#include <wincodec.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace win32 {
namespace {

// A top-down 32-bit DIB section into `bitmap`, its pixels at `bits`.
Result makeDib(int width, int height, OwnedGdi<HBITMAP>& bitmap, void*& bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* made = nullptr;
  OwnedGdi<HBITMAP> dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &made, nullptr, 0));
  if (!dib) return Result::failed("CreateDIBSection failed: " + errorText(GetLastError()));
  bitmap = std::move(dib);
  bits = made;
  return {};
}

// A JPEG starts with its SOI marker and ends with its EOI marker. libjpeg-based decoders
// take a premature end of the data as a mere warning and fill the rest with grey, so a
// cut-off picture is caught here instead. Zero bytes after EOI are padding some writers add.
bool looksComplete(const std::vector<std::uint8_t>& data) {
  std::size_t end = data.size();
  while (end > 0 && data[end - 1] == 0) --end;
  return end >= 4 && data[0] == 0xFF && data[1] == 0xD8 && data[end - 2] == 0xFF &&
         data[end - 1] == 0xD9;
}

// The picture size that the JPEG's frame header claims, read without decoding anything:
// WIC may decode the whole frame at that size as soon as the frame is asked for, painting
// grey what the file lacks. False when no frame header comes before the image data;
// `huffman` tells whether the frame's data is Huffman-coded.
bool claimedSize(const std::vector<std::uint8_t>& d, UINT& width, UINT& height, bool& huffman) {
  std::size_t i = 2;  // after SOI
  while (i + 4 <= d.size()) {
    if (d[i] != 0xFF) return false;
    const std::uint8_t marker = d[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
      i += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return false;  // image data, or its end
    const std::size_t length = static_cast<std::size_t>(d[i + 2]) << 8 | d[i + 3];
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || i + 9 > d.size()) return false;
      height = static_cast<UINT>(d[i + 5]) << 8 | d[i + 6];
      width = static_cast<UINT>(d[i + 7]) << 8 | d[i + 8];
      huffman = marker < 0xC8;
      return true;
    }
    if (length < 2) return false;
    i += 2 + length;
  }
  return false;
}

// The picture size's refusal, the same as the X11 layer's. A picture within the limit
// takes at most 1 GiB in 32-bit pixels and its bitmap file less than 4 GiB, so no size
// computed here can overflow.
Result checkSize(UINT width, UINT height) {
  if (std::string problem = platform::pictureSizeProblem(width, height); !problem.empty()) {
    return Result::failed(problem);
  }
  return {};
}

// A COM call's outcome, naming the call when it failed.
Result check(HRESULT hr, const char* call) {
  if (FAILED(hr)) return callFailed(call, hr);
  return {};
}

// What the seam's picture calls throw: the failure, with the file that could not be loaded.
[[noreturn]] void cannotLoad(const std::string& path, const Result& failure) {
  throw platform::ProgramError(userMessage("The picture " + path, Doing::Opening, failure));
}

}  // namespace

Win32Surface::Win32Surface() : dc_(CreateCompatibleDC(nullptr)) {
  void* bits = nullptr;
  // Before any picture is loaded, pic01 has its size from the form and the window's colour.
  const int width = kMainForm.pic01.width, height = kMainForm.pic01.height;
  OwnedGdi<HBITMAP> blank;
  // Without memory for even the blank image, pic01 starts empty (0 x 0), which every call
  // handles; the first picture's load then tells what fails.
  if (!makeDib(width, height, blank, bits)) return;
  replaceImage(std::move(blank), bits, width, height);
  RECT all{0, 0, width, height};
  FillRect(dc_.get(), &all, GetSysColorBrush(systemColorIndex(kMainForm.backColor)));
}

Win32Surface::~Win32Surface() {
  // A bitmap cannot be deleted while it is selected: the DC gets its own back first.
  if (dc_ && originalBitmap_) SelectObject(dc_.get(), originalBitmap_);
}

void Win32Surface::replaceImage(OwnedGdi<HBITMAP> bitmap, void* bits, int width, int height) {
  const HGDIOBJ previous = SelectObject(dc_.get(), bitmap.get());
  if (!originalBitmap_) originalBitmap_ = previous;
  bitmap_ = std::move(bitmap);  // the image before is deleted, now that it is not selected
  bits_ = bits;
  width_ = width;
  height_ = height;
}

void Win32Surface::paint(HDC target) const {
  BitBlt(target, 0, 0, width_, height_, dc_.get(), 0, 0, SRCCOPY);
}

void Win32Surface::changed(bool resized) {
  if (!window_) return;
  if (resized) {
    SetWindowPos(window_, nullptr, 0, 0, width_, height_,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(window_, nullptr, FALSE);
}

void Win32Surface::setPenColor(platform::Color color) { pen_ = color; }

// The picture's pixels in 32-bit BGR, ready to be copied out of `converter`; its size in
// width, height. WIC decodes from `data` as the pixels are copied, so the caller keeps it
// until then. A failure says why, without the file's name.
Result Win32Surface::openPicture(const std::string& path, std::vector<std::uint8_t>& data,
                                 ComPtr<IWICFormatConverter>& converter, UINT& width,
                                 UINT& height) {
  if (const Result read = readWholeFile(path, kPictureFileLimit, data); !read) return read;
  return decodePicture(data, converter, width, height);
}

Result Win32Surface::decodePicture(const std::vector<std::uint8_t>& data,
                                   ComPtr<IWICFormatConverter>& converter, UINT& width,
                                   UINT& height) {
  if (!looksComplete(data)) return Result::failed("the file is not a complete JPEG picture");

  UINT claimedWidth = 0;
  UINT claimedHeight = 0;
  bool huffman = false;
  if (claimedSize(data, claimedWidth, claimedHeight, huffman)) {
    if (const Result size = checkSize(claimedWidth, claimedHeight); !size) return size;
    // Huffman-coded data takes at least one bit for each 8 x 8 block of the picture: a file
    // smaller than that lacks most of its picture, however its end looks.
    const std::uint64_t blocks = (claimedWidth + 7ull) / 8 * ((claimedHeight + 7ull) / 8);
    if (huffman && data.size() < blocks / 8) {
      return Result::failed("the file is too small for a picture of " +
                            std::to_string(claimedWidth) + " x " + std::to_string(claimedHeight) +
                            "; its data is cut off");
    }
  }

  if (!factory_.get()) {
    const HRESULT made = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_PPV_ARGS(factory_.put()));
    if (const Result r = check(made, "CoCreateInstance(WICImagingFactory)"); !r) return r;
  }
  IWICImagingFactory* factory = factory_.get();
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  if (Result r = check(factory->CreateStream(stream.put()), "IWICImagingFactory::CreateStream"); !r) {
    return r;
  }
  if (Result r = check(stream->InitializeFromMemory(const_cast<BYTE*>(data.data()),
                                                    static_cast<DWORD>(data.size())),
                       "IWICStream::InitializeFromMemory");
      !r) {
    return r;
  }
  if (Result r = check(factory->CreateDecoderFromStream(stream.get(), &GUID_ContainerFormatJpeg,
                                                        WICDecodeMetadataCacheOnDemand, decoder.put()),
                       "IWICImagingFactory::CreateDecoderFromStream");
      !r) {
    return r;
  }
  if (Result r = check(decoder->GetFrame(0, frame.put()), "IWICBitmapDecoder::GetFrame"); !r) return r;
  if (Result r = check(frame->GetSize(&width, &height), "IWICBitmapSource::GetSize"); !r) return r;
  if (Result r = checkSize(width, height); !r) return r;
  if (Result r = check(factory->CreateFormatConverter(converter.put()),
                       "IWICImagingFactory::CreateFormatConverter");
      !r) {
    return r;
  }
  return check(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                     nullptr, 0.0, WICBitmapPaletteTypeCustom),
               "IWICFormatConverter::Initialize");
}

void Win32Surface::loadPicture(const std::string& path) {
  UINT width = 0;
  UINT height = 0;
  std::vector<std::uint8_t> data;
  ComPtr<IWICFormatConverter> converter;
  if (const Result opened = openPicture(path, data, converter, width, height); !opened) {
    cannotLoad(path, opened);
  }
  void* bits = nullptr;
  OwnedGdi<HBITMAP> bitmap;
  if (const Result made = makeDib(static_cast<int>(width), static_cast<int>(height), bitmap, bits);
      !made) {
    cannotLoad(path, made);
  }
  const UINT stride = width * 4;
  // On failure the new bitmap goes and the surface keeps its previous content.
  if (const Result copied =
          check(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)),
                "IWICBitmapSource::CopyPixels");
      !copied) {
    cannotLoad(path, copied);
  }
  replaceImage(std::move(bitmap), bits, static_cast<int>(width), static_cast<int>(height));
  changed(true);
}

void Win32Surface::paintPicture(const std::string& path,
                                std::span<const platform::PictureCopy> copies) {
  UINT width = 0;
  UINT height = 0;
  std::vector<std::uint8_t> data;
  if (const Result read = readWholeFile(path, kPictureFileLimit, data); !read) cannotLoad(path, read);
  // A picture made for it is cut to the blocks that the copies read, and only they are
  // decoded; any other is decoded whole.
  std::optional<platform::JpegBlockCut> cut = platform::cutJpegBlocks(
      std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), copies);
  if (cut && !cut->copies.empty()) {
    data.assign(cut->jpeg.begin(), cut->jpeg.end());
    copies = cut->copies;
  }
  ComPtr<IWICFormatConverter> converter;
  if (const Result opened = decodePicture(data, converter, width, height); !opened) {
    cannotLoad(path, opened);
  }
  std::vector<std::uint32_t> source(static_cast<std::size_t>(width) * height);
  const UINT stride = width * 4;
  if (const Result copied = check(converter->CopyPixels(nullptr, stride, stride * height,
                                                        reinterpret_cast<BYTE*>(source.data())),
                                  "IWICBitmapSource::CopyPixels");
      !copied) {
    cannotLoad(path, copied);
  }
  GdiFlush();  // GDI's drawing reaches the DIB's pixels before they are written here
  auto* target = static_cast<std::uint32_t*>(bits_);
  for (const platform::PictureCopy& c : copies) {
    // Clip the source to the picture and the destination to the image, moving the other
    // end alike.
    int sx = c.sourceX, sy = c.sourceY, dx = c.destX, dy = c.destY, w = c.width, h = c.height;
    const auto clip = [](int& s, int& d, int& n, int sourceSize, int destSize) {
      if (s < 0) n += s, d -= s, s = 0;
      if (d < 0) n += d, s -= d, d = 0;
      n = std::min({n, sourceSize - s, destSize - d});
    };
    clip(sx, dx, w, static_cast<int>(width), width_);
    clip(sy, dy, h, static_cast<int>(height), height_);
    for (int row = 0; w > 0 && row < h; ++row) {
      std::memcpy(target + static_cast<std::size_t>(dy + row) * width_ + dx,
                  source.data() + static_cast<std::size_t>(sy + row) * width + sx,
                  static_cast<std::size_t>(w) * 4);
    }
  }
  changed(false);
}

namespace {

// A pen coordinate as a pixel. Far-off coordinates are held within a range that no
// picture reaches and that GDI's rectangles still hold, so they clip as any other.
int toPixel(float v) {
  if (!std::isfinite(v)) return v > 0 ? 1000000 : -1000000;
  return static_cast<int>(std::lround(std::clamp(static_cast<double>(v), -1e6, 1e6)));
}

}  // namespace

void Win32Surface::fill(int left, int top, int right, int bottom) {
  // GDI clips the rectangle to the bitmap.
  RECT span{left, top, right + 1, bottom + 1};
  const OwnedGdi<HBRUSH> brush(CreateSolidBrush(pen_));
  FillRect(dc_.get(), &span, brush.get());
}

void Win32Surface::drawBox(float x1, float y1, float x2, float y2) {
  // GDI's own wide pens straddle the rectangle's edge; painting the spans keeps the frame's
  // outer edge on the rectangle, growing inward, so a box never touches its neighbours.
  const int left = toPixel(std::min(x1, x2));
  const int right = toPixel(std::max(x1, x2));
  const int top = toPixel(std::min(y1, y2));
  const int bottom = toPixel(std::max(y1, y2));
  constexpr int w = platform::kPenWidth;
  fill(left, top, right, top + w - 1);
  fill(left, bottom - w + 1, right, bottom);
  fill(left, top, left + w - 1, bottom);
  fill(right - w + 1, top, right, bottom);
  changed(false);
}

void Win32Surface::drawLine(float x1, float y1, float x2, float y2) {
  const int ax = toPixel(x1);
  const int ay = toPixel(y1);
  const int bx = toPixel(x2);
  const int by = toPixel(y2);
  constexpr int w = platform::kPenWidth;
  if (ay == by) {
    fill(std::min(ax, bx), ay, std::max(ax, bx), ay + w - 1);
  } else if (ax == bx) {
    fill(ax, std::min(ay, by), ax + w - 1, std::max(ay, by));
  } else {
    // The program draws only horizontal and vertical lines; a slanted one gets GDI's pen.
    const OwnedGdi<HPEN> pen(CreatePen(PS_SOLID, w, pen_));
    const Selection selected(dc_.get(), pen.get());
    MoveToEx(dc_.get(), ax, ay, nullptr);
    LineTo(dc_.get(), bx, by);
  }
  changed(false);
}

void Win32Surface::savePicture(const std::string& path) {
  GdiFlush();  // GDI may still hold drawing meant for the DIB's pixels

  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width_) * 3 + 3) & ~3u;
  const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(height_);
  BITMAPFILEHEADER fileHeader{};
  BITMAPINFOHEADER infoHeader{};
  const std::uint32_t offset = sizeof fileHeader + sizeof infoHeader;
  fileHeader.bfType = 0x4D42;  // "BM"
  fileHeader.bfSize = offset + pixelBytes;
  fileHeader.bfOffBits = offset;
  infoHeader.biSize = sizeof infoHeader;
  infoHeader.biWidth = width_;
  infoHeader.biHeight = height_;  // bottom-up rows, as bitmap files usually are
  infoHeader.biPlanes = 1;
  infoHeader.biBitCount = 24;
  infoHeader.biCompression = BI_RGB;
  infoHeader.biSizeImage = pixelBytes;
  infoHeader.biXPelsPerMeter = 3780;  // 96 dpi
  infoHeader.biYPelsPerMeter = 3780;

  std::vector<std::uint8_t> file(offset + pixelBytes, 0);
  std::memcpy(file.data(), &fileHeader, sizeof fileHeader);
  std::memcpy(file.data() + sizeof fileHeader, &infoHeader, sizeof infoHeader);
  const auto* pixels = static_cast<const std::uint8_t*>(bits_);
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* source = pixels + static_cast<std::size_t>(y) * width_ * 4;
    std::uint8_t* target = file.data() + offset + static_cast<std::size_t>(height_ - 1 - y) * rowBytes;
    for (int x = 0; x < width_; ++x) {
      target[3 * x + 0] = source[4 * x + 0];
      target[3 * x + 1] = source[4 * x + 1];
      target[3 * x + 2] = source[4 * x + 2];
    }
  }

  // Written to a temporary file in the same folder and moved over the old file, so that
  // the wallpaper file is always either the old picture or the new one.
  if (const Result written = replaceFileWhole(path, file); !written) {
    throw platform::ProgramError(userMessage("The picture " + path, Doing::Saving, written));
  }
}

}  // namespace win32
