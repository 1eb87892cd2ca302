// Windows bitmap files: the uncompressed 24-bit file that pic01 saves, and the reading
// back of such files when one is installed as the wallpaper.
#include "platform/x11/picture/x11_bmp.h"

#include <fcntl.h>
#include <immintrin.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/files/x11_files.h"

namespace x11 {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr std::uint32_t kPixelsPerMetre = 3780;  // 96 dots per inch

void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
std::uint32_t get32(const std::string& in, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + i]);
  return v;
}
std::uint16_t get16(const std::string& in, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(in[at]) |
                                    (static_cast<unsigned char>(in[at + 1]) << 8));
}

// Bytes of one stored row of `width` pixels at `bits` per pixel, padded to 4 bytes.
std::uint64_t rowBytes(std::uint64_t width, unsigned bits) { return (width * bits + 31) / 32 * 4; }

}  // namespace

namespace {

// The file's headers for an image; throws ProgramError when the image cannot be a bitmap.
std::string bmpHeaders(const Image& image, std::uint64_t& stride) {
  stride = rowBytes(static_cast<std::uint64_t>(image.width), 24);
  const std::uint64_t imageSize = stride * static_cast<std::uint64_t>(image.height);
  const std::uint64_t fileSize = kFileHeaderSize + kInfoHeaderSize + imageSize;
  if (image.width <= 0 || image.height <= 0 || fileSize > 0xFFFFFFFFu) {
    throw platform::ProgramError("Picture of " + std::to_string(image.width) + " x " +
                                 std::to_string(image.height) + " cannot be saved as a bitmap");
  }
  std::string out;
  out.reserve(kFileHeaderSize + kInfoHeaderSize);
  out += "BM";
  put32(out, static_cast<std::uint32_t>(fileSize));
  put32(out, 0);
  put32(out, kFileHeaderSize + kInfoHeaderSize);
  put32(out, kInfoHeaderSize);
  put32(out, static_cast<std::uint32_t>(image.width));
  put32(out, static_cast<std::uint32_t>(image.height));  // positive: rows stored bottom-up
  put16(out, 1);                                          // planes
  put16(out, 24);                                         // bits per pixel
  put32(out, 0);                                          // BI_RGB, uncompressed
  put32(out, static_cast<std::uint32_t>(imageSize));
  put32(out, kPixelsPerMetre);
  put32(out, kPixelsPerMetre);
  put32(out, 0);  // colours used
  put32(out, 0);  // important colours
  return out;
}

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

std::uint32_t load32(const unsigned char* at) {
  std::uint32_t v;
  std::memcpy(&v, at, 4);
  return v;
}
void store32(unsigned char* at, std::uint32_t v) { std::memcpy(at, &v, 4); }
void store64(unsigned char* at, std::uint64_t v) { std::memcpy(at, &v, 8); }

// The pixels of a row as blue, green and red bytes, sixteen at a time with SSSE3's byte
// shuffle: each pixel's three low bytes, in memory order, are the three the file stores.
// Each 16-byte store writes four bytes beyond its twelve, which the next one overwrites,
// so the loop stops while six pixels are left at least; returns the pixels packed.
__attribute__((target("ssse3"))) int packPixelsSsse3(const std::uint32_t* src, int width, unsigned char* dst) {
  const __m128i order = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  int x = 0;
  for (; x + 22 <= width; x += 16, dst += 48) {
    const __m128i* in = reinterpret_cast<const __m128i*>(src + x);
    const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(in), order);
    const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(in + 1), order);
    const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(in + 2), order);
    const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(in + 3), order);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 12), b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 24), c);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 36), d);
  }
  return x;
}

const bool kHaveSsse3 = __builtin_cpu_supports("ssse3");

// One stored row: the pixels' blue, green and red bytes, then zeros up to `stride`.
void packRow(const std::uint32_t* src, int width, unsigned char* dst, std::size_t stride) {
  unsigned char* const end = dst + stride;
  int x = 0;
  if constexpr (kLittleEndian) {
    if (kHaveSsse3) {
      x = packPixelsSsse3(src, width, dst);
      dst += 3 * static_cast<std::size_t>(x);
    }
    // Eight pixels make three whole 64-bit words: each pair of pixels gives six bytes.
    for (; x + 8 <= width; x += 8, dst += 24) {
      std::uint64_t c[4];
      for (int i = 0; i < 4; ++i) {
        std::uint64_t pair;
        std::memcpy(&pair, src + x + 2 * i, 8);
        c[i] = (pair & 0xFFFFFFu) | (pair >> 8 & 0xFFFFFF000000u);
      }
      store64(dst, c[0] | c[1] << 48);
      store64(dst + 8, c[1] >> 16 | c[2] << 32);
      store64(dst + 16, c[2] >> 32 | c[3] << 16);
    }
    for (; x + 4 <= width; x += 4, dst += 12) {
      const std::uint32_t p0 = src[x], p1 = src[x + 1], p2 = src[x + 2], p3 = src[x + 3];
      store32(dst, (p0 & 0xFFFFFF) | p1 << 24);
      store32(dst + 4, (p1 >> 8 & 0xFFFF) | p2 << 16);
      store32(dst + 8, (p2 >> 16 & 0xFF) | p3 << 8);
    }
  }
  for (; x < width; ++x, dst += 3) {
    const std::uint32_t p = src[x];
    dst[0] = static_cast<unsigned char>(p);        // blue
    dst[1] = static_cast<unsigned char>(p >> 8);   // green
    dst[2] = static_cast<unsigned char>(p >> 16);  // red
  }
  std::memset(dst, 0, static_cast<std::size_t>(end - dst));
}

// One stored row of 24 or 32 bits per pixel back into 0x00RRGGBB pixels.
void unpackRow(const unsigned char* src, unsigned bits, int width, std::uint32_t* dst) {
  int x = 0;
  if (bits == 32) {
    if constexpr (kLittleEndian) {
      for (; x < width; ++x) dst[x] = load32(src + 4 * static_cast<std::size_t>(x)) & 0xFFFFFF;
    }
  } else if constexpr (kLittleEndian) {
    for (; x + 4 <= width; x += 4, src += 12) {
      const std::uint32_t w0 = load32(src), w1 = load32(src + 4), w2 = load32(src + 8);
      dst[x] = w0 & 0xFFFFFF;
      dst[x + 1] = (w0 >> 24 | w1 << 8) & 0xFFFFFF;
      dst[x + 2] = (w1 >> 16 | w2 << 16) & 0xFFFFFF;
      dst[x + 3] = w2 >> 8;
    }
  }
  const unsigned step = bits / 8;
  for (; x < width; ++x, src += step) {
    dst[x] = static_cast<std::uint32_t>(src[0]) | static_cast<std::uint32_t>(src[1]) << 8 |
             static_cast<std::uint32_t>(src[2]) << 16;
  }
}

// Rows are written and read in pieces of about this many bytes.
constexpr std::size_t kPieceBytes = 256 * 1024;

bool readAt(int fd, unsigned char* to, std::size_t size, std::uint64_t at) {
  while (size > 0) {
    const ssize_t n = ::pread(fd, to, size, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    to += n;
    size -= static_cast<std::size_t>(n);
    at += static_cast<std::uint64_t>(n);
  }
  return true;
}

}  // namespace

std::string encodeBmp(const Image& image) {
  std::uint64_t stride = 0;
  std::string out = bmpHeaders(image, stride);
  const std::size_t headers = out.size();
  out.resize(headers + static_cast<std::size_t>(stride) * static_cast<std::size_t>(image.height));
  auto* dst = reinterpret_cast<unsigned char*>(out.data()) + headers;
  for (int y = image.height - 1; y >= 0; --y, dst += stride) {
    packRow(&image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)],
            image.width, dst, static_cast<std::size_t>(stride));
  }
  return out;
}

void saveBmpFile(const Image& image, const std::string& path) {
  std::uint64_t stride64 = 0;
  const std::string headers = bmpHeaders(image, stride64);
  const auto stride = static_cast<std::size_t>(stride64);
  // The rows go out bottom-up, a piece of whole rows at a time, from one buffer.
  const std::size_t rowsPerPiece = std::max<std::size_t>(1, kPieceBytes / stride);
  std::vector<unsigned char> piece(rowsPerPiece * stride);
  bool headersGiven = false;
  int nextRow = image.height - 1;
  const Result written = replaceFileWhole(path, [&]() -> std::string_view {
    if (!headersGiven) {
      headersGiven = true;
      return headers;
    }
    std::size_t filled = 0;
    for (; nextRow >= 0 && filled + stride <= piece.size(); --nextRow, filled += stride) {
      packRow(&image.pixels[static_cast<std::size_t>(nextRow) * static_cast<std::size_t>(image.width)],
              image.width, piece.data() + filled, stride);
    }
    return {reinterpret_cast<const char*>(piece.data()), filled};
  });
  if (!written) throw platform::ProgramError(written.error());
}

namespace {

// Reads `size` bytes at offset `at` of the bitmap's bytes; false when they are not there.
using ReadAt = std::function<bool(unsigned char* to, std::size_t size, std::uint64_t at)>;

// Where and how a bitmap's rows are stored.
struct BmpLayout {
  std::int32_t width = 0, height = 0;
  unsigned bits = 0;
  bool topDown = false;
  std::uint64_t offset = 0;  // of the first stored row
  std::uint64_t stride = 0;  // bytes of one stored row
};

constexpr const char* kNotWhole = "shorter than its headers say";

// The layout of a bitmap of `fileSize` bytes from its headers: done when it is an
// uncompressed 24- or 32-bit bitmap of a size that may be held, with all its rows there;
// else the failure says what it is instead.
Result readLayout(const ReadAt& readAt, std::uint64_t fileSize, BmpLayout& layout) {
  const std::string notBitmap = "not a Windows bitmap file";
  if (fileSize < kFileHeaderSize + kInfoHeaderSize) return Result::failed(notBitmap);
  std::string in(kFileHeaderSize + kInfoHeaderSize, '\0');
  if (!readAt(reinterpret_cast<unsigned char*>(in.data()), in.size(), 0)) return Result::failed(kNotWhole);
  if (in[0] != 'B' || in[1] != 'M') return Result::failed(notBitmap);
  const std::uint32_t offset = get32(in, 10);
  const std::uint32_t headerSize = get32(in, 14);
  if (headerSize < kInfoHeaderSize) return Result::failed(notBitmap);
  const auto width = static_cast<std::int32_t>(get32(in, 18));
  const auto rawHeight = static_cast<std::int32_t>(get32(in, 22));
  const std::uint16_t planes = get16(in, 26);
  const std::uint16_t bits = get16(in, 28);
  const std::uint32_t compression = get32(in, 30);
  if (planes != 1 || (bits != 24 && bits != 32) || compression != 0) {
    return Result::failed("not an uncompressed 24- or 32-bit bitmap");
  }
  if (rawHeight == INT32_MIN) return Result::failed(platform::pictureSizeProblem(width, rawHeight));
  const bool topDown = rawHeight < 0;
  const std::int32_t height = topDown ? -rawHeight : rawHeight;
  if (std::string problem = platform::pictureSizeProblem(width, height); !problem.empty()) return Result::failed(problem);
  const std::uint64_t stride = rowBytes(static_cast<std::uint64_t>(width), bits);
  if (offset > fileSize || stride * static_cast<std::uint64_t>(height) > fileSize - offset) {
    return Result::failed(kNotWhole);
  }
  layout = {width, height, bits, topDown, offset, stride};
  return {};
}

// Decodes a bitmap of `fileSize` bytes, reading its rows a piece at a time straight into
// the picture.
Result decodeBmpFrom(const ReadAt& readAt, std::uint64_t fileSize, Image& out) {
  BmpLayout layout;
  if (Result read = readLayout(readAt, fileSize, layout); !read) return read;
  const auto [width, height, bits, topDown, offset, stride] = layout;
  const std::size_t rowsPerPiece =
      std::max<std::size_t>(1, kPieceBytes / static_cast<std::size_t>(stride));
  Image image;
  std::vector<unsigned char> piece;
  try {
    image = Image::unset(width, height);  // every row is read into it below
    piece.resize(rowsPerPiece * static_cast<std::size_t>(stride));
  } catch (const std::bad_alloc&) {
    return Result::failed("out of memory for a picture of " + std::to_string(width) + " x " +
                          std::to_string(height));
  }
  for (std::int32_t row = 0; row < height;) {
    const auto rows = static_cast<std::int32_t>(
        std::min<std::size_t>(rowsPerPiece, static_cast<std::size_t>(height - row)));
    if (!readAt(piece.data(), static_cast<std::size_t>(rows) * static_cast<std::size_t>(stride),
                offset + stride * static_cast<std::uint64_t>(row))) {
      return Result::failed("it changed while it was read");
    }
    for (std::int32_t i = 0; i < rows; ++i, ++row) {
      const int y = topDown ? row : height - 1 - row;
      unpackRow(piece.data() + static_cast<std::size_t>(stride) * static_cast<std::size_t>(i), bits, width,
                &image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)]);
    }
  }
  out = std::move(image);
  return {};
}

ReadAt fileReader(int fd) {
  return [fd](unsigned char* to, std::size_t size, std::uint64_t at) { return readAt(fd, to, size, at); };
}

std::string cannotRead(const std::string& path, const std::string& why) {
  return "cannot read the bitmap " + path + ": " + why;
}

}  // namespace

Result loadBmpFile(const std::string& path, Image& out) {
  FileDescriptor file;
  std::uint64_t size = 0;
  if (Result opened = openRegularFile(path, file, size); !opened) {
    return Result::failed(cannotRead(path, opened.error()));
  }
  if (Result decoded = decodeBmpFrom(fileReader(file.get()), size, out); !decoded) {
    return Result::failed(cannotRead(path, decoded.error()));
  }
  return {};
}

Result decodeBmp(std::string_view data, Image& out) {
  const ReadAt fromMemory = [data](unsigned char* to, std::size_t size, std::uint64_t at) {
    if (at > data.size() || size > data.size() - at) return false;
    std::memcpy(to, data.data() + at, size);
    return true;
  };
  return decodeBmpFrom(fromMemory, data.size(), out);
}

Result BmpFileRows::open(const std::string& path, std::unique_ptr<BmpFileRows>& rows, std::size_t pieceBytes) {
  FileDescriptor file;
  std::uint64_t size = 0;
  if (Result opened = openRegularFile(path, file, size); !opened) {
    return Result::failed(cannotRead(path, opened.error()));
  }
  BmpLayout layout;
  if (Result read = readLayout(fileReader(file.get()), size, layout); !read) {
    return Result::failed(cannotRead(path, read.error()));
  }
  std::unique_ptr<BmpFileRows> opened(new BmpFileRows);
  opened->path_ = path;
  opened->width_ = layout.width;
  opened->height_ = layout.height;
  opened->bits_ = layout.bits;
  opened->topDown_ = layout.topDown;
  opened->offset_ = layout.offset;
  opened->stride_ = static_cast<std::size_t>(layout.stride);
  opened->rowsPerPiece_ = static_cast<int>(
      std::clamp<std::size_t>(pieceBytes / opened->stride_, 1, static_cast<std::size_t>(layout.height)));
  opened->file_ = std::move(file);
  rows = std::move(opened);
  return {};
}

const std::uint32_t* BmpFileRows::row(int y) {
  if (y < first_ || y >= first_ + count_) {
    // The piece of rows from y down (or up to y, for a caller that has passed the rows
    // below it), stored one after the other in the file.
    const bool backwards = count_ > 0 && y < first_;
    first_ = backwards ? std::max(0, y - rowsPerPiece_ + 1) : y;
    count_ = std::min(rowsPerPiece_, height_ - first_);
    piece_.resize(static_cast<std::size_t>(rowsPerPiece_) * stride_);
    rows_.resize(static_cast<std::size_t>(rowsPerPiece_) * static_cast<std::size_t>(width_));
    const int firstStored = topDown_ ? first_ : height_ - first_ - count_;
    if (!readAt(file_.get(), piece_.data(), static_cast<std::size_t>(count_) * stride_,
                offset_ + stride_ * static_cast<std::uint64_t>(firstStored))) {
      // Black rows in their place, so that the caller's band is whole; it asks failure()
      // once it is done.
      if (failure_.ok()) failure_ = Result::failed(cannotRead(path_, "it changed while it was read"));
      std::fill(rows_.begin(), rows_.end(), 0x000000u);
      return rows_.data() + static_cast<std::size_t>(y - first_) * static_cast<std::size_t>(width_);
    }
    for (int i = 0; i < count_; ++i) {
      const int stored = topDown_ ? i : count_ - 1 - i;
      unpackRow(piece_.data() + static_cast<std::size_t>(stored) * stride_, bits_, width_,
                rows_.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(width_));
    }
  }
  return rows_.data() + static_cast<std::size_t>(y - first_) * static_cast<std::size_t>(width_);
}

}  // namespace x11
