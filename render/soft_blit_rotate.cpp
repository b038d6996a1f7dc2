// Rotated premultiplied copies into a software frame, sampled in one pass as SDL's software renderer
// samples them into a rotated copy of its own before it blends that copy.
#include "render/soft_blit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/soft_blit_internal.h"

namespace soft_blit {
namespace {

constexpr int kHalf = 1 << 15;  // half a pixel in SDL's 16.16 sampling positions
constexpr int kRun = 64;        // pixels sampled before a row's run is blended

// The box SDL gives the rotated picture, relative to the unrotated rectangle's top-left, and its steps.
struct Turn {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  int quarter = -1;  // 0..3 for a whole number of quarter turns, copied without sampling; else -1
  double sin = 0;    // of the reversed angle: SDL walks the source backwards from each frame pixel
  double cos = 1;
};

// A whole number of quarter turns as SDL detects it (in 0..3), or -1.
int quarter_of(double angle_deg) {
  int q = static_cast<int>(angle_deg / 90);
  if (q != angle_deg / 90) return -1;
  q %= 4;
  return q < 0 ? q + 4 : q;
}

// The box spans the rotated centres of the four corner pixels, floored and ceiled, as SDL sizes it.
Turn turn_of(int w, int h, double angle_deg, double cx, double cy) {
  const double rad = angle_deg * (std::numbers::pi / 180.0);
  const double s = std::sin(rad), c = std::cos(rad);
  double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  const double corners[4][2] = {{0.5, 0.5}, {w - 0.5, 0.5}, {0.5, h - 0.5}, {w - 0.5, h - 0.5}};
  for (int i = 0; i < 4; ++i) {
    const double sx = corners[i][0] - cx, sy = corners[i][1] - cy;
    const double rx = (c * sx - s * sy) + cx, ry = (s * sx + c * sy) + cy;
    min_x = i == 0 ? rx : std::min(min_x, rx);
    max_x = i == 0 ? rx : std::max(max_x, rx);
    min_y = i == 0 ? ry : std::min(min_y, ry);
    max_y = i == 0 ? ry : std::max(max_y, ry);
  }
  Turn t;
  t.x = static_cast<int>(std::floor(min_x));
  t.y = static_cast<int>(std::floor(min_y));
  t.w = static_cast<int>(std::ceil(max_x)) - t.x;
  t.h = static_cast<int>(std::ceil(max_y)) - t.y;
  t.sin = -s;
  t.cos = c;
  // The trigonometry can be a pixel off at quarter turns, so there the size is the picture's own.
  t.quarter = quarter_of(angle_deg);
  if (t.quarter >= 0) {
    t.w = t.quarter & 1 ? h : w;
    t.h = t.quarter & 1 ? w : h;
  }
  return t;
}

// SDL's bilinear sample between the pixel at p and its right, lower and lower-right neighbours; ex and ey
// are the 16-bit fractions. Each channel is interpolated on its own, first across, then down, and each
// product is floored to whole steps.
#if defined(__SSE2__)
// floor(d × f / 65536) per lane for a signed d and a 16-bit fraction f: the signed high product reads f
// from 32768 up as f − 65536, which takes d off once, so d is added back there.
inline __m128i mul_fraction(__m128i d, __m128i f) {
  return _mm_add_epi16(_mm_mulhi_epi16(d, f), _mm_and_si128(d, _mm_srai_epi16(f, 15)));
}

inline uint32_t sample(const uint32_t* p, int pitch, int ex, int ey) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i rows = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + pitch)));
  // Lanes: the upper then the lower row's channels, of the left and of the right pixels.
  const __m128i left = _mm_unpacklo_epi8(rows, zero), right = _mm_unpackhi_epi8(rows, zero);
  const __m128i across =
      _mm_add_epi16(mul_fraction(_mm_sub_epi16(right, left), _mm_set1_epi16(static_cast<short>(ex))), left);
  const __m128i lower = _mm_unpackhi_epi64(across, across);
  const __m128i v = _mm_add_epi16(
      mul_fraction(_mm_sub_epi16(lower, across), _mm_set1_epi16(static_cast<short>(ey))), across);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
}
#else
inline uint32_t sample(const uint32_t* p, int pitch, int ex, int ey) {
  const uint32_t c00 = p[0], c01 = p[1], c10 = p[pitch], c11 = p[pitch + 1];
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = (c00 >> shift) & 255, b = (c01 >> shift) & 255;
    const int c = (c10 >> shift) & 255, d = (c11 >> shift) & 255;
    const int top = (((b - a) * ex) >> 16) + a;
    const int bottom = (((d - c) * ex) >> 16) + c;
    out |= static_cast<uint32_t>((((bottom - top) * ey) >> 16) + top) << shift;
  }
  return out;
}
#endif

// The visible part of the box: columns [i0, i1) and rows [j0, j1), box-relative; the box at (left, top).
struct Clip {
  int left, top, i0, i1, j0, j1;
};

// Quarter turns are plain copies of source pixels, edges included.
void blend_quarter(const Pixels& src, const Frame& dst, const Clip& k, int quarter, Mod mod) {
  const ptrdiff_t pitch = src.pitch;
  ptrdiff_t origin = 0, step_i = 1, step_j = pitch;
  if (quarter == 1) origin = (src.h - 1) * pitch, step_i = -pitch, step_j = 1;
  if (quarter == 2) origin = (src.h - 1) * pitch + src.w - 1, step_i = -1, step_j = -pitch;
  if (quarter == 3) origin = src.w - 1, step_i = pitch, step_j = -1;
  uint32_t run[kRun];
  for (int j = k.j0; j < k.j1; ++j) {
    uint32_t* row = dst.data + static_cast<ptrdiff_t>(k.top + j) * dst.pitch + k.left;
    for (int i = k.i0; i < k.i1; i += kRun) {
      const int n = std::min(kRun, k.i1 - i);
      const uint32_t* s = src.data + origin + i * step_i + j * step_j;
      for (int m = 0; m < n; ++m) run[m] = s[m * step_i];
      blend_row(run, row + i, n, mod);
    }
  }
}

// The steps i at which start + i × step lies in [lo, hi], as [first, end); empty when end <= first.
struct Steps {
  int64_t first, end;
};

// n / d rounded down, for d > 0.
int64_t floor_div(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

Steps steps_within(int64_t start, int64_t step, int64_t lo, int64_t hi) {
  if (step == 0) return lo <= start && start <= hi ? Steps{INT32_MIN, INT32_MAX} : Steps{0, 0};
  if (step < 0) return steps_within(-start, -step, -hi, -lo);
  return {-floor_div(start - lo, step), floor_div(hi - start, step) + 1};
}

// Every other angle walks the source in 16.16 steps from each row's first pixel, and samples only where
// all four neighbours lie inside, so the last row and column of the picture are never a sample's origin.
// Pixels left unsampled stay transparent black in SDL's copy, which blends as no change; a row's sampled
// pixels are one run, found from the steps, since both coordinates move steadily along it.
void blend_sampled(const Pixels& src, const Frame& dst, const Clip& k, const Turn& t, double cx, double cy,
                   Mod mod) {
  const int isin = static_cast<int>(t.sin * 65536.0), icos = static_cast<int>(t.cos * 65536.0);
  const int fx = static_cast<int>(cx * 65536.0), fy = static_cast<int>(cy * 65536.0);
  const int64_t end_x = (int64_t{src.w} - 1) << 16, end_y = (int64_t{src.h} - 1) << 16;
  uint32_t run[kRun];
  for (int j = k.j0; j < k.j1; ++j) {
    const double src_x = static_cast<double>(t.x) + 0.5 - cx;
    const double src_y = static_cast<double>(t.y) + j + 0.5 - cy;
    const int sdx = static_cast<int>((icos * src_x - isin * src_y) + fx - kHalf);
    const int sdy = static_cast<int>((isin * src_x + icos * src_y) + fy - kHalf);
    const Steps along_x = steps_within(sdx, icos, 0, end_x - 1);
    const Steps along_y = steps_within(sdy, isin, 0, end_y - 1);
    const int64_t first = std::max({int64_t{k.i0}, along_x.first, along_y.first});
    const int64_t end = std::min({int64_t{k.i1}, along_x.end, along_y.end});
    if (first >= end) continue;
    uint32_t* row = dst.data + static_cast<ptrdiff_t>(k.top + j) * dst.pitch + k.left;
    for (int i = static_cast<int>(first); i < end; i += kRun) {
      const int n = static_cast<int>(std::min<int64_t>(kRun, end - i));
      int px = sdx + i * icos, py = sdy + i * isin;
      for (int m = 0; m < n; ++m, px += icos, py += isin) {
        run[m] = sample(src.data + static_cast<ptrdiff_t>(py >> 16) * src.pitch + (px >> 16), src.pitch,
                        px & 0xffff, py & 0xffff);
      }
      blend_row(run, row + i, n, mod);
    }
  }
}

}  // namespace

void blend_rotated(const Pixels& src, const Frame& dst, int x, int y, double angle_deg, float centre_x,
                   float centre_y, Mod mod) {
  // An angle that is not a finite number gives SDL an empty box.
  if (!std::isfinite(angle_deg)) return;
  // SDL draws whole turns as unrotated copies.
  if (static_cast<int>(angle_deg / 360) == angle_deg / 360) return blend(src, dst, x, y, mod);
  if (src.w <= 0 || src.h <= 0) return;
  const double cx = centre_x, cy = centre_y;
  const Turn t = turn_of(src.w, src.h, angle_deg, cx, cy);
  Clip k;
  k.left = x + t.x;
  k.top = y + t.y;
  k.i0 = std::max(0, -k.left);
  k.i1 = std::min(t.w, dst.w - k.left);
  k.j0 = std::max(0, -k.top);
  k.j1 = std::min(t.h, dst.h - k.top);
  if (k.i0 >= k.i1 || k.j0 >= k.j1) return;
  if (t.quarter >= 0) {
    blend_quarter(src, dst, k, t.quarter, mod);
  } else {
    blend_sampled(src, dst, k, t, cx, cy, mod);
  }
}

}  // namespace soft_blit
