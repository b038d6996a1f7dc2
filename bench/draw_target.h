// A drawing context over SDL's software renderer drawing into a target texture, for the drawing benchmarks.
#pragma once

#include <SDL3/SDL.h>

#include "render/gpu.h"
#include "render/soft_target.h"
#include "render/text.h"

struct DrawTarget {
  testing_render::SoftTarget soft;
  SDL_Renderer* renderer = nullptr;
  gpu::Ctx* ctx = nullptr;

  DrawTarget(int w, int h) {
    soft.open(w, h);
    renderer = soft.renderer;
    ctx = gpu::create(renderer);
    gpu::use(ctx);
    text::init();
  }
  ~DrawTarget() {
    gpu::destroy(ctx);
    soft.close();
  }
  DrawTarget(const DrawTarget&) = delete;
  DrawTarget& operator=(const DrawTarget&) = delete;
};
