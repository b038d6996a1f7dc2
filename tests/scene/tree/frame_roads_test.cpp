// The faster road (still layers joined, straight-alpha still pictures) draws the same frames as the plain
// road that draws every layer on its own, through SDL's software renderer, over consecutive frames of the
// states a user sees.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "render/gpu.h"
#include "render/soft_target.h"
#include "render/text_engine.h"
#include "scene/tree/tree.h"
#include "scene/tree/tree_draw.h"
#include "scene/units.h"

namespace {

constexpr int kW = 244, kH = 363;  // the default window on a 1080-line screen
constexpr int kFrames = 6;
constexpr int kTolerance = 2;  // of 255, per channel

struct Road {
  testing_render::SoftTarget target;
  gpu::Ctx* ctx = nullptr;
  bool fast = true;
};

class FrameRoads : public testing_render::TextEngine {
 protected:
  // A fresh scene and a fresh context on each road.
  void begin_state() {
    for (Road* r : {&fast_, &plain_}) {
      ASSERT_TRUE(r->target.open(kW, kH)) << SDL_GetError();
      r->ctx = gpu::create(r->target.renderer);
    }
    plain_.fast = false;
    tree::init(scene::kDefaultSeed);
    tree::set_options(tree::Options{});
    tree::set_fest(tree::Fest{});
    tree::set_snow(0.45f);
    for (int i = 0; i < 100; ++i) tree::update(0.02f);
  }
  void end_state() {
    tree::cancel_place();
    if (tree::dragging()) tree::drop();
    for (Road* r : {&fast_, &plain_}) {
      gpu::destroy(r->ctx);
      r->ctx = nullptr;
      r->target.close();
    }
    gpu::set_fast_layers(true);
  }

  // The frame's premultiplied 0xAARRGGBB pixels as the road draws it.
  std::vector<Uint32> draw(Road& r) {
    gpu::set_fast_layers(r.fast);
    gpu::use(r.ctx);
    r.target.clear();
    gpu::begin_frame();
    tree::draw(kW, kH);
    std::vector<Uint32> out;
    SDL_Surface* shot = SDL_RenderReadPixels(r.target.renderer, nullptr);
    if (!shot) return out;
    SDL_Surface* argb = SDL_ConvertSurface(shot, SDL_PIXELFORMAT_ARGB8888);
    SDL_DestroySurface(shot);
    if (!argb) return out;
    out.resize(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        out[size_t(y) * kW + x] = static_cast<const Uint32*>(argb->pixels)[size_t(y) * (argb->pitch / 4) + x];
    SDL_DestroySurface(argb);
    return out;
  }

  // The largest difference of one channel between the two roads, over kFrames frames 0.05 s apart.
  int worst_over_frames() {
    int worst = 0;
    for (int n = 0; n < kFrames; ++n) {
      tree::update(0.05f);
      const std::vector<Uint32> a = draw(fast_), b = draw(plain_);
      if (a.size() != b.size() || a.empty()) return 256;
      for (size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 8, 16, 24})
          worst = std::max(worst, std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255)));
    }
    return worst;
  }

  Road fast_, plain_;
};

TEST_F(FrameRoads, EqualWithinTwoOf255InEveryState) {
  struct State {
    const char* what;
    std::function<void()> enter;
  };
  const State states[] = {
      {"the plain tree", [] {}},
      {"presents and the greeting band",
       [] {
         for (int k = 0; k < tree::kPresentKinds; ++k) tree::add_present(k, 0.1f + 0.1f * k, 0.97f);
         tree::set_fest(tree::Fest{.kind = 1, .greeting = "Frohe Weihnachten"});
       }},
      {"festival scene 1", [] { tree::set_options(tree::Options{.motif = 1}); }},
      {"festival scene 2", [] { tree::set_options(tree::Options{.motif = 2}); }},
      {"festival scene 3", [] { tree::set_options(tree::Options{.motif = 3}); }},
      {"festival scene 4", [] { tree::set_options(tree::Options{.motif = 4}); }},
      {"an ornament dragged",
       [] {
         EXPECT_TRUE(tree::grab(100));
         tree::drag(0.4f * kW, 0.5f * kH, kW, kH);
       }},
      {"a present being placed",
       [] {
         tree::start_place(1, 0);
         tree::drag(0.5f * kW, 0.9f * kH, kW, kH);
       }},
      {"a shaken tree", [] { tree::shake(); }},
      {"fireworks",
       [] {
         tree::set_fest(tree::Fest{.kind = 1, .greeting = "", .fireworks = true});
         for (int i = 0; i < 400; ++i) tree::update(0.05f);
       }},
  };
  for (const State& s : states) {
    begin_state();
    s.enter();
    EXPECT_LE(worst_over_frames(), kTolerance) << s.what;
    end_state();
  }
}

}  // namespace
