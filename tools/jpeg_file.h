// Writing a finished picture as a JPEG file.
#pragma once

#include <cairo.h>

#include <filesystem>

namespace pictures {

// Encodes the image surface (baseline JPEG, full-resolution colour, quality 95) and
// replaces the file whole: the data goes to a temporary file in the same folder, which is
// then renamed over the old one. Throws std::runtime_error naming the file and the call.
void writeJpeg(cairo_surface_t* image, const std::filesystem::path& file);

}  // namespace pictures
