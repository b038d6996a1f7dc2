// Gallery pages of the four festival scenes as a whole: the still picture of the PNG export, and one
// window frame of the tree's drawing with the scene chosen, through SDL's software renderer, after a few
// seconds of animation and a click.
#include "gallery.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL3/SDL.h>
#include <plutovg.h>

#include "render/gpu.h"
#include "render/png_file.h"
#include "render/text.h"
#include "scene/motifs/motifs.h"
#include "scene/tree/tree.h"
#include "scene/tree/tree_draw.h"
#include "scene/units.h"

namespace gallery {

namespace {

// The size of `--render-tree ... 1000`; the scene box is placed as the tree window places it.
constexpr int kW = 672, kH = 1000;

struct Placement {
  float ox, oy, u;
};

Placement place(int w, int h) {
  float u = std::min(w / scene::kWidth, h / scene::kTreeHeight);
  return {(w - scene::kWidth * u) / 2, h - u, u};
}

struct View {
  const char* name;
  int motif;
  float click_x, click_y;  // a click shortly before the frame, to show its effect
};
constexpr View kViews[] = {{"hanukkah", motifs::hanukkah, 0.57f, 0.9f},
                           {"diwali", motifs::diwali, 0.45f, 0.3f},
                           {"ramadan", motifs::ramadan, 0.12f, 0.5f},
                           {"lunar", motifs::lunar, 0.4f, 0.12f}};

void run(float seconds) {
  for (int n = static_cast<int>(seconds / 0.02f); n > 0; --n) tree::update(0.02f);
}

void still_page(const std::string& dir, const View& v) {
  Placement p = place(kW, kH);
  page(dir, std::string("fest_still_") + v.name, kW, kH, [&](plutovg_canvas* c) {
    plutovg_canvas_translate(c, p.ox, p.oy);
    plutovg_canvas_scale(c, p.u, p.u);
    motifs::paint_cpu(c, v.motif);
  });
}

// The window's frame over an evening desktop, since its glows add light to whatever lies below.
bool frame_page(const std::string& dir, const View& v) {
  SDL_Surface* surface = SDL_CreateSurface(kW, kH, SDL_PIXELFORMAT_ABGR8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "gallery: no software renderer: %s\n", SDL_GetError());
    SDL_DestroySurface(surface);
    return false;
  }
  SDL_SetRenderDrawColor(renderer, 31, 36, 61, 255);
  SDL_RenderClear(renderer);
  gpu::Ctx* ctx = gpu::create(renderer);
  gpu::use(ctx);
  gpu::begin_frame();
  tree::draw(kW, kH);
  SDL_RenderPresent(renderer);
  gpu::destroy(ctx);
  SDL_DestroyRenderer(renderer);
  std::string path = dir + "/fest_frame_" + v.name + ".png";
  // R, G, B, A bytes in rows without padding, as the PNG writer takes them
  bool ok = surface->pitch == 4 * kW && png_file::write_rgba(path, static_cast<const uint8_t*>(surface->pixels), kW, kH);
  SDL_DestroySurface(surface);
  if (!ok) std::fprintf(stderr, "gallery: cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace

void festival_views(const std::string& dir) {
  bool text_ready = text::init();  // the dreidel's letter
  Placement p = place(kW, kH);
  for (const View& v : kViews) {
    tree::init(scene::kDefaultSeed);
    tree::Options o;
    o.motif = v.motif;
    tree::set_options(o);
    motifs::set_options(motifs::Options{});
    still_page(dir, v);
    run(6);
    tree::motif_click(p.ox + v.click_x * p.u, p.oy + v.click_y * p.u, kW, kH);
    run(0.5f);
    frame_page(dir, v);
  }
  if (text_ready) text::shutdown();
}

}  // namespace gallery
