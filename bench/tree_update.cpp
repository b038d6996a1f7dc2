// What one frame of the scene's animation and one pointer lookup cost: both run on every frame or
// pointer event, in the same main-loop turn as the drawing.
#include <benchmark/benchmark.h>

#include "scene/tree/tree.h"
#include "scene/units.h"

namespace {

// A busy frame: New Year fireworks, a full tree of ornaments, falling snow and twinkling lights.
void BM_UpdateFrame(benchmark::State& state) {
  tree::init(scene::kDefaultSeed);
  for (int i = 0; i < 60; ++i) tree::add_ornament(i % tree::kOrnamentKinds);
  tree::Fest f;
  f.kind = 2;
  f.fireworks = true;
  tree::set_fest(f);
  for (auto _ : state) tree::update(0.02f);
}
BENCHMARK(BM_UpdateFrame)->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& state) {
  tree::init(scene::kDefaultSeed);
  for (int i = 0; i < 60; ++i) tree::add_ornament(i % tree::kOrnamentKinds);
  float x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tree::hit(x, 600, 740, 1100));
    x = x > 740 ? 0 : x + 7;
  }
}
BENCHMARK(BM_HitTest);

}  // namespace
