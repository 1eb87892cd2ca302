// Writing a finished picture as a JPEG file.
#pragma once

#include <cairo.h>

#include <filesystem>

namespace pictures {

// The quality of the month pictures, and of the stamp sheets, whose cells are copied
// into the pictures and so should add as little noise of their own as they can.
inline constexpr int kPictureQuality = 95;
inline constexpr int kSheetQuality = 98;

// Whether the file marks where each 8 x 8 block's data begins, so that a reader can decode
// some blocks without the others (the stamp sheets).
enum class Restarts { None, EveryBlock };

// Encodes the image surface (baseline JPEG, full-resolution colour, the quality given) and
// replaces the file whole: the data goes to a temporary file in the same folder, which is
// then renamed over the old one. Throws std::runtime_error naming the file and the call.
void writeJpeg(cairo_surface_t* image, const std::filesystem::path& file,
               int quality = kPictureQuality, Restarts restarts = Restarts::None);

}  // namespace pictures
