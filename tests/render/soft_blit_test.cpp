// Premultiplied copies blended by soft_blit equal, byte for byte, what SDL's software renderer draws for
// the same texture, rectangle, angle, centre and modulation onto the same half-transparent frame.
#include "render/soft_blit.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

namespace {

constexpr int kFrame = 112;  // the largest picture, rotated about its middle, fits inside with room
constexpr int kShownFailures = 30;

struct Size {
  int w, h;
};
// Where the centre lies, as a fraction of the picture plus pixels.
struct Centre {
  const char* name;
  float fx, fy, px, py;
};
// Where the rectangle's top-left lies: a fraction of the free frame (0 left or top, 1 right or bottom) plus
// a fraction of the picture plus pixels; the fractional pixels check that SDL truncates toward zero.
struct Place {
  const char* name;
  float fx, fy, wx, wy, px, py;
};
struct NamedMod {
  const char* name;
  soft_blit::Mod mod;
};

const Size kSizes[] = {{1, 1}, {2, 2}, {3, 5}, {15, 15}, {16, 17}, {40, 60}};
const double kAngles[] = {0.01, -0.3, 3.7, -12.5, 45, 89.99, 90, 180, 270, -90, 359.9, 360, 725, NAN};
const Centre kCentres[] = {
    {"middle", 0.5f, 0.5f, 0, 0}, {"corner", 0, 0, 0, 0}, {"outside", -0.37f, 1.6f, -3.3f, 2.7f}};
const Place kPlaces[] = {
    {"inside", 0.5f, 0.5f, 0, 0, 0.6f, 0.3f},      {"off left", 0, 0.5f, -0.5f, 0, -0.7f, 0},
    {"off right", 1, 0.5f, 0.5f, 0, 0.4f, 0},      {"off top", 0.5f, 0, 0, -0.5f, 0, -1.2f},
    {"off bottom", 0.5f, 1, 0, 0.5f, 0, 0.8f},     {"off top-left corner", 0, 0, -0.6f, -0.6f, -0.5f, -0.5f},
    {"wholly outside", 0, 0, -4, 3, -400.5f, 900},
};
const NamedMod kMods[] = {
    {"none", {255, 255, 255, 255}},  {"colour", {255, 180, 40, 255}},
    {"alpha", {255, 255, 255, 140}}, {"colour and alpha", {90, 200, 255, 77}},
    {"alpha 0", {255, 128, 0, 0}},
};

// A small deterministic sequence for picture contents.
struct Lcg {
  uint32_t s;
  uint32_t next(uint32_t n) {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) % n;
  }
};

// Premultiplied pixels (each colour at most its alpha), with fully clear and fully opaque ones and some
// additive light, whose colour exceeds its alpha as the scene's glows do.
std::vector<uint32_t> picture(int w, int h, uint32_t seed) {
  Lcg g{seed};
  std::vector<uint32_t> p(size_t(w) * h);
  for (uint32_t& px : p) {
    const uint32_t kind = g.next(8);
    const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? g.next(40) : g.next(256);
    const uint32_t top = kind == 2 ? 256 : a + 1;
    const uint32_t r = g.next(top), gr = g.next(top), b = g.next(top);
    px = a << 24 | r << 16 | gr << 8 | b;
  }
  return p;
}

// A half-transparent gradient, premultiplied.
uint32_t background(int x, int y) {
  const uint32_t a = 90 + uint32_t(x + 2 * y) % 100;
  return a << 24 | (a * x / kFrame) << 16 | (a * y / kFrame) << 8 | a / 2;
}

class SoftBlit : public testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateSurface(kFrame, kFrame, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    frame_.resize(size_t(kFrame) * kFrame);
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroySurface(surface_);
  }

  struct Outcome {
    std::string differs;  // empty when both frames are equal, else how many pixels differ and where first
    bool drawn = false;   // SDL changed the frame at all
  };

  // Draws the picture through SDL (rotated when `rotated`) and through soft_blit onto the same background.
  Outcome compare(const std::vector<uint32_t>& pixels, Size size, SDL_FRect dst, bool rotated, double angle,
                  SDL_FPoint centre, soft_blit::Mod mod) {
    for (int y = 0; y < kFrame; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<char*>(surface_->pixels) + y * surface_->pitch);
      for (int x = 0; x < kFrame; ++x) row[x] = frame_[size_t(y) * kFrame + x] = background(x, y);
    }
    // The texture as the drawing layer uploads its cached pictures.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size.w, size.h);
    if (!texture) return {std::string("no texture: ") + SDL_GetError()};
    SDL_UpdateTexture(texture, nullptr, pixels.data(), size.w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND_PREMULTIPLIED);
    SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_LINEAR);
    SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(texture, mod.a);
    if (rotated) {
      SDL_RenderTextureRotated(renderer_, texture, nullptr, &dst, angle, &centre, SDL_FLIP_NONE);
    } else {
      SDL_RenderTexture(renderer_, texture, nullptr, &dst);
    }
    SDL_FlushRenderer(renderer_);
    SDL_DestroyTexture(texture);

    const soft_blit::Pixels src{pixels.data(), size.w, size.h, size.w};
    const soft_blit::Frame frame{frame_.data(), kFrame, kFrame, kFrame};
    const int x = int(dst.x), y = int(dst.y);
    if (rotated) {
      soft_blit::blend_rotated(src, frame, x, y, angle, centre.x, centre.y, mod);
    } else {
      soft_blit::blend(src, frame, x, y, mod);
    }

    Outcome out;
    int differing = 0;
    char first[160] = "";
    for (int py = 0; py < kFrame; ++py) {
      const auto* row =
          reinterpret_cast<const uint32_t*>(static_cast<char*>(surface_->pixels) + py * surface_->pitch);
      for (int px = 0; px < kFrame; ++px) {
        const uint32_t want = row[px], got = frame_[size_t(py) * kFrame + px];
        out.drawn |= want != background(px, py);
        if (want == got) continue;
        if (differing++ == 0) {
          std::snprintf(first, sizeof first, "first at (%d, %d): SDL %08x, soft_blit %08x", px, py, want,
                        got);
        }
      }
    }
    if (differing) out.differs = std::to_string(differing) + " pixels differ, " + first;
    return out;
  }

  // Runs every size, place, centre and modulation for each angle; reports each failing row. A picture of
  // at least 3 × 3 placed inside and turned by a finite angle about its middle must change the frame, so
  // equal frames never mean that neither drew.
  void sweep(bool rotated, const std::vector<double>& angles) {
    int failures = 0;
    for (Size size : kSizes) {
      for (size_t ai = 0; ai < angles.size(); ++ai) {
        const std::vector<uint32_t> pixels =
            picture(size.w, size.h, uint32_t(size.w * 131 + size.h * 7 + ai));
        // An unrotated copy has no centre.
        for (size_t ci = 0; ci < (rotated ? std::size(kCentres) : 1); ++ci) {
          const Centre& c = kCentres[ci];
          const SDL_FPoint centre{c.fx * size.w + c.px, c.fy * size.h + c.py};
          for (const Place& p : kPlaces) {
            const SDL_FRect dst{p.fx * (kFrame - size.w) + p.wx * size.w + p.px,
                                p.fy * (kFrame - size.h) + p.wy * size.h + p.py, float(size.w),
                                float(size.h)};
            for (const NamedMod& m : kMods) {
              const Outcome o = compare(pixels, size, dst, rotated, angles[ai], centre, m.mod);
              const bool must_show =
                  size.w >= 3 && size.h >= 3 && &p == &kPlaces[0] && ci == 0 && std::isfinite(angles[ai]);
              const std::string why = must_show && !o.drawn ? "SDL drew nothing" : o.differs;
              if (why.empty() || ++failures > kShownFailures) continue;
              ADD_FAILURE() << size.w << "x" << size.h << ", angle " << angles[ai] << ", centre " << c.name
                            << ", " << p.name << " (" << dst.x << ", " << dst.y << "), mod " << m.name << ": "
                            << why;
            }
          }
        }
      }
    }
    EXPECT_EQ(failures, 0) << "rows that differ from SDL's software renderer";
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<uint32_t> frame_;
};

TEST_F(SoftBlit, RotatedCopiesEqualSdl) {
  sweep(true, std::vector<double>(std::begin(kAngles), std::end(kAngles)));
}

TEST_F(SoftBlit, UnrotatedCopiesEqualSdl) { sweep(false, {0}); }

}  // namespace
