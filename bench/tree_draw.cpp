// Cost of the scene's pictures: the still picture painted on the CPU at three heights (it should grow
// with the pixel count), and one frame drawn from a warm cache through SDL's software renderer.
#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include "draw_target.h"
#include "scene/tree/tree.h"
#include "scene/tree/tree_draw.h"
#include "scene/units.h"

namespace {

void BM_RenderRgba(benchmark::State& state) {
  tree::init(scene::kDefaultSeed);
  tree::set_options(tree::Options{});
  const int h = static_cast<int>(state.range(0));
  const int w = static_cast<int>(static_cast<float>(h) * scene::kWidth / scene::kTreeHeight);
  for (auto _ : state) benchmark::DoNotOptimize(tree::render_rgba(w, h, false, true).data());
  state.SetItemsProcessed(state.iterations() * int64_t(w) * h);  // pixels per second
}
BENCHMARK(BM_RenderRgba)->ArgName("height")->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

// The tree window at its default size: every picture is cached by the first frame, the rest is blits,
// dots and glows of the running animation.
void BM_DrawFrameWarm(benchmark::State& state) {
  constexpr int kW = 403, kH = 600;
  DrawTarget t(kW, kH);
  SDL_Renderer* renderer = t.renderer;
  tree::init(scene::kDefaultSeed);
  tree::set_options(tree::Options{});
  for (int i = 0; i < 150; ++i) tree::update(0.02f);
  auto frame = [&] {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    gpu::begin_frame();
    tree::draw(kW, kH);
    SDL_FlushRenderer(renderer);
  };
  frame();
  for (auto _ : state) frame();
}
BENCHMARK(BM_DrawFrameWarm)->Unit(benchmark::kMillisecond);

}  // namespace
