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

constexpr unsigned kIndexMarker = 0xE9;  // APP9
constexpr std::string_view kIndexName{"TevorinBlockRows\0", 17};

struct Frame {
  int width = 0, height = 0;
  std::size_t sizeAt = 0;  // where the frame header holds the height, then the width
  std::size_t scanAt = 0;  // the first byte of the coded blocks
  // The index of the rows of blocks, when the file has one: where its segment lies, and
  // each row's first coded byte from the scan's first.
  std::size_t indexAt = 0, indexSize = 0;
  std::vector<std::size_t> rowOffsets;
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
    } else if (marker == kIndexMarker && length >= 2 + kIndexName.size() &&
               d.substr(body, kIndexName.size()) == kIndexName && (length - 2 - kIndexName.size()) % 4 == 0) {
      f.indexAt = at;
      f.indexSize = 2 + length;
      f.rowOffsets.clear();
      for (std::size_t i = body + kIndexName.size(); i < at + 2 + length; i += 4) {
        f.rowOffsets.push_back(static_cast<std::size_t>(wordAt(d, i)) << 16 | wordAt(d, i + 2));
      }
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

// The coded bytes of the `count` blocks from `at` onto `blocks`: each but the last is ended
// by a restart marker, the last by any marker. `next` is then where the block after them
// begins, behind its restart marker, or 0 when another marker (the scan's end) ended the
// last. False when the scan ends before them.
bool readBlocks(std::string_view d, std::size_t at, std::size_t count, std::vector<Interval>& blocks,
                std::size_t& next) {
  std::size_t start = at, found = 0;
  for (;;) {
    if (at >= d.size()) return false;
    const void* hit = std::memchr(d.data() + at, 0xFF, d.size() - at);
    if (hit == nullptr) return false;  // no end to the scan
    at = static_cast<std::size_t>(static_cast<const char*>(hit) - d.data());
    std::size_t marker = at + 1;
    while (marker < d.size() && byteAt(d, marker) == 0xFF) ++marker;  // fill bytes
    if (marker >= d.size()) return false;
    if (byteAt(d, marker) == 0x00) {  // a coded 0xFF byte
      at = marker + 1;
      continue;
    }
    blocks.emplace_back(start, at);
    const bool restart = byteAt(d, marker) >= 0xD0 && byteAt(d, marker) <= 0xD7;
    if (++found == count) {
      next = restart ? marker + 1 : 0;
      return true;
    }
    if (!restart) return false;  // the scan ended early
    start = at = marker + 1;
  }
}

// The coded bytes of the blocks of the rows that `wanted` marks, each block at its place
// in the picture's order (the others left empty): through the file's index of its rows
// when it has one that holds, else found from the scan's first block, which must hold
// exactly the picture's blocks.
bool findBlocks(std::string_view d, const Frame& f, int across, int down, const std::vector<bool>& wanted,
                std::vector<Interval>& blocks) {
  const auto perRow = static_cast<std::size_t>(across);
  const auto rows = static_cast<std::size_t>(down);
  if (f.rowOffsets.size() == rows) {
    blocks.assign(perRow * rows, {});
    std::vector<Interval> row;
    bool held = true;
    for (std::size_t r = 0; held && r < rows; ++r) {
      if (!wanted[r]) continue;
      row.clear();
      std::size_t next = 0;
      // A row begins at the scan's start or behind the restart marker that ends the block
      // before it, and ends where the index says the next begins; the last at the scan's end.
      const std::size_t at = f.scanAt + f.rowOffsets[r];
      const auto restartBefore = static_cast<unsigned>(0xD0 + (r * perRow - 1) % 8);
      held = (r == 0 ? f.rowOffsets[r] == 0
                     : f.rowOffsets[r] >= 2 && at < d.size() && byteAt(d, at - 2) == 0xFF &&
                           byteAt(d, at - 1) == restartBefore) &&
             readBlocks(d, at, perRow, row, next) &&
             next == (r + 1 < rows ? f.scanAt + f.rowOffsets[r + 1] : 0);
      std::copy(row.begin(), row.end(), blocks.begin() + static_cast<std::ptrdiff_t>(r * perRow));
    }
    if (held) return true;
  }
  blocks.clear();
  blocks.reserve(perRow * rows);
  std::size_t next = 0;
  return readBlocks(d, f.scanAt, perRow * rows, blocks, next) && next == 0;
}

// A copy clipped to the picture, and the rectangle of blocks it reads.
struct Piece {
  PictureCopy copy;
  int column, row, columns, rows;
};

// The copies that read something of the picture, as pieces.
std::vector<Piece> piecesOf(const Frame& f, std::span<const PictureCopy> copies) {
  std::vector<Piece> pieces;
  for (PictureCopy c : copies) {
    const auto clip = [](int& s, int& d, int& n, int size) {
      if (s < 0) n += s, d -= s, s = 0;
      n = std::min(n, size - s);
    };
    clip(c.sourceX, c.destX, c.width, f.width);
    clip(c.sourceY, c.destY, c.height, f.height);
    if (c.width <= 0 || c.height <= 0) continue;
    const int column = c.sourceX / kBlock, row = c.sourceY / kBlock;
    const int columns = (c.sourceX + c.width - 1) / kBlock - column + 1;
    pieces.push_back({c, column, row, columns, (c.sourceY + c.height - 1) / kBlock - row + 1});
  }
  return pieces;
}

// The rows of blocks that the pieces read.
std::vector<bool> rowsOf(const std::vector<Piece>& pieces, int down) {
  std::vector<bool> wanted(static_cast<std::size_t>(down), false);
  for (const Piece& p : pieces) {
    for (int r = p.row; r < p.row + p.rows; ++r) wanted[static_cast<std::size_t>(r)] = true;
  }
  return wanted;
}

}  // namespace

std::optional<JpegBlockCut> cutJpegBlocks(std::string_view jpeg, std::span<const PictureCopy> copies) {
  const std::optional<Frame> frame = readHeaders(jpeg);
  if (!frame) return std::nullopt;
  const int across = (frame->width + kBlock - 1) / kBlock;
  const int down = (frame->height + kBlock - 1) / kBlock;
  std::vector<Piece> pieces = piecesOf(*frame, copies);
  int span = 0;
  for (const Piece& p : pieces) span = std::max(span, p.columns);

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
  std::vector<Interval> blocks;
  if (!findBlocks(jpeg, *frame, across, down, rowsOf(pieces, down), blocks)) return std::nullopt;

  // The headers as they are but for the frame's size, then the blocks row by row, with
  // restart markers numbered anew between them.
  // The rows' index is left out: it does not hold for the cut.
  cut.jpeg.reserve(frame->scanAt + 2);
  cut.jpeg.assign(jpeg.substr(0, frame->scanAt));
  std::size_t sizeAt = frame->sizeAt;
  if (frame->indexSize != 0) {
    cut.jpeg.erase(frame->indexAt, frame->indexSize);
    if (frame->indexAt < sizeAt) sizeAt -= frame->indexSize;
  }
  const auto put16 = [&](std::size_t at, int v) {
    cut.jpeg[at] = static_cast<char>(v >> 8);
    cut.jpeg[at + 1] = static_cast<char>(v & 0xFF);
  };
  put16(sizeAt, rows * kBlock);
  put16(sizeAt + 2, span * kBlock);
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

std::optional<std::string> indexJpegBlockRows(std::string_view jpeg) {
  std::optional<Frame> frame = readHeaders(jpeg);
  if (!frame) return std::nullopt;
  const int across = (frame->width + kBlock - 1) / kBlock;
  const int down = (frame->height + kBlock - 1) / kBlock;
  const std::size_t length = 2 + kIndexName.size() + 4 * static_cast<std::size_t>(down);
  if (length > 0xFFFF) return std::nullopt;
  frame->rowOffsets.clear();  // an index there before is found anew and replaced
  std::vector<Interval> blocks;
  if (!findBlocks(jpeg, *frame, across, down, std::vector<bool>(static_cast<std::size_t>(down), true), blocks)) {
    return std::nullopt;
  }
  std::string segment = {'\xFF', static_cast<char>(kIndexMarker), static_cast<char>(length >> 8),
                         static_cast<char>(length & 0xFF)};
  segment.append(kIndexName);
  for (int r = 0; r < down; ++r) {
    const std::size_t offset = blocks[static_cast<std::size_t>(r) * across].first - frame->scanAt;
    if (offset > 0xFFFFFFFFu) return std::nullopt;
    for (int shift = 24; shift >= 0; shift -= 8) segment += static_cast<char>(offset >> shift & 0xFF);
  }
  std::string indexed(jpeg);
  if (frame->indexSize != 0) indexed.erase(frame->indexAt, frame->indexSize);
  indexed.insert(2, segment);  // after the start of image
  return indexed;
}

std::optional<std::vector<ByteRange>> jpegCutReads(std::string_view head, std::size_t size,
                                                   std::span<const PictureCopy> copies) {
  const std::optional<Frame> frame = readHeaders(head);
  if (!frame) return std::nullopt;
  const int down = (frame->height + kBlock - 1) / kBlock;
  const std::vector<std::size_t>& offsets = frame->rowOffsets;
  if (offsets.size() != static_cast<std::size_t>(down)) return std::nullopt;
  const std::vector<Piece> pieces = piecesOf(*frame, copies);
  if (pieces.empty()) return std::nullopt;
  const std::vector<bool> wanted = rowsOf(pieces, down);
  std::vector<ByteRange> reads = {{0, frame->scanAt}};
  for (std::size_t r = 0; r < wanted.size(); ++r) {
    if (!wanted[r]) continue;
    // With the restart marker before the row, which the cut checks.
    const std::size_t begin = frame->scanAt + offsets[r] - (r == 0 ? 0 : std::min<std::size_t>(offsets[r], 2));
    const std::size_t end = r + 1 < wanted.size() ? frame->scanAt + offsets[r + 1] : size;
    if (begin > end || end > size) return std::nullopt;
    if (reads.back().end >= begin) {
      reads.back().end = std::max(reads.back().end, end);
    } else {
      reads.push_back({begin, end});
    }
  }
  return reads;
}

}  // namespace platform
