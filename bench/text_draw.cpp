// Speed of text and sprites: a greeting rasterised by the engine, drawn through a context's cache cold and
// cached, and a frame of 200 cached sprites through SDL's software renderer.
#include <string>

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include "draw_target.h"
#include "render/gpu.h"
#include "render/text.h"

namespace {

const std::string kGreeting = "Frohe Weihnachten und ein gutes neues Jahr!";
constexpr float kGreetingPx = 28;
constexpr int kW = 800, kH = 600;

struct Target : DrawTarget {
  Target() : DrawTarget(kW, kH) {}
};

void BM_TextRender(benchmark::State& state) {
  text::init();
  for (auto _ : state) benchmark::DoNotOptimize(text::render(kGreeting, kGreetingPx, state.range(0) != 0));
}
BENCHMARK(BM_TextRender)->ArgName("bold")->Arg(0)->Arg(1);

void BM_TextDrawCold(benchmark::State& state) {
  Target t;
  for (auto _ : state) {
    gpu::text(kGreeting, kGreetingPx, false, 10, 10, {1, 1, 1, 1}, gpu::kAlignLeft);
    SDL_FlushRenderer(t.renderer);
    state.PauseTiming();
    gpu::destroy(t.ctx);
    t.ctx = gpu::create(t.renderer);
    gpu::use(t.ctx);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TextDrawCold);

void BM_TextDrawCached(benchmark::State& state) {
  Target t;
  gpu::text(kGreeting, kGreetingPx, false, 10, 10, {1, 1, 1, 1}, gpu::kAlignLeft);
  for (auto _ : state) {
    gpu::text(kGreeting, kGreetingPx, false, 10, 10, {1, 1, 1, 1}, gpu::kAlignLeft);
    SDL_FlushRenderer(t.renderer);
  }
}
BENCHMARK(BM_TextDrawCached);

// One frame of 200 sprites from 20 cached pictures, none or a third of them turned, flushed to the target.
void BM_SpriteFrame200(benchmark::State& state) {
  Target t;
  auto painter = [](plutovg_canvas_t* canvas, int w, int h) {
    plutovg_canvas_set_rgba(canvas, 0.9f, 0.3f, 0.2f, 1);
    plutovg_canvas_arc(canvas, w * 0.5f, h * 0.5f, w * 0.45f, 0, 6.2832f, false);
    plutovg_canvas_fill(canvas);
  };
  std::string keys[20];
  for (int k = 0; k < 20; ++k) keys[k] = "bench|" + std::to_string(k);
  for (auto _ : state) {
    gpu::begin_frame();
    for (int i = 0; i < 200; ++i) {
      float x = float((i * 37) % kW), y = float((i * 53) % kH);
      float angle = state.range(0) && i % 3 == 0 ? float(i % 90) : 0;
      gpu::sprite(keys[i % 20], 48, 48, painter, x, y, 40, 40, angle, 0.5f, 0.5f, 0.9f);
    }
    SDL_FlushRenderer(t.renderer);
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_SpriteFrame200)->ArgName("turned")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
