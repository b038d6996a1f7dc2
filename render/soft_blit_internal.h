// The one premultiplied blend of soft_blit's copies, as SDL's software renderer computes it.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/soft_blit.h"

namespace soft_blit {

// a × b / 255 as SDL rounds it: exact for every pair of bytes.
inline uint32_t mul_div_255(uint32_t a, uint32_t b) {
  uint32_t x = a * b + 1;
  x += x >> 8;
  return x >> 8;
}

// One source pixel, modulated, over one frame pixel; channels above 255 are cut as SDL cuts them.
inline uint32_t blend_pixel(uint32_t s, uint32_t d, Mod m) {
  const uint32_t sa = mul_div_255(s >> 24, m.a);
  const uint32_t inv = 255 - sa;
  auto channel = [&](int shift, uint32_t mod) {
    const uint32_t v = mul_div_255((d >> shift) & 255, inv) + mul_div_255((s >> shift) & 255, mod);
    return (v > 255 ? 255u : v) << shift;
  };
  const uint32_t a = mul_div_255(d >> 24, inv) + sa;
  return channel(16, m.r) | channel(8, m.g) | channel(0, m.b) | (a > 255 ? 255u : a) << 24;
}

// A row of n pixels, the same blend; vectorised where the processor allows it.
inline void blend_row(const uint32_t* src, uint32_t* dst, int n, Mod m) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi16(1);
  const __m128i full = _mm_set1_epi16(255);
  // Lanes in memory order of an 0xAARRGGBB word: blue, green, red, alpha; two pixels per register.
  const __m128i mod = _mm_setr_epi16(m.b, m.g, m.r, m.a, m.b, m.g, m.r, m.a);
  auto div = [&](__m128i x) {
    x = _mm_add_epi16(x, one);
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
  };
  auto two = [&](__m128i s, __m128i d) {
    s = div(_mm_mullo_epi16(s, mod));
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    return _mm_add_epi16(div(_mm_mullo_epi16(d, _mm_sub_epi16(full, alpha))), s);
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i lo = two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    // The sums stay below 511, so the unsigned saturation cuts them at 255 as the scalar form does.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
  if (i < n) {
    // The last one to three pixels of the row go through the same lanes, padded.
    alignas(16) uint32_t s4[4] = {}, d4[4] = {};
    const int rest = n - i;
    for (int k = 0; k < rest; ++k) s4[k] = src[i + k], d4[k] = dst[i + k];
    const __m128i s = _mm_load_si128(reinterpret_cast<const __m128i*>(s4));
    const __m128i d = _mm_load_si128(reinterpret_cast<const __m128i*>(d4));
    const __m128i lo = two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    _mm_store_si128(reinterpret_cast<__m128i*>(d4), _mm_packus_epi16(lo, hi));
    for (int k = 0; k < rest; ++k) dst[i + k] = d4[k];
  }
#else
  for (; i < n; ++i) dst[i] = blend_pixel(src[i], dst[i], m);
#endif
}

}  // namespace soft_blit
