// Whole files on Windows: pictures read only when they are files on a disk and within the
// size limit, and files replaced whole through a temporary file and MoveFileEx.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/result.h"

namespace win32 {

// The most a month picture file may hold; a larger one is refused before it is read.
inline constexpr std::size_t kPictureFileLimit = std::size_t{64} << 20;

// Reads the whole of a file on a disk (not a pipe, a device or a folder) of at most
// `limit` bytes into `data`. A failure says why, without the file's name, and leaves `data`
// alone.
Result readWholeFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& data);

// Writes the bytes to a temporary file beside `path`, flushes it and moves it over the
// old file, so that the file is always the old one or the new one. Temporary files that
// an ended writer left there are removed first. A failure says why, without the file's
// name, and leaves the old file as it was.
Result replaceFileWhole(const std::string& path, const std::vector<std::uint8_t>& content);

}  // namespace win32
