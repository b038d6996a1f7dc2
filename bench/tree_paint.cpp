// How long the layout build and the tree's largest pictures take: they are painted once per key, but a
// new seed, snow level or window size repaints them while the user waits.
#include <benchmark/benchmark.h>
#include <plutovg.h>

#include "scene/tree/tree.h"
#include "scene/tree/tree_paint.h"
#include "scene/units.h"

namespace {

void BM_BuildLayout(benchmark::State& state) {
  unsigned seed = 1;
  for (auto _ : state) {
    tree::init(seed++);
    benchmark::DoNotOptimize(tree::layout().baubles.data());
  }
}
BENCHMARK(BM_BuildLayout);

// The whole-window back of the tree (trunk, tiers with needles and snow, wires, garlands) at a
// window height of `state.range(0)` pixels.
void BM_PaintBack(benchmark::State& state) {
  tree::init(scene::kDefaultSeed);
  float unit = static_cast<float>(state.range(0)) / scene::kTreeHeight;
  int w = static_cast<int>(scene::kWidth * unit) + 1, h = static_cast<int>(state.range(0));
  plutovg_surface_t* surface = plutovg_surface_create(w, h);
  for (auto _ : state) {
    plutovg_canvas_t* c = plutovg_canvas_create(surface);
    plutovg_canvas_translate(c, 0, 0.1f * unit);
    plutovg_canvas_scale(c, unit, unit);
    tree::paint_back(c, 0.5f);
    plutovg_canvas_destroy(c);
  }
  plutovg_surface_destroy(surface);
}
BENCHMARK(BM_PaintBack)->Arg(300)->Arg(600)->Arg(1200)->Unit(benchmark::kMillisecond);

void BM_PaintGround(benchmark::State& state) {
  tree::init(scene::kDefaultSeed);
  float unit = 600 / scene::kTreeHeight;
  plutovg_surface_t* surface = plutovg_surface_create(static_cast<int>(scene::kWidth * unit) + 1, 600);
  for (auto _ : state) {
    plutovg_canvas_t* c = plutovg_canvas_create(surface);
    plutovg_canvas_translate(c, 0, 0.1f * unit);
    plutovg_canvas_scale(c, unit, unit);
    tree::paint_ground(c, true);
    plutovg_canvas_destroy(c);
  }
  plutovg_surface_destroy(surface);
}
BENCHMARK(BM_PaintGround)->Unit(benchmark::kMillisecond);

}  // namespace
