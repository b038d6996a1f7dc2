// The scene's small premultiplied copies into a software frame, side by side: road 0 is SDL's software
// renderer, road 1 soft_blit, which gives the same bytes. Each iteration draws kCopies copies at spread
// angles and places into a frame of the default window's size.
#include <cmath>
#include <cstdint>
#include <vector>

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include "render/soft_blit.h"

namespace {

constexpr int kFrameW = 244;  // the default window on a 1080-line screen
constexpr int kFrameH = 363;
constexpr int kCopies = 32;

// A premultiplied white dot, full at the centre and gone at the edge, or a mottled square ornament.
std::vector<uint32_t> picture(int n, bool dot) {
  std::vector<uint32_t> p(size_t(n) * n);
  const float c = n * 0.5f;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
      const uint32_t a = d >= 1 ? 0 : uint32_t(255 * (1 - d) * (1 - d) + 0.5f);
      const uint32_t v = dot ? a : a * uint32_t((x * 7 + y * 13) % 256) / 255;
      p[size_t(y) * n + x] = a << 24 | v << 16 | (dot ? v : a / 2) << 8 | v;
    }
  }
  return p;
}

struct Bench {
  SDL_Surface* surface = SDL_CreateSurface(kFrameW, kFrameH, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  SDL_Texture* texture = nullptr;
  std::vector<uint32_t> pixels;
  int n = 0;
  soft_blit::Mod mod;

  Bench(int size, bool dot, soft_blit::Mod m) : pixels(picture(size, dot)), n(size), mod(m) {
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, n, n);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), n * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND_PREMULTIPLIED);
    SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_LINEAR);
    SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(texture, mod.a);
  }
  ~Bench() {
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroySurface(surface);
  }
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;

  soft_blit::Frame frame() const {
    return {static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
  }
  // The i-th copy's rectangle, spread over the frame.
  SDL_FRect place(int i) const {
    return {float((i * 37) % (kFrameW - n)) + 0.25f, float((i * 71) % (kFrameH - n)) + 0.5f, float(n),
            float(n)};
  }
};

// Rotated copies about their middles; args: picture size, tinted, road.
void BM_Rotated(benchmark::State& state) {
  const int n = int(state.range(0));
  const soft_blit::Mod mod = state.range(1) ? soft_blit::Mod{200, 171, 96, 200} : soft_blit::Mod{};
  Bench b(n, false, mod);
  const soft_blit::Pixels src{b.pixels.data(), n, n, n};
  const SDL_FPoint centre{n * 0.5f, n * 0.5f};
  const bool ours = state.range(2) != 0;
  for (auto _ : state) {
    for (int i = 0; i < kCopies; ++i) {
      const SDL_FRect r = b.place(i);
      const double angle = -40 + i * 2.7;
      if (ours) {
        soft_blit::blend_rotated(src, b.frame(), int(r.x), int(r.y), angle, centre.x, centre.y, b.mod);
      } else {
        SDL_RenderTextureRotated(b.renderer, b.texture, nullptr, &r, angle, &centre, SDL_FLIP_NONE);
      }
    }
    SDL_FlushRenderer(b.renderer);
    benchmark::DoNotOptimize(b.surface->pixels);
  }
  state.SetItemsProcessed(state.iterations() * kCopies);  // copies per second
}
BENCHMARK(BM_Rotated)
    ->ArgNames({"size", "tinted", "road"})
    ->Args({15, 1, 0})
    ->Args({15, 1, 1})
    ->Args({27, 0, 0})
    ->Args({27, 0, 1})
    ->Unit(benchmark::kMicrosecond);

// Tinted unscaled copies of the 16-pixel soft dot; arg: road.
void BM_Unrotated(benchmark::State& state) {
  constexpr int kDot = 16;
  Bench b(kDot, true, soft_blit::Mod{255, 230, 160, 180});
  const soft_blit::Pixels src{b.pixels.data(), kDot, kDot, kDot};
  const bool ours = state.range(0) != 0;
  for (auto _ : state) {
    for (int i = 0; i < kCopies; ++i) {
      const SDL_FRect r = b.place(i);
      if (ours) {
        soft_blit::blend(src, b.frame(), int(r.x), int(r.y), b.mod);
      } else {
        SDL_RenderTexture(b.renderer, b.texture, nullptr, &r);
      }
    }
    SDL_FlushRenderer(b.renderer);
    benchmark::DoNotOptimize(b.surface->pixels);
  }
  state.SetItemsProcessed(state.iterations() * kCopies);
}
BENCHMARK(BM_Unrotated)->ArgName("road")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
