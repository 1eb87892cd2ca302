// Files replaced whole: the new content goes to a temporary file in the same folder, is
// flushed to the disk, and is renamed over the old file, so a crash leaves the old file
// or the new one, never a torn one.
#pragma once

#include <string>
#include <string_view>

namespace x11 {

// Creates the folder and its parents, as `mkdir -p` does; true when it exists afterwards.
bool makeFolders(const std::string& path);

// Returns "" on success, else a text naming the file and what failed.
std::string replaceFileWhole(const std::string& path, std::string_view content);

// Reads the whole file. Returns false with `error` naming the file and the reason, and
// the system's error number in `errorNumber` when one is given.
bool readWholeFile(const std::string& path, std::string& content, std::string& error,
                   int* errorNumber = nullptr);

}  // namespace x11
