// The bilinear stretch's inner loops, plain and with vector instructions. Every blend is
// (a * (256 - w) + b * w + 128) >> 8 in each channel, which fits a 16-bit lane whatever
// the weight: the vector kinds weigh eight channels (two pixels) per 128 bits.
#include "platform/x11/picture/x11_wallpaper_stretch.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
// On 32-bit x86 the vector kinds exist only when the whole build may assume SSE2, because
// availableStretchKernels() offers the sse2 kind without asking the processor.
#define TEVORIN_X86_VECTORS 1
#include <immintrin.h>
#endif

namespace x11 {

// Both sizes must be at least 1: the clamp needs an upper bound that is not below 0, and
// stretchColumns() takes to - 1. Stretching 2 pixels to 4 gives positions -0.25, 0.25, 0.75 and
// 1.25, clamped to 0, 0.25, 0.75 and 1, so first is 0, 0, 0, 1 and weight is 0, 64, 192, 0.
StretchTaps stretchTaps(int from, int to) {
  StretchTaps t;
  t.first.resize(static_cast<std::size_t>(to));
  t.weight.resize(static_cast<std::size_t>(to));
  const double scale = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    // Pixel centres map onto pixel centres, so that equal sizes copy exactly.
    const double pos = std::clamp((i + 0.5) * scale - 0.5, 0.0, static_cast<double>(from - 1));
    const int lower = static_cast<int>(std::floor(pos));
    t.first[static_cast<std::size_t>(i)] = lower;
    // Rounding can reach 256, which takes the second pixel whole; it is not carried into `first`.
    // At the last source pixel the clamp leaves a weight of 0.
    t.weight[static_cast<std::size_t>(i)] = static_cast<int>(std::lround((pos - lower) * 256));
  }
  return t;
}

StretchColumns stretchColumns(int from, int to) {
  const StretchTaps taps = stretchTaps(from, to);
  StretchColumns c;
  c.width = to;
  // Rounded up to a multiple of four: 5 target pixels take 8 entries, and entries 5 to 7 repeat
  // the taps of pixel 4.
  const std::size_t padded = (static_cast<std::size_t>(to) + 3) / 4 * 4;
  c.first.resize(padded);
  c.weight.resize(padded);
  for (std::size_t i = 0; i < padded; ++i) {
    const std::size_t from_i = std::min(i, static_cast<std::size_t>(to) - 1);
    c.first[i] = taps.first[from_i];
    c.weight[i] = static_cast<std::uint16_t>(taps.weight[from_i]);
  }
  c.lanes.resize(padded * 8);
  // With this order one 256-bit load yields the weights of pixels 0 and 2 and the next those of 1
  // and 3, as avx2::blendColumns pairs them. The sse2 kernel reads the same layout, so a change
  // here must reach both.
  constexpr std::size_t kOrder[4] = {0, 2, 1, 3};
  for (std::size_t group = 0; group < padded / 4; ++group) {
    for (std::size_t slot = 0; slot < 4; ++slot) {
      const std::uint16_t take = c.weight[group * 4 + kOrder[slot]];
      std::uint16_t* lanes = &c.lanes[group * 32 + slot * 8];
      // Eight lanes match one pair() load, four channels of each source pixel. A weight of 64 is
      // stored as 192 four times, then 64 four times.
      std::fill(lanes, lanes + 4, static_cast<std::uint16_t>(256 - take));
      std::fill(lanes + 4, lanes + 8, take);
    }
  }
  return c;
}

namespace {

// The largest sum is 255 * 256 + 128 = 65408, still below 65536. Blending 10 and 20 with a weight
// of 64 gives (1920 + 1280 + 128) >> 8 = 13, the exact 12.5 rounded up. The vector kernels must
// keep this same rounding to give equal pixels.
constexpr std::uint16_t mix(std::uint16_t a, std::uint16_t b, unsigned take) {
  return static_cast<std::uint16_t>((a * (256 - take) + b * take + 128) >> 8);
}

// Also called when the vector loop has left nothing over (from == width), since the repeated pixel
// is written here. That copy needs a width of at least 1.
void spreadTail(const std::uint32_t* row, int from, int width, std::uint16_t* spread) {
  for (int x = from; x < width; ++x) {
    const std::uint32_t p = row[x];
    std::uint16_t* s = spread + static_cast<std::size_t>(x) * kSpreadLanes;
    s[0] = static_cast<std::uint16_t>(p & 0xFF);
    s[1] = static_cast<std::uint16_t>(p >> 8 & 0xFF);
    s[2] = static_cast<std::uint16_t>(p >> 16 & 0xFF);
    s[3] = 0;
  }
  // The last source pixel once more, which the last target pixels blend with itself.
  std::copy_n(spread + static_cast<std::size_t>(width - 1) * kSpreadLanes, kSpreadLanes,
              spread + static_cast<std::size_t>(width) * kSpreadLanes);
}

// Finishes a row from pixel `from` on, doing nothing when from == width. The fourth lane is not
// read, so the top byte of the result is 0.
void rowsTail(const std::uint16_t* upper, const std::uint16_t* lower, unsigned take, int from,
              int width, std::uint32_t* out) {
  for (int x = from; x < width; ++x) {
    const std::uint16_t* a = upper + static_cast<std::size_t>(x) * kSpreadLanes;
    const std::uint16_t* b = lower + static_cast<std::size_t>(x) * kSpreadLanes;
    out[x] = static_cast<std::uint32_t>(mix(a[0], b[0], take)) |
             static_cast<std::uint32_t>(mix(a[1], b[1], take)) << 8 |
             static_cast<std::uint32_t>(mix(a[2], b[2], take)) << 16;
  }
}

namespace plain {

void spreadRow(const std::uint32_t* row, int width, std::uint16_t* spread) {
  spreadTail(row, 0, width, spread);
}

// Writes the padding pixels of the last group too, so `out` needs room for columns.first.size()
// pixels, not just columns.width.
void blendColumns(const std::uint16_t* spread, const StretchColumns& columns, std::uint16_t* out) {
  for (std::size_t i = 0; i < columns.first.size(); ++i) {
    const std::uint16_t* a = spread + static_cast<std::size_t>(columns.first[i]) * kSpreadLanes;
    const std::uint16_t* b = a + kSpreadLanes;
    for (std::size_t c = 0; c < kSpreadLanes; ++c) out[i * kSpreadLanes + c] = mix(a[c], b[c], columns.weight[i]);
  }
}

void blendRows(const std::uint16_t* upper, const std::uint16_t* lower, unsigned take, int width,
               std::uint32_t* out) {
  rowsTail(upper, lower, take, 0, width, out);
}

constexpr StretchKernels kKernels{"plain", spreadRow, blendColumns, blendRows};

}  // namespace plain

#ifdef TEVORIN_X86_VECTORS
namespace sse2 {

void spreadRow(const std::uint32_t* row, int width, std::uint16_t* spread) {
  // The mask clears the top byte, so that the fourth lane becomes 0 as in spreadTail().
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF), zero = _mm_setzero_si128();
  int x = 0;
  // Stops before a load would pass the end of the row; the up to three pixels left go to
  // spreadTail().
  for (; x + 4 <= width; x += 4) {
    const __m128i four = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), colour);
    auto* s = reinterpret_cast<__m128i*>(spread + static_cast<std::size_t>(x) * kSpreadLanes);
    _mm_storeu_si128(s, _mm_unpacklo_epi8(four, zero));
    _mm_storeu_si128(s + 1, _mm_unpackhi_epi8(four, zero));
  }
  spreadTail(row, x, width, spread);
}

// Both source pixels of a target pixel, spread: one 128-bit load.
inline __m128i pair(const std::uint16_t* spread, std::int32_t first) {
  // Unaligned, as `first` can name any pixel. For the last source pixel the upper half of the load
  // is the repeated one that spreadTail() put past the end.
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(spread + static_cast<std::size_t>(first) * kSpreadLanes));
}

void blendColumns(const std::uint16_t* spread, const StretchColumns& columns, std::uint16_t* out) {
  const __m128i half = _mm_set1_epi16(128);
  const std::int32_t* first = columns.first.data();
  const auto* lanes = reinterpret_cast<const __m128i*>(columns.lanes.data());
  auto* target = reinterpret_cast<__m128i*>(out);
  const std::int32_t* const end = first + columns.first.size();
  // Testing for inequality ends the loop only because the size is a multiple of four.
  for (; first != end; first += 4, lanes += 4, target += 2) {
    // The low 16 bits hold the whole product, at most 255 * 256 = 65280. The weights are read in
    // stored order, so pixel 2 uses lanes + 1 and pixel 1 uses lanes + 2.
    const __m128i m0 = _mm_mullo_epi16(pair(spread, first[0]), _mm_loadu_si128(lanes));
    const __m128i m2 = _mm_mullo_epi16(pair(spread, first[2]), _mm_loadu_si128(lanes + 1));
    const __m128i m1 = _mm_mullo_epi16(pair(spread, first[1]), _mm_loadu_si128(lanes + 2));
    const __m128i m3 = _mm_mullo_epi16(pair(spread, first[3]), _mm_loadu_si128(lanes + 3));
    // The low halves hold the weighted first source pixels and the high halves the second ones;
    // adding them gives target pixels 0 and 1 side by side.
    const __m128i s01 = _mm_add_epi16(_mm_unpacklo_epi64(m0, m1), _mm_unpackhi_epi64(m0, m1));
    const __m128i s23 = _mm_add_epi16(_mm_unpacklo_epi64(m2, m3), _mm_unpackhi_epi64(m2, m3));
    // The shift must be the logical one: sums above 32767 would count as negative in an arithmetic
    // shift.
    _mm_storeu_si128(target, _mm_srli_epi16(_mm_add_epi16(s01, half), 8));
    _mm_storeu_si128(target + 1, _mm_srli_epi16(_mm_add_epi16(s23, half), 8));
  }
}

void blendRows(const std::uint16_t* upper, const std::uint16_t* lower, unsigned take, int width,
               std::uint32_t* out) {
  const __m128i keepLanes = _mm_set1_epi16(static_cast<short>(256 - take));
  const __m128i takeLanes = _mm_set1_epi16(static_cast<short>(take));
  const __m128i half = _mm_set1_epi16(128);
  const auto* a = reinterpret_cast<const __m128i*>(upper);
  const auto* b = reinterpret_cast<const __m128i*>(lower);
  int x = 0;
  for (; x + 4 <= width; x += 4, a += 2, b += 2) {
    const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_loadu_si128(a), keepLanes),
                                     _mm_mullo_epi16(_mm_loadu_si128(b), takeLanes));
    const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_loadu_si128(a + 1), keepLanes),
                                     _mm_mullo_epi16(_mm_loadu_si128(b + 1), takeLanes));
    // Each lane is at most 255 after the shift, so the saturating pack changes no value. The zero
    // lane gives 128 >> 8 = 0, which keeps the top byte clear.
    const __m128i packed = _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(lo, half), 8),
                                            _mm_srli_epi16(_mm_add_epi16(hi, half), 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), packed);
  }
  rowsTail(upper, lower, take, x, width, out);
}

constexpr StretchKernels kKernels{"sse2", spreadRow, blendColumns, blendRows};

}  // namespace sse2

namespace avx2 {

// Four target pixels at a time: the source pairs of pixels 0 and 2 in one register, of 1
// and 3 in another, which is the order their weights are stored in, so that the in-lane
// unpacking puts the four results in order.
__attribute__((target("avx2"))) void blendColumns(const std::uint16_t* spread, const StretchColumns& columns,
                                                  std::uint16_t* out) {
  const __m256i half = _mm256_set1_epi16(128);
  const std::int32_t* first = columns.first.data();
  const std::uint16_t* lanes = columns.lanes.data();
  const std::int32_t* const end = first + columns.first.size();
  for (; first != end; first += 4, lanes += 32, out += 16) {
    // The cast leaves the upper half undefined until the insert fills it with the pair of pixel 2.
    const __m256i even = _mm256_inserti128_si256(_mm256_castsi128_si256(sse2::pair(spread, first[0])),
                                                 sse2::pair(spread, first[2]), 1);
    const __m256i odd = _mm256_inserti128_si256(_mm256_castsi128_si256(sse2::pair(spread, first[1])),
                                                sse2::pair(spread, first[3]), 1);
    const __m256i me = _mm256_mullo_epi16(even, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes)));
    const __m256i mo = _mm256_mullo_epi16(odd, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes + 16)));
    // The lower half yields pixels 0 and 1, the upper half 2 and 3, so no permutation is needed
    // before the store.
    const __m256i sum = _mm256_add_epi16(_mm256_unpacklo_epi64(me, mo), _mm256_unpackhi_epi64(me, mo));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_srli_epi16(_mm256_add_epi16(sum, half), 8));
  }
}

// The target attribute lets this compile without AVX2 enabled for the build, so it may run only
// after the processor check in availableStretchKernels().
__attribute__((target("avx2"))) void blendRows(const std::uint16_t* upper, const std::uint16_t* lower,
                                               unsigned take, int width, std::uint32_t* out) {
  const __m256i keepLanes = _mm256_set1_epi16(static_cast<short>(256 - take));
  const __m256i takeLanes = _mm256_set1_epi16(static_cast<short>(take));
  const __m256i half = _mm256_set1_epi16(128);
  const auto* a = reinterpret_cast<const __m256i*>(upper);
  const auto* b = reinterpret_cast<const __m256i*>(lower);
  int x = 0;
  for (; x + 8 <= width; x += 8, a += 2, b += 2) {
    const __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_loadu_si256(a), keepLanes),
                                        _mm256_mullo_epi16(_mm256_loadu_si256(b), takeLanes));
    const __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_loadu_si256(a + 1), keepLanes),
                                        _mm256_mullo_epi16(_mm256_loadu_si256(b + 1), takeLanes));
    // Packing works within each 128-bit half: pixels 0 1 4 5 2 3 6 7, put in order after.
    const __m256i packed = _mm256_packus_epi16(_mm256_srli_epi16(_mm256_add_epi16(lo, half), 8),
                                               _mm256_srli_epi16(_mm256_add_epi16(hi, half), 8));
    // 0xD8 picks the 64-bit quarters 0, 2, 1, 3, turning pixels 0 1 4 5 2 3 6 7 into 0 to 7.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_permute4x64_epi64(packed, 0xD8));
  }
  // Up to seven pixels can be left here.
  rowsTail(upper, lower, take, x, width, out);
}

constexpr StretchKernels kKernels{"avx2", sse2::spreadRow, blendColumns, blendRows};

}  // namespace avx2
#endif

}  // namespace

// The order matters: bestStretchKernels() takes the last entry, so a faster kind must be added
// after the slower ones.
std::vector<const StretchKernels*> availableStretchKernels() {
  std::vector<const StretchKernels*> kinds{&plain::kKernels};
#ifdef TEVORIN_X86_VECTORS
  kinds.push_back(&sse2::kKernels);
  if (__builtin_cpu_supports("avx2")) kinds.push_back(&avx2::kKernels);
#endif
  return kinds;
}

const StretchKernels& bestStretchKernels() {
  // Chosen once, at the first call. The temporary vector goes away, but the pointer stays valid
  // because the kernel tables have static storage.
  static const StretchKernels* const best = availableStretchKernels().back();
  return *best;
}

}  // namespace x11
