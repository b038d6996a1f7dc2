// Gallery pages of the decor painters: ornaments, baubles, toppers, presents, tissue, peeking ornaments, icons.
#include "gallery.h"

#include <cmath>
#include <string>

#include <plutovg.h>

#include "scene/decor/decor.h"

namespace gallery {

namespace {

// Paints the decor painters variant by variant, with the variant's numbers built into each file
// name. `scene_page` sizes a canvas from a scene rectangle and sets the transform, so painters can
// work in scene units; pages of fixed pixel size set their own scale or hand the size to the
// painter. The two name tables are indexed by the same `kind` that is passed to the painters, so
// their order has to match the painters' numbering.
const char* const kOrnamentNames[12] = {"bauble", "angel",  "candy_cane", "bell",  "straw_star", "pine_cone",
                                        "gingerbread", "icicle", "heart", "bird", "apple", "tinsel"};
const char* const kPresentNames[6] = {"cube", "tall", "flat", "hatbox", "bag", "teddy"};

// One page showing the scene rectangle b at `unit` pixels per scene unit, as the frame drawing does.
void scene_page(const std::string& dir, const std::string& name, decor::Rect b, float unit,
                const std::function<void(plutovg_canvas*)>& paint) {
  // Rounding up keeps a fractional last pixel, and the two extra pixels leave a margin at the
  // right and bottom.
  int w = int(std::ceil((b.right - b.left) * unit)) + 2;
  int h = int(std::ceil((b.bottom - b.top) * unit)) + 2;
  page(dir, name, w, h, [&](plutovg_canvas* c) {
    // Scaling comes first, so the translation after it is in scene units and moves (b.left, b.top)
    // to pixel (0, 0).
    plutovg_canvas_scale(c, unit, unit);
    plutovg_canvas_translate(c, -b.left, -b.top);
    paint(c);
  });
}

void ornament_pages(const std::string& dir) {
  // This gives 70 / 0.021, about 3333 pixels per scene unit.
  const float r = 0.021f, unit = 70 / r;  // 70 pixels per radius
  // Kind 0 is left out because its pages also vary by pattern; the loops below paint it with
  // `paint_ball`.
  for (int kind = 1; kind < 12; ++kind) {
    for (int colour = 0; colour < decor::ornament_colors(kind); ++colour) {
      std::string name = "orn-" + std::to_string(kind) + "-" + kOrnamentNames[kind] + "-c" + std::to_string(colour);
      scene_page(dir, name, decor::ornament_bounds(kind, 0, 0, r), unit,
                 [&](plutovg_canvas* c) { decor::paint_hanging(c, kind, 0, 0, r, colour, 0, 0); });
    }
  }
  for (int colour = 0; colour < 6; ++colour) {
    for (int pattern = 0; pattern < 3; ++pattern) {
      std::string name = "orn-0-bauble-c" + std::to_string(colour) + "-p" + std::to_string(pattern);
      scene_page(dir, name, decor::ornament_bounds(0, 0, 0, r), unit,
                 [&](plutovg_canvas* c) { decor::paint_ball(c, 0, 0, r, colour, pattern, 2.718f); });
    }
  }
  // Repeats colour 3 with pattern 2 from the loop above, changing only the last argument from
  // 2.718 to 1.234, so that the two files show its effect.
  scene_page(dir, "orn-0-bauble-c3-p2-phase-1.234", decor::ornament_bounds(0, 0, 0, r), unit,
             [&](plutovg_canvas* c) { decor::paint_ball(c, 0, 0, r, 3, 2, 1.234f); });
}

void topper_pages(const std::string& dir) {
  const char* names[5] = {"gold_star", "silver_star", "spire", "bright_star", "snowflake"};
  for (int t = 0; t < 5; ++t) {
    page(dir, "topper-" + std::to_string(t) + "-" + names[t], 264, 264, [&](plutovg_canvas* c) {
      // 264 / 0.132 is 2000 pixels per unit, which puts the point (0.066, 0.066) at pixel (132,
      // 132), the middle of the page.
      plutovg_canvas_scale(c, 264 / 0.132f, 264 / 0.132f);
      decor::paint_topper(c, t, 0.066f, 0.066f);
    });
  }
}

struct Look {
  int paper, ribbon, bow;
};

void present_page(const std::string& dir, const std::string& name, int kind, Look look, bool unwrapped,
                  bool ears, float snow, float scale = 1) {
  // The position does not affect where the present lands on the page: the bounds are computed from
  // the same `x` and `yb`, and `scene_page` shifts them to the origin.
  const float unit = 3000, x = 0.3f, yb = 0.95f;
  float w, h;
  decor::present_size(kind, &w, &h);
  // Both sides are scaled before the bounds are taken, so the page shrinks together with the
  // present.
  w *= scale;
  h *= scale;
  scene_page(dir, name, decor::present_bounds(kind, x, w, h, yb, unwrapped), unit, [&](plutovg_canvas* c) {
    decor::paint_present(c, x, w, h, yb, look.paper, look.ribbon, look.bow, kind, unwrapped, ears, snow);
  });
}

void present_pages(const std::string& dir) {
  // The first three looks have bows 0, 1 and 2, so kinds that stop after three still show each of
  // these bows. The papers are all different, which keeps the file names unique although the
  // ribbon is not part of them.
  const Look looks[] = {{0, 0, 0}, {2, 3, 1}, {3, 1, 2}, {4, 4, 0}, {1, 1, 1}, {5, 0, 2}, {6, 1, 0}};
  for (int kind = 0; kind < 6; ++kind) {
    std::string base = "present-" + std::to_string(kind) + "-" + kPresentNames[kind];
    for (int i = 0; i < 7; ++i) {
      if (kind >= 3 && i >= 3) break;  // the hat box and the bag show their styles, the teddy no paper
      Look l = looks[i];
      std::string look = "-paper" + std::to_string(l.paper) + "-bow" + std::to_string(l.bow);
      present_page(dir, base + look + "-wrapped", kind, l, false, true, 0);
      present_page(dir, base + look + "-opened", kind, l, true, true, 0);
    }
    // Only kinds 0 to 2 get snow pages: two amounts at normal size, then full snow at 0.6 of the
    // size.
    if (kind <= 2) {
      present_page(dir, base + "-snow-0.3", kind, looks[0], false, true, 0.3f);
      present_page(dir, base + "-snow-1.0", kind, looks[1], false, true, 1.0f);
      present_page(dir, base + "-narrow-snow-1.0", kind, looks[2], false, true, 1.0f, 0.6f);
    }
  }
  present_page(dir, "present-5-teddy-without-ears", 5, looks[0], false, false, 0);
  page(dir, "present-5-teddy-ear", 120, 120, [](plutovg_canvas* c) {
    // Here the translation comes first and is in pixels: the origin moves to the middle of the
    // page, and 0.012 units become 36 pixels around it.
    plutovg_canvas_translate(c, 60, 60);
    plutovg_canvas_scale(c, 3000, 3000);
    decor::paint_teddy_ear(c, 0.012f);
  });
}

void tissue_and_peek_pages(const std::string& dir) {
  for (unsigned seed : {0u, 1u, 2u, 7u}) {
    page(dir, "tissue-seed" + std::to_string(seed), 400, 160, [&](plutovg_canvas* c) {
      // At 3000 pixels per unit, x = 0.0667 falls at about pixel 200, half of the page's width.
      plutovg_canvas_scale(c, 3000, 3000);
      decor::paint_tissue(c, 0.0667f, 0.1f, 0.045f, 0.03f, seed);
    });
  }
  for (int kind = 1; kind < 12; ++kind) {
    page(dir, "peek-" + std::to_string(kind) + "-" + kOrnamentNames[kind], 240, 300, [&](plutovg_canvas* c) {
      plutovg_canvas_scale(c, 3000, 3000);
      float top = decor::paint_peek(c, kind, 0.04f, 0.07f, 0.06f, 0.06f);
      // Has to be painted after the ornament in order to cover it. It starts at 0.07 * 3000 =
      // pixel 210 and reaches the page's lower edge at 300.
      plutovg_canvas_rect(c, 0, 0.07f, 0.08f, 0.03f);  // the box's front that hides the lowest third
      plutovg_canvas_set_rgba(c, 0.8f, 0.1f, 0.12f, 1);
      plutovg_canvas_fill(c);
      plutovg_canvas_rect(c, 0, top, 0.08f, 0.0004f);  // the returned top
      plutovg_canvas_set_rgba(c, 0, 0.6f, 0, 1);
      plutovg_canvas_fill(c);
    });
  }
}

void icon_pages(const std::string& dir) {
  for (int kind = 0; kind < 12; ++kind)
    page(dir, "icon-orn-" + std::to_string(kind) + "-" + kOrnamentNames[kind], 96, 96,
         [&](plutovg_canvas* c) { decor::paint_icon(c, false, kind, 96, 96, false); });
  for (int kind = 0; kind < 6; ++kind) {
    // The closed gift has no suffix in its file name; the opened one gets "-opened".
    for (bool unwrapped : {false, true}) {
      page(dir, "icon-gift-" + std::to_string(kind) + "-" + kPresentNames[kind] + (unwrapped ? "-opened" : ""), 96,
           96, [&](plutovg_canvas* c) { decor::paint_icon(c, true, kind, 96, 96, unwrapped); });
    }
  }
}

}  // namespace

void decor_pages(const std::string& dir) {
  ornament_pages(dir);
  topper_pages(dir);
  present_pages(dir);
  tissue_and_peek_pages(dir);
  icon_pages(dir);
}

}  // namespace gallery
