// Gallery pages of the festival painters: every scene background and sprite with its variants.
#include "gallery.h"

#include <cmath>
#include <string>

#include <plutovg.h>

#include "scene/motifs/motifs.h"
#include "scene/motifs/motifs_paint.h"
#include "scene/units.h"

namespace gallery {

namespace {

// Paints the festival backgrounds, the lanterns and the small sprites, one file per variant. Each
// background page starts from default options, changes the few that its scene shows, stores them
// with `set_options` and also passes them to `paint_still`. Lantern pages take their size from
// `lantern_picture`, while sprites are painted at fixed pixel sizes without a transform. The motif
// numbers 1 to 4 given to `scene_page` select the menorah, Diwali, Ramadan and lunar backgrounds.
constexpr float kSceneUnit = 900;    // pixels per scene unit of a background page
constexpr float kLanternUnit = 1400;  // lanterns larger still, their trim is small

// White masks are shown over a dusk backdrop; on transparency they would be invisible.
void on_dusk(plutovg_canvas* canvas, int w, int h) {
  // Fills the whole page, so it must run before the mask is painted or it would cover it.
  plutovg_canvas_rect(canvas, 0, 0, w, h);
  plutovg_canvas_set_rgba(canvas, 0.12f, 0.14f, 0.24f, 1);
  plutovg_canvas_fill(canvas);
}

void scene_page(const std::string& dir, const std::string& name, int motif, const motifs::Options& o) {
  // Comes before `diwali_diyas`, which takes no arguments: the page's options can reach it only as
  // stored state. They stay set afterwards, so each page stores its own.
  motifs::set_options(o);
  std::vector<motifs::Flame> lamps = motifs::diwali_diyas();
  // The page is one scene unit high, 900 pixels, and `scene::kWidth` units wide, rounded to the
  // nearest pixel.
  int w = static_cast<int>(std::lround(scene::kWidth * kSceneUnit)), h = static_cast<int>(kSceneUnit);
  page(dir, name, w, h, [&](plutovg_canvas* c) { motifs::paint_still(c, motif, 0, 0, kSceneUnit, o, lamps); });
}

void scene_pages(const std::string& dir) {
  // Three metals with three cloths make nine pages.
  for (int metal = 0; metal < 3; ++metal)
    for (int cloth = 0; cloth < 3; ++cloth) {
      motifs::Options o;
      o.metal = metal;
      o.cloth = cloth;
      scene_page(dir, "fest_menorah_metal" + std::to_string(metal) + "_cloth" + std::to_string(cloth), 1, o);
    }
  for (int rangoli = 0; rangoli < 3; ++rangoli)
    for (int garland = 0; garland < 2; ++garland) {
      motifs::Options o;
      o.rangoli = rangoli;
      o.garland = garland;
      // The diyas follow the rangoli instead of having a loop of their own: rangoli 1 gets 0,
      // rangoli 0 and 2 get 1. Both values appear while the section stays at six pages instead of
      // twelve.
      o.diyas = rangoli == 1 ? 0 : 1;
      scene_page(dir, "fest_diwali_rangoli" + std::to_string(rangoli) + "_garland" + std::to_string(garland) +
                          "_diyas" + std::to_string(o.diyas),
                 2, o);
    }
  for (int crescent = 0; crescent < 2; ++crescent)
    for (int string = 0; string < 2; ++string) {
      motifs::Options o;
      o.crescent = crescent;
      o.string = string;
      scene_page(dir, "fest_ramadan_crescent" + std::to_string(crescent) + "_string" + std::to_string(string), 3, o);
    }
  for (int blossom = 0; blossom < 3; ++blossom)
    for (int oranges = 0; oranges < 2; ++oranges) {
      motifs::Options o;
      o.blossom = blossom;
      o.oranges = oranges;
      scene_page(dir, "fest_lunar_blossom" + std::to_string(blossom) + "_oranges" + std::to_string(oranges), 4, o);
    }
}

void lantern_pages(const std::string& dir) {
  // Measures and paints with the same lantern and the same unit, since the canvas has to fit the
  // picture. Capturing by reference is fine because `page` calls the painter before it returns.
  auto one = [&](const std::string& name, const motifs::Lantern& l, int glass, int kcol) {
    motifs::PictureSize size = motifs::lantern_picture(l, kLanternUnit);
    page(dir, name, size.w, size.h,
         [&](plutovg_canvas* c) { motifs::paint_lantern_px(c, size.w, l, kLanternUnit, glass, kcol); });
  };
  // Each lantern kind varies through a different input: the fanous through `glass`, the red
  // lantern through the last member of its `Lantern`, the star through `kcol`. The inputs not
  // being varied stay 0.
  for (int glass = 0; glass < 3; ++glass)
    one("fest_fanous_glass" + std::to_string(glass), {0, 0, 0.04f, motifs::fanous, 1, 0, 0}, glass, 0);
  for (int color = 0; color < 3; ++color)
    one("fest_red_lantern_color" + std::to_string(color), {0, 0, 0.04f, motifs::red_lantern, 1, 0, color}, 0, 0);
  for (int kcol = 0; kcol < 3; ++kcol)
    one("fest_star_lantern_kcol" + std::to_string(kcol), {0, 0, 0.04f, motifs::star_lantern, 1, 0, 0}, 0, kcol);
}

void sprite_pages(const std::string& dir) {
  // a candle as the drawing sizes it at 2000 pixels per unit
  constexpr int kCandleW = 40, kCandleH = 230;
  // Candles 0 and 1 are painted with plain white as the colour argument; candle 2 is shown below
  // with `candle_color` 0 to 7.
  for (int candles = 0; candles < 2; ++candles)
    page(dir, "fest_candle" + std::to_string(candles), kCandleW, kCandleH,
         [&](plutovg_canvas* c) { motifs::paint_candle(c, kCandleW, kCandleH, candles, {1, 1, 1, 1}); });
  for (int i = 0; i < 8; ++i)
    page(dir, "fest_candle2_color" + std::to_string(i), kCandleW, kCandleH,
         [&](plutovg_canvas* c) { motifs::paint_candle(c, kCandleW, kCandleH, 2, motifs::candle_color(i)); });
  for (int metal = 0; metal < 3; ++metal)
    page(dir, "fest_cup_metal" + std::to_string(metal), 144, 88,
         [&](plutovg_canvas* c) { motifs::paint_cup(c, 144, 88, metal); });
  page(dir, "fest_dreidel", 220, 340, [](plutovg_canvas* c) { motifs::dreidel_body(c, 220, 340); });
  page(dir, "fest_coin", 192, 192, [](plutovg_canvas* c) { motifs::paint_coin_px(c, 192, 192); });
  page(dir, "fest_petal", 96, 132, [](plutovg_canvas* c) { motifs::paint_petal(c, 96, 132); });
  // The mask painters share one signature, so a plain function pointer is enough and one loop
  // serves them all. `paint_pool` is listed twice to show it both wide and tall.
  struct Mask {
    const char* name;
    int w, h;
    void (*paint)(plutovg_canvas*, int, int);
  };
  static constexpr Mask kMasks[] = {
      {"fest_flame_mask", 76, 176, motifs::paint_flame_mask},
      {"fest_sparkle_mask", 152, 152, motifs::paint_sparkle_mask},
      {"fest_pool_lamp", 520, 180, motifs::paint_pool},  // under an oil lamp, wide
      {"fest_pool_flame", 200, 260, motifs::paint_pool},  // behind a flame, tall
  };
  for (const Mask& m : kMasks)
    page(dir, m.name, m.w, m.h, [&](plutovg_canvas* c) {
      // The backdrop goes down first, and the mask is then painted over it at the same size.
      on_dusk(c, m.w, m.h);
      m.paint(c, m.w, m.h);
    });
}

}  // namespace

// The order affects only the sequence in which files are written, since background pages set their
// own options and the other sections pass theirs as arguments.
void festival_pages(const std::string& dir) {
  scene_pages(dir);
  lantern_pages(dir);
  sprite_pages(dir);
}

}  // namespace gallery
