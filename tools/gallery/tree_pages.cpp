// Gallery pages of the tree painters: the whole tree, each tier at three snow levels, trunk, ground,
// light and ray sprites and the squirrel's poses.
#include "gallery.h"

#include <cmath>
#include <functional>
#include <string>

#include <plutovg.h>

#include "scene/tree/tree.h"
#include "scene/tree/tree_paint.h"
#include "scene/units.h"

namespace gallery {

namespace {

// Paints the tree's parts, from the whole tree down to single sprites. `tree_pages` initialises
// the tree with this fixed seed before the first page, because the tier pages read the shared
// `tree::layout()`. Large parts go through `scene_page`, which maps a scene rectangle onto a
// canvas; most sprites receive their pixel size directly. The trunk's drift and the squirrel
// compute page sizes of their own from a scale.
constexpr unsigned kSeed = scene::kDefaultSeed;  // the render modes' seed

// A page showing the scene rectangle (x0, y0)..(x1, y1) at `unit` pixels per scene unit.
void scene_page(const std::string& dir, const std::string& name, float unit, float x0, float y0, float x1,
                float y1, const std::function<void(plutovg_canvas_t*)>& paint) {
  // Rounds up so that a fractional last pixel is kept; unlike the drift's page below, no margin is
  // added.
  int w = static_cast<int>(std::ceil((x1 - x0) * unit));
  int h = static_cast<int>(std::ceil((y1 - y0) * unit));
  page(dir, name, w, h, [&](plutovg_canvas_t* c) {
    // The translation precedes the scaling, so its offset must be in pixels, hence the factor
    // `unit`. The scene point (x0, y0) lands on pixel (0, 0).
    plutovg_canvas_translate(c, -x0 * unit, -y0 * unit);
    plutovg_canvas_scale(c, unit, unit);
    paint(c);
  });
}

void whole_tree_pages(const std::string& dir) {
  for (bool snow : {true, false}) {
    scene_page(dir, snow ? "tree_whole_snow" : "tree_whole_skirt", 900, 0, -0.1f, scene::kWidth, scene::kFloor,
               [&](plutovg_canvas_t* c) {
                 // Painted from back to front: ground, then the tree over it, then the drift over
                 // both. The bare variant uses the skirt, a snow level of 0 and no drift.
                 tree::paint_ground(c, snow);
                 tree::paint_back(c, snow ? 0.4f : 0);
                 if (snow) tree::paint_trunk_snow(c);
               });
  }
  scene_page(dir, "tree_back_top_detail", 3000, 0.2f, 0.08f, 0.54f, 0.34f,
             [](plutovg_canvas_t* c) { tree::paint_back(c, 0.4f); });
}

void tier_pages(const std::string& dir) {
  const tree::Layout& l = tree::layout();
  for (size_t i = 0; i < l.tiers.size(); ++i) {
    const tree::Tier& t = l.tiers[i];
    // Whole tenths keep the file names exact: 5 gives "snow5" and is passed to the painter as 0.5.
    for (int tenths : {0, 5, 10}) {
      std::string name = "tree_tier" + std::to_string(i) + "_snow" + std::to_string(tenths);
      // The page follows the tier's own height, with 0.03 units of room above and 0.05 below. The
      // width is the same for every tier, so the pages can be compared.
      scene_page(dir, name, 1600, 0.02f, t.y0 - 0.03f, 0.72f, t.y1 + 0.05f, [&](plutovg_canvas_t* c) {
        tree::paint_tier(c, t, static_cast<int>(i), static_cast<float>(tenths) / 10);
      });
    }
  }
}

void ground_pages(const std::string& dir) {
  scene_page(dir, "tree_trunk", 3000, 0.3f, 0.72f, 0.44f, 0.9f, tree::paint_trunk);
  scene_page(dir, "tree_ground_snow", 1400, 0, 0.84f, scene::kWidth, scene::kFloor,
             [](plutovg_canvas_t* c) { tree::paint_ground(c, true); });
  scene_page(dir, "tree_ground_skirt", 1400, 0, 0.84f, scene::kWidth, scene::kFloor,
             [](plutovg_canvas_t* c) { tree::paint_ground(c, false); });
  // At the size and placement the frame drawing gives the drift.
  constexpr float kUnit = 3000;
  // 0.14 and 0.04 units at 3000 pixels give 420 by 120, and the margin makes it 422 by 122.
  int w = static_cast<int>(std::ceil(0.14f * kUnit)) + 2, h = static_cast<int>(std::ceil(0.04f * kUnit)) + 2;
  page(dir, "tree_trunk_snow", w, h, [&](plutovg_canvas_t* c) {
    plutovg_canvas_scale(c, kUnit, kUnit);
    // After the scaling this offset is in scene units, so the scene point (0.3, 0.862) becomes the
    // page's corner.
    plutovg_canvas_translate(c, -0.3f, -0.862f);
    tree::paint_trunk_snow(c);
  });
}

void sprite_pages(const std::string& dir) {
  page(dir, "tree_ray", 40, 400, [](plutovg_canvas_t* c) { tree::paint_ray(c, 40, 400); });
  page(dir, "tree_sparkle", 160, 160, [](plutovg_canvas_t* c) { tree::paint_sparkle(c, 160, 160); });
  page(dir, "tree_bulb", 105, 165, [](plutovg_canvas_t* c) { tree::paint_bulb(c, 105, 165); });
  page(dir, "tree_eye", 85, 105, [](plutovg_canvas_t* c) { tree::paint_eye(c, 85, 105); });
  page(dir, "tree_teddy_ear", 120, 120,
       [](plutovg_canvas_t* c) { tree::paint_teddy_ear_sprite(c, 120, 120); });
  page(dir, "tree_squirrel_face", 150, 120,
       [](plutovg_canvas_t* c) { tree::paint_squirrel_face(c, 150, 120); });
  constexpr float kUnit = 2500;
  // 0.12 by 0.124 units at 2500 pixels make 300 by 310, or 302 by 312 with the margin. All four
  // poses share this size.
  int w = static_cast<int>(std::ceil(0.12f * kUnit)) + 2, h = static_cast<int>(std::ceil(0.124f * kUnit)) + 2;
  for (bool mirrored : {false, true}) {
    for (bool closed : {false, true}) {
      std::string name =
          std::string("tree_squirrel_") + (mirrored ? "left" : "right") + (closed ? "_shut" : "_open");
      page(dir, name, w, h, [&](plutovg_canvas_t* c) {
        // A fresh look for each pose keeps the fields not set here at their defaults. Its `scale`
        // must be the unit that the page size was computed from, or the squirrel would not fit the
        // page.
        tree::SquirrelLook look;
        look.mirrored = mirrored;
        look.scale = kUnit;
        look.eyes_closed = closed;
        tree::paint_squirrel(c, w, look);
      });
    }
  }
}

}  // namespace

void tree_pages(const std::string& dir) {
  // Has to come first: `tier_pages` takes the number and the position of the tiers from the
  // layout.
  tree::init(kSeed);
  whole_tree_pages(dir);
  tier_pages(dir);
  ground_pages(dir);
  sprite_pages(dir);
}

}  // namespace gallery
