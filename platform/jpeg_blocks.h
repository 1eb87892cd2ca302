// Cutting a JPEG down to the 8 x 8 blocks that some copies read, without decoding it, so
// that only those blocks are decoded. Both layers use it for the stamp sheets, of which a
// month needs a few dozen cells.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace platform {

struct JpegBlockCut {
  // A JPEG holding the blocks that the copies read, laid in bands as wide as the widest
  // copy's blocks; copies that read the same blocks share them.
  std::string jpeg;
  // The copies, clipped to the whole picture, with their sources moved into the cut one;
  // copies that read nothing of the picture are left out.
  std::vector<PictureCopy> copies;
};

// The cut, when `jpeg` is a picture whose blocks can be decoded apart: a single baseline
// scan, every colour at full resolution (no block's pixels then depend on another's), and
// a restart marker after every block. Else, or when the file's structure is not what it
// claims, std::nullopt: the caller decodes the whole picture, which reports any error.
// A picture's cut reads only the rows of blocks that its copies read when the file says
// where each row's coded bytes begin; else it finds every block's bytes from the first.
std::optional<JpegBlockCut> cutJpegBlocks(std::string_view jpeg, std::span<const PictureCopy> copies);

// A part of a file: its bytes from `begin` up to `end`.
struct ByteRange {
  std::size_t begin = 0, end = 0;
};

// The parts of a picture of `size` bytes that its cut for the copies reads, found from its
// first bytes `head`: its headers, and the rows of blocks that the copies read. A file
// read in these parts alone is cut as the whole file is. std::nullopt when `head` does not
// hold the headers, they index no rows, or no copy reads anything: the cut then needs the
// whole file.
std::optional<std::vector<ByteRange>> jpegCutReads(std::string_view head, std::size_t size,
                                                   std::span<const PictureCopy> copies);

// The picture with the index of its rows of blocks added (an APP9 segment after the start
// of image: "TevorinBlockRows" and a NUL, then for each row of blocks the offset of its
// first coded byte from the scan's first, 4 bytes big-endian), so that a cut finds the
// blocks of a row without reading the rows before it. std::nullopt for a picture that
// cannot be cut, or one too tall for the index to fit its segment.
std::optional<std::string> indexJpegBlockRows(std::string_view jpeg);

}  // namespace platform
