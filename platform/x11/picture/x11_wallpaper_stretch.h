// The bilinear stretch's inner loops: a source row blended between its columns, and two
// such rows blended into a row of the screen, each written plainly and with the
// processor's vector instructions (SSE2, which every x86-64 has, and AVX2 where the
// processor has it). Every kind gives the same pixels, to the bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace x11 {

// Source positions of a stretch from `from` pixels to `to`, in 1/256 steps: target pixel
// i blends source pixels first[i] and first[i] + 1 (or first[i] itself at the last
// one), `weight[i]` (0..256) being the weight of the second.
struct StretchTaps {
  std::vector<int> first, weight;
};
StretchTaps stretchTaps(int from, int to);

// A pixel spread into four 16-bit lanes: blue, green, red, zero.
inline constexpr std::size_t kSpreadLanes = 4;

// The column taps of a stretch in the form the kernels read: target pixels in groups of
// four, the last group filled up with the last pixel's taps, so that a kernel never has
// a partial group. `lanes` holds each group's weights as 16-bit lanes: for its pixels in
// the order 0, 2, 1, 3, the first source pixel's weight four times, then the second's.
struct StretchColumns {
  int width = 0;  // target pixels
  std::vector<std::int32_t> first;   // rounded up to groups of four
  std::vector<std::uint16_t> weight; // of the second source pixel, rounded up likewise
  std::vector<std::uint16_t> lanes;  // 32 per group
};
StretchColumns stretchColumns(int from, int to);

struct StretchKernels {
  const char* name;
  // A source row of `width` 0x00RRGGBB pixels spread into `spread`, which has room for
  // width + 1 pixels: the last pixel is repeated once past the end.
  void (*spreadRow)(const std::uint32_t* row, int width, std::uint16_t* spread);
  // The spread row blended between its columns: columns.first.size() spread pixels.
  void (*blendColumns)(const std::uint16_t* spread, const StretchColumns& columns, std::uint16_t* out);
  // `width` pixels blended between two column-blended rows, `take` (0..256) the weight
  // of `lower`, packed back into 0x00RRGGBB.
  void (*blendRows)(const std::uint16_t* upper, const std::uint16_t* lower, unsigned take, int width,
                    std::uint32_t* out);
};

// The kinds this processor can run, plain first.
std::vector<const StretchKernels*> availableStretchKernels();
// The fastest of them.
const StretchKernels& bestStretchKernels();

}  // namespace x11
