// The steps of a refresh in process, through the X11 layer's own code: decoding the
// month picture, drawing the box, encoding and saving the BMP, reading the BMP back,
// laying the wallpaper over the screen, setting it on the root window, and the whole
// installation on $DISPLAY.
//
// Inputs come from $BENCH_INPUTS (1440.jpg, 1024.jpg, 1440.bmp, 1024.bmp, as bench/run
// makes them); files are written to $BENCH_OUT.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/x11/picture/x11_wallpaper_render.h"
#include "platform/x11/picture/x11_bmp.h"
#include "platform/x11/picture/x11_picture.h"
#include "platform/x11/picture/x11_picture_rows.h"
#include "platform/x11/display/x11_display.h"
#include "platform/x11/store/x11_registry.h"
#include "platform/x11/desktops/x11_wallpaper.h"
#include "platform/x11/desktops/x11_wallpaper_setter.h"
#include "platform/x11/picture/x11_wallpaper_stretch.h"

namespace {

// An unset variable means the current directory. One that is set but empty is used as it stands,
// so input("1440.jpg") would then give "/1440.jpg".
std::string folder(const char* variable) {
  const char* v = std::getenv(variable);
  return v ? v : ".";
}
std::string input(const std::string& name) { return folder("BENCH_INPUTS") + "/" + name; }
std::string output(const std::string& name) { return folder("BENCH_OUT") + "/" + name; }

// The picture goes in by path, so every pass takes in reading the file as well as decoding it.
void Decode(benchmark::State& state, const char* picture) {
  const std::string path = input(picture);
  for (auto _ : state) benchmark::DoNotOptimize(x11::loadJpegFile(path));
}

// The box is the cell of column 7, row 1 in layout 5's grid (1370 to 1407 across, 70 to 95 down).
// The picture is decoded once, outside the timing, and later passes draw over the box already
// there.
void DrawBox(benchmark::State& state) {
  x11::Image image = x11::loadJpegFile(input("1440.jpg"));
  for (auto _ : state) {
    x11::drawBox(image, 1370, 70, 1407, 95, 0xFF0000, 2);
    // Makes the compiler treat the pixels as read, since nothing else here looks at them.
    benchmark::ClobberMemory();
  }
}

void EncodeBmp(benchmark::State& state, const char* picture) {
  const x11::Image image = x11::loadJpegFile(input(picture));
  for (auto _ : state) benchmark::DoNotOptimize(x11::encodeBmp(image));
}

void SaveBmp(benchmark::State& state, const char* picture) {
  const x11::Image image = x11::loadJpegFile(input(picture));
  // The picture's own extension stays in the name, as in steps-1440.jpg.bmp, and every pass saves
  // to that same path.
  const std::string path = output(std::string("steps-") + picture + ".bmp");
  for (auto _ : state) x11::saveBmpFile(image, path);
}

void Stretch(benchmark::State& state, const char* bitmap) {
  x11::Image image;
  if (const x11::Result read = x11::loadBmpFile(input(bitmap), image); !read) {
    state.SkipWithError(read.error().c_str());
    return;
  }
  // The target is fixed at 1440 x 900, so 1024.bmp is scaled while 1440.bmp keeps its size.
  for (auto _ : state)
    benchmark::DoNotOptimize(x11::renderWallpaper(image, 1440, 900, x11::WallpaperStyle::Stretch));
}

// The 1440 x 900 picture stretched over a 3840 x 2160 screen band by band, as the root
// window's setter makes it, with each kind of the stretch's inner loops.
void StretchBands(benchmark::State& state, const x11::StretchKernels* kind) {
  x11::Image image;
  if (const x11::Result read = x11::loadBmpFile(input("1440.bmp"), image); !read) {
    state.SkipWithError(read.error().c_str());
    return;
  }
  // 34 rows of 3840 four-byte pixels take 522,240 bytes, just under 512 KiB (524,288); a 35th row
  // would go over.
  constexpr int kWidth = 3840, kHeight = 2160, kBand = 34;  // 512 KiB bands
  std::vector<std::uint32_t> band(static_cast<std::size_t>(kWidth) * kBand);
  for (auto _ : state) {
    // The renderer is built anew in every pass, so its preparation is timed with the rows, while
    // the band's memory is allocated once and reused.
    x11::ImageRows rows(image);
    x11::WallpaperRenderer renderer(rows, kWidth, kHeight, x11::WallpaperStyle::Stretch, kind);
    for (int top = 0; top < kHeight; top += kBand) renderer.rows(top, kBand, band.data(), kWidth);
    benchmark::ClobberMemory();
  }
}
// The kinds are known only at run time, so a macro cannot list them. Initialising this constant
// registers one benchmark for each before main starts; its value is not used.
const bool stretchBandsRegistered = [] {
  for (const x11::StretchKernels* kind : x11::availableStretchKernels()) {
    benchmark::RegisterBenchmark((std::string("StretchBands/1440x900_to_3840x2160/") + kind->name).c_str(),
                                 StretchBands, kind)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

void LoadBmp(benchmark::State& state, const char* bitmap) {
  const std::string path = input(bitmap);
  for (auto _ : state) {
    // A fresh image each time, so that a pass includes allocating the pixels and no pass reuses
    // the memory of the one before.
    x11::Image image;
    if (const x11::Result read = x11::loadBmpFile(path, image); !read) {
      state.SkipWithError(read.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(image);
  }
}

// The stretch, the conversion for the server, the transfer and the root window's update.
void SetRoot(benchmark::State& state, const char* bitmap) {
  // This tests only that the variable is set; a failure to set the wallpaper shows up in the loop.
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY");
    return;
  }
  for (auto _ : state) {
    x11::WallpaperRequest request;
    request.bitmapPath = input(bitmap);
    request.style = x11::WallpaperStyle::Stretch;
    if (!x11::rootSetter().set(request).ok()) {
      state.SkipWithError("the wallpaper could not be set");
      return;
    }
  }
}

void Install(benchmark::State& state, const char* bitmap) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY");
    return;
  }
  // The program's one connection, which its installations share.
  const x11::DisplayConnection display = x11::openDisplay();
  if (!display) {
    state.SkipWithError("cannot open the display");
    return;
  }
  x11::RegistryStore store(x11::RegistryStore::defaultPath());
  store.writeString(x11::kDesktopKeyPath, "TileWallpaper", "0");
  store.writeString(x11::kDesktopKeyPath, "WallpaperStyle", "2");
  const std::string path = input(bitmap);
  for (auto _ : state) {
    if (!x11::installWallpaperFile(display.get(), path, store, true).shown) {
      state.SkipWithError("the installation failed");
      return;
    }
  }
}

}  // namespace

BENCHMARK_CAPTURE(Decode, 1440x900, "1440.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, 1024x768, "1024.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK(DrawBox)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EncodeBmp, 1440x900, "1440.jpg")->Unit(benchmark::kMillisecond);
// Wall-clock time, because waiting for the disk, or for the X server in the benchmarks below, does
// not count as this process's CPU time.
BENCHMARK_CAPTURE(SaveBmp, 1440x900, "1440.jpg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Stretch, 1024x768_to_1440x900, "1024.bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Stretch, 1440x900_to_1440x900, "1440.bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadBmp, 1440x900, "1440.bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SetRoot, 1440x900_to_1440x900, "1440.bmp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SetRoot, 1024x768_to_1440x900, "1024.bmp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Install, 1440x900, "1440.bmp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Install, 1024x768, "1024.bmp")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
