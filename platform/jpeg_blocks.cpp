#include "platform/jpeg_blocks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace platform {
namespace {

constexpr int kBlock = 8;  // a block's side, in pixels

unsigned byteAt(std::string_view d, std::size_t i) { return static_cast<unsigned char>(d[i]); }
unsigned wordAt(std::string_view d, std::size_t i) { return byteAt(d, i) << 8 | byteAt(d, i + 1); }

struct Frame {
  int width = 0, height = 0;
  std::size_t sizeAt = 0;  // where the frame header holds the height, then the width
  std::size_t scanAt = 0;  // the first byte of the coded blocks
};

// The frame and the scan of a picture whose blocks can be decoded apart, else nothing.
std::optional<Frame> readHeaders(std::string_view d) {
  if (d.size() < 4 || byteAt(d, 0) != 0xFF || byteAt(d, 1) != 0xD8) return std::nullopt;
  Frame f;
  bool framed = false;
  unsigned restartInterval = 0;
  unsigned components = 0;
  for (std::size_t at = 2;;) {
    if (at + 4 > d.size() || byteAt(d, at) != 0xFF) return std::nullopt;
    const unsigned marker = byteAt(d, at + 1);
    if (marker == 0xFF) {  // a fill byte before the marker
      ++at;
      continue;
    }
    // Markers without a length (a restart, another start or an end of image) have no
    // place among the headers.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) return std::nullopt;
    const std::size_t length = wordAt(d, at + 2);
    if (length < 2 || at + 2 + length > d.size()) return std::nullopt;
    const std::size_t body = at + 4;
    if (marker == 0xC0 || marker == 0xC1) {  // baseline or extended sequential, Huffman-coded
      if (framed || length < 8 || byteAt(d, body) != 8) return std::nullopt;
      f.height = static_cast<int>(wordAt(d, body + 1));
      f.width = static_cast<int>(wordAt(d, body + 3));
      components = byteAt(d, body + 5);
      if (f.width == 0 || f.height == 0 || components == 0 || length != 8 + 3 * components) {
        return std::nullopt;
      }
      // Subsampled colour is smoothed across the blocks' edges when it is decoded; a
      // lone grey component has blocks of its own whatever its factors say.
      for (unsigned c = 0; components > 1 && c < components; ++c) {
        if (byteAt(d, body + 6 + 3 * c + 1) != 0x11) return std::nullopt;
      }
      f.sizeAt = body + 1;
      framed = true;
    } else if (marker >= 0xC2 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      return std::nullopt;  // progressive, lossless or arithmetic-coded
    } else if (marker == 0xDD) {
      if (length != 4) return std::nullopt;
      restartInterval = wordAt(d, body);
    } else if (marker == 0xDA) {
      if (!framed || restartInterval != 1 || byteAt(d, body) != components) return std::nullopt;
      f.scanAt = at + 2 + length;
      return f;
    }
    at += 2 + length;
  }
}

using Interval = std::pair<std::size_t, std::size_t>;  // the coded bytes of one block

// The coded bytes of each of the scan's `count` blocks, which restart markers part; false
// when the scan does not hold exactly that many.
bool findBlocks(std::string_view d, std::size_t at, std::size_t count, std::vector<Interval>& blocks) {
  blocks.reserve(count);
  std::size_t start = at;
  for (;;) {
    const void* hit = std::memchr(d.data() + at, 0xFF, d.size() - at);
    if (hit == nullptr) return false;  // no end to the scan
    at = static_cast<std::size_t>(static_cast<const char*>(hit) - d.data());
    std::size_t next = at + 1;
    while (next < d.size() && byteAt(d, next) == 0xFF) ++next;  // fill bytes
    if (next >= d.size()) return false;
    const unsigned marker = byteAt(d, next);
    if (marker == 0x00) {  // a coded 0xFF byte
      at = next + 1;
      continue;
    }
    if (blocks.size() == count) return false;
    blocks.emplace_back(start, at);
    if (marker < 0xD0 || marker > 0xD7) return blocks.size() == count;  // the scan's end
    start = at = next + 1;
  }
}

}  // namespace

std::optional<JpegBlockCut> cutJpegBlocks(std::string_view jpeg, std::span<const PictureCopy> copies) {
  const std::optional<Frame> frame = readHeaders(jpeg);
  if (!frame) return std::nullopt;
  const int across = (frame->width + kBlock - 1) / kBlock;
  const int down = (frame->height + kBlock - 1) / kBlock;
  std::vector<Interval> blocks;
  if (!findBlocks(jpeg, frame->scanAt, static_cast<std::size_t>(across) * down, blocks)) return std::nullopt;

  // Each copy, clipped to the picture, and the rectangle of blocks it reads.
  struct Piece {
    PictureCopy copy;
    int column, row, columns, rows;
  };
  std::vector<Piece> pieces;
  int span = 0;
  for (PictureCopy c : copies) {
    const auto clip = [](int& s, int& d, int& n, int size) {
      if (s < 0) n += s, d -= s, s = 0;
      n = std::min(n, size - s);
    };
    clip(c.sourceX, c.destX, c.width, frame->width);
    clip(c.sourceY, c.destY, c.height, frame->height);
    if (c.width <= 0 || c.height <= 0) continue;
    const int column = c.sourceX / kBlock, row = c.sourceY / kBlock;
    const int columns = (c.sourceX + c.width - 1) / kBlock - column + 1;
    span = std::max(span, columns);
    pieces.push_back({c, column, row, columns, (c.sourceY + c.height - 1) / kBlock - row + 1});
  }

  // The cut is as wide as the widest piece; the pieces lie in bands down it, a piece beside
  // the one before it when both are as high and it fits, else in a band of its own below.
  // A piece that reads the same blocks as one before it shares them.
  JpegBlockCut cut;
  std::vector<std::size_t> grid;  // the picture's block for each of the cut's, row by row
  struct Place {
    int column, row, columns, rows, x, y;
  };
  std::vector<Place> placed;
  int rows = 0, bandX = span, bandRows = 0;
  for (Piece& p : pieces) {
    const auto same = std::find_if(placed.begin(), placed.end(), [&](const Place& q) {
      return q.column == p.column && q.row == p.row && q.columns == p.columns && q.rows == p.rows;
    });
    int x = 0, y = 0;
    if (same != placed.end()) {
      x = same->x;
      y = same->y;
    } else {
      if (bandX + p.columns > span || p.rows != bandRows) {
        bandX = 0;
        bandRows = p.rows;
        rows += p.rows;
        if (rows * kBlock > 0xFFFF) return std::nullopt;  // more than a JPEG can be high
        // Blocks that no piece reads hold any block's data: one of this piece's.
        grid.resize(static_cast<std::size_t>(rows) * span, static_cast<std::size_t>(p.row) * across + p.column);
      }
      x = bandX;
      y = rows - bandRows;
      bandX += p.columns;
      for (int r = 0; r < p.rows; ++r) {
        for (int c = 0; c < p.columns; ++c) {
          grid[static_cast<std::size_t>(y + r) * span + x + c] = static_cast<std::size_t>(p.row + r) * across + p.column + c;
        }
      }
      placed.push_back({p.column, p.row, p.columns, p.rows, x, y});
    }
    p.copy.sourceX += (x - p.column) * kBlock;
    p.copy.sourceY += (y - p.row) * kBlock;
    cut.copies.push_back(p.copy);
  }
  if (pieces.empty()) return cut;

  // The headers as they are but for the frame's size, then the blocks row by row, with
  // restart markers numbered anew between them.
  cut.jpeg.reserve(frame->scanAt + 2);
  cut.jpeg.assign(jpeg.substr(0, frame->scanAt));
  const auto put16 = [&](std::size_t at, int v) {
    cut.jpeg[at] = static_cast<char>(v >> 8);
    cut.jpeg[at + 1] = static_cast<char>(v & 0xFF);
  };
  put16(frame->sizeAt, rows * kBlock);
  put16(frame->sizeAt + 2, span * kBlock);
  for (std::size_t i = 0; i < grid.size(); ++i) {
    if (i != 0) {
      cut.jpeg += '\xFF';
      cut.jpeg += static_cast<char>(0xD0 + (i - 1) % 8);
    }
    const Interval& b = blocks[grid[i]];
    cut.jpeg.append(jpeg.substr(b.first, b.second - b.first));
  }
  cut.jpeg += "\xFF\xD9";
  return cut;
}

}  // namespace platform
