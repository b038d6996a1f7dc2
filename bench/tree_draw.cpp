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

// One warm idle frame: every picture is cached by the first frame, the rest is blits, dots and glows of
// the running animation. Heights 363 (the default window on a 1080-line screen) and 600; road 1 is the
// program's own, road 0 the plain one that draws every still layer on its own, as reference.
void BM_DrawFrameWarm(benchmark::State& state) {
  const int h = static_cast<int>(state.range(0));
  const int w = static_cast<int>(static_cast<float>(h) * scene::kWidth / scene::kTreeHeight);
  gpu::set_fast_layers(state.range(1) != 0);
  DrawTarget t(w, h);
  SDL_Renderer* renderer = t.renderer;
  tree::init(scene::kDefaultSeed);
  tree::set_options(tree::Options{});
  for (int i = 0; i < 150; ++i) tree::update(0.02f);
  auto frame = [&] {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    gpu::begin_frame();
    tree::draw(static_cast<float>(w), static_cast<float>(h));
    SDL_FlushRenderer(renderer);
  };
  frame();
  for (auto _ : state) {
    tree::update(0.05f);
    frame();
  }
  gpu::set_fast_layers(true);
}
BENCHMARK(BM_DrawFrameWarm)
    ->ArgNames({"height", "road"})
    ->ArgsProduct({{363, 600}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
