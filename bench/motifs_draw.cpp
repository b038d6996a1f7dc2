// Speed of the festival scenes' drawing: one window frame of each scene from a warm cache through SDL's
// software renderer, the same frame with its pictures painted first (a new window size), and the still
// picture of the PNG export.
#include "scene/motifs/motifs.h"

#include <algorithm>

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>
#include <plutovg.h>

#include "draw_target.h"
#include "scene/units.h"

namespace {

constexpr int kW = 672, kH = 1000;  // the window of a 1000 pixel high scene

struct Target : DrawTarget {
  Target() : DrawTarget(kW, kH) {}
  void frame(int motif) {
    gpu::begin_frame();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    float u = std::min(kW / scene::kWidth, kH / scene::kTreeHeight);
    motifs::draw(motif, (kW - scene::kWidth * u) / 2, kH - u, u, "bench");
    SDL_FlushRenderer(renderer);
  }
};

// A scene after six seconds: candles lit, particles and glints under way.
void prepare(int motif) {
  motifs::set_options(motifs::Options{});
  for (int n = 0; n < 300; ++n) motifs::update(motif, 0.02f);
}

void BM_FrameWarm(benchmark::State& state) {
  int motif = static_cast<int>(state.range(0));
  prepare(motif);
  Target t;
  t.frame(motif);
  for (auto _ : state) t.frame(motif);
}
BENCHMARK(BM_FrameWarm)->ArgName("motif")->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

void BM_FrameCold(benchmark::State& state) {
  int motif = static_cast<int>(state.range(0));
  prepare(motif);
  Target t;
  for (auto _ : state) {
    t.frame(motif);
    state.PauseTiming();
    gpu::destroy(t.ctx);
    t.ctx = gpu::create(t.renderer);
    gpu::use(t.ctx);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FrameCold)->ArgName("motif")->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

void BM_StillPicture(benchmark::State& state) {
  int motif = static_cast<int>(state.range(0));
  prepare(motif);
  plutovg_surface_t* surface = plutovg_surface_create(kW, kH);
  for (auto _ : state) {
    plutovg_canvas_t* canvas = plutovg_canvas_create(surface);
    float u = std::min(kW / scene::kWidth, kH / scene::kTreeHeight);
    plutovg_canvas_translate(canvas, (kW - scene::kWidth * u) / 2, kH - u);
    plutovg_canvas_scale(canvas, u, u);
    motifs::paint_cpu(canvas, motif);
    plutovg_canvas_destroy(canvas);
  }
  plutovg_surface_destroy(surface);
}
BENCHMARK(BM_StillPicture)->ArgName("motif")->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

}  // namespace
