// The tree's painters: every picture stays inside the size its caller gives it, snow caps are never lost,
// and one seed always paints the same pixels.
#include "scene/tree/tree_paint.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <plutovg.h>

#include "scene/tree/tree.h"
#include "scene/tree/tree_internal.h"

namespace {

using Painter = std::function<void(plutovg_canvas_t*)>;

// Premultiplied ARGB pixels of a w by h picture painted into a canvas `margin` pixels larger on each side.
struct Picture {
  // The size w by h leaves out the margin, while px holds w + 2 * margin pixels a row with no gap
  // between rows.
  int w, h, margin;
  std::vector<std::uint32_t> px;
  // Coordinates count from the picture's own corner, so -margin up to w + margin - 1 is valid and
  // nothing checks it. With w = 10 and margin = 4 a row has 18 pixels, and at(0, 0) reads index 4
  // * 18 + 4 = 76.
  std::uint32_t at(int x, int y) const { return px[(y + margin) * (w + 2 * margin) + (x + margin)]; }
};

// Runs the painter once, before returning, so painters handed in here may capture locals by
// reference. Paint that lands beyond the margin is clipped by the surface and leaves no trace in
// the result.
Picture paint(int w, int h, int margin, const Painter& painter) {
  int cw = w + 2 * margin, ch = h + 2 * margin;
  plutovg_surface_t* s = plutovg_surface_create(cw, ch);
  plutovg_canvas_t* c = plutovg_canvas_create(s);
  plutovg_canvas_translate(c, static_cast<float>(margin), static_cast<float>(margin));
  painter(c);
  plutovg_canvas_destroy(c);
  // The pixels are copied out because the surface owns its data and is destroyed before the
  // return.
  Picture p{w, h, margin, std::vector<std::uint32_t>(static_cast<size_t>(cw) * ch)};
  const unsigned char* data = plutovg_surface_get_data(s);
  // The stride is in bytes and may be larger than four times the width, so each source row is
  // found through it.
  int stride = plutovg_surface_get_stride(s);
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x)
      p.px[static_cast<size_t>(y) * cw + x] = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
  plutovg_surface_destroy(s);
  return p;
}

// Expects the colour bytes to be premultiplied, so red can't exceed alpha: a high red value also
// proves that the pixel is nearly opaque.
int alpha(std::uint32_t px) { return static_cast<int>(px >> 24); }
int red(std::uint32_t px) { return static_cast<int>((px >> 16) & 0xFF); }

// A window that shows the whole tree at `unit` pixels per scene unit, ground line on its bottom edge.
Painter in_window(float unit, const Painter& scene) {
  // Captures by value because the returned painter runs after this call has ended.
  return [=](plutovg_canvas_t* c) {
    // The shift comes before the scale and is therefore in pixels. At 300 pixels per unit, scene
    // height 0 lands on pixel row 30 and height 1 on 330, the bottom edge that window_h gives.
    plutovg_canvas_translate(c, 0, 0.1f * unit);
    plutovg_canvas_scale(c, unit, unit);
    scene(c);
  };
}

int window_w(float unit) { return static_cast<int>(std::ceil(0.74f * unit)); }
int window_h(float unit) { return static_cast<int>(std::ceil(1.1f * unit)); }

struct PictureRow {
  std::string what;
  int w, h;
  Painter painter;
  // Reaches its canvas edges by design: eye and ray span all of it, bulb and face 2..98 %, the ear 5..95 %.
  bool fills;
};

// The rows are all built before the first one is painted, and the tree's layout is shared state.
// Each painter therefore calls init itself; calling it in the loop would leave the last seed in
// place for every row.
std::vector<PictureRow> picture_rows() {
  std::vector<PictureRow> rows;
  for (unsigned seed : {1u, 20261206u}) {
    for (float snow : {0.0f, 0.5f, 1.0f}) {
      rows.push_back({"back, seed " + std::to_string(seed) + ", snow " + std::to_string(snow), window_w(300),
                      window_h(300),
                      in_window(300,
                                [=](plutovg_canvas_t* c) {
                                  tree::init(seed);
                                  tree::paint_back(c, snow);
                                }),
                      false});
    }
    for (bool snow : {true, false}) {
      rows.push_back({"ground, seed " + std::to_string(seed) + (snow ? ", snow" : ", skirt"), window_w(300),
                      window_h(300),
                      in_window(300,
                                [=](plutovg_canvas_t* c) {
                                  tree::init(seed);
                                  tree::paint_ground(c, snow);
                                }),
                      false});
    }
  }
  for (float unit : {100.0f, 400.0f, 1000.0f}) {
    std::string at = " at " + std::to_string(static_cast<int>(unit));
    // At 100 pixels per unit this is a 16 by 6 picture, two pixels more each way than the scaled
    // size.
    rows.push_back({"trunk snow" + at, static_cast<int>(std::ceil(0.14f * unit)) + 2,
                    static_cast<int>(std::ceil(0.04f * unit)) + 2,
                    [=](plutovg_canvas_t* c) {
                      plutovg_canvas_scale(c, unit, unit);
                      // Follows the scale, so the offset is in scene units: scene point (0.3,
                      // 0.862) becomes the top left corner.
                      plutovg_canvas_translate(c, -0.3f, -0.862f);
                      tree::paint_trunk_snow(c);
                    },
                    false});
    int sw = static_cast<int>(std::ceil(0.12f * unit)) + 2,
        sh = static_cast<int>(std::ceil(0.124f * unit)) + 2;
    for (bool mirrored : {false, true}) {
      for (bool shut : {false, true}) {
        tree::SquirrelLook look;
        look.mirrored = mirrored;
        // The squirrel takes its pixels per scene unit from the look, so this canvas is not scaled
        // as the trunk snow's is.
        look.scale = unit;
        look.eyes_closed = shut;
        rows.push_back(
            {std::string("squirrel") + (mirrored ? " left" : " right") + (shut ? " shut" : " open") + at, sw,
             sh, [=](plutovg_canvas_t* c) { tree::paint_squirrel(c, sw, look); }, false});
      }
    }
    int fw = static_cast<int>(0.0375f * unit), fh = static_cast<int>(0.03f * unit);
    rows.push_back({"squirrel face" + at, fw, fh,
                    [=](plutovg_canvas_t* c) { tree::paint_squirrel_face(c, fw, fh); }, true});
    // The lower limits matter at the smallest unit: at 100 the rounded size would be 1 by 2 and
    // becomes 3 by 4, while at 400 it is 4 by 7.
    int bw = std::max(3, static_cast<int>(std::lround(0.0105f * unit)));
    int bh = std::max(4, static_cast<int>(std::lround(0.0165f * unit)));
    rows.push_back({"bulb" + at, bw, bh, [=](plutovg_canvas_t* c) { tree::paint_bulb(c, bw, bh); }, true});
    int ew = std::max(3, static_cast<int>(0.0085f * unit)),
        eh = std::max(3, static_cast<int>(0.0105f * unit));
    rows.push_back({"eye" + at, ew, eh, [=](plutovg_canvas_t* c) { tree::paint_eye(c, ew, eh); }, true});
    // Cut down, not rounded: at 100 the height 17.4 gives 17, and the width is raised to 3.
    int rw = std::max(3, static_cast<int>(0.01f * unit)), rh = std::max(8, static_cast<int>(0.174f * unit));
    rows.push_back({"ray" + at, rw, rh, [=](plutovg_canvas_t* c) { tree::paint_ray(c, rw, rh); }, true});
  }
  for (int size : {4, 11, 40}) {
    rows.push_back({"teddy ear " + std::to_string(size), size, size,
                    [=](plutovg_canvas_t* c) { tree::paint_teddy_ear_sprite(c, size, size); }, true});
  }
  for (int m : {6, 24, 60}) {
    rows.push_back({"sparkle " + std::to_string(m), m, m,
                    [=](plutovg_canvas_t* c) { tree::paint_sparkle(c, m, m); }, false});
  }
  return rows;
}

TEST(TreePainters, StayInsideTheirPictures) {
  // Spill is noticed only within this ring of four pixels around the picture.
  constexpr int kMargin = 4;
  for (const PictureRow& r : picture_rows()) {
    SCOPED_TRACE(r.what);
    Picture p = paint(r.w, r.h, kMargin, r.painter);
    int painted = 0, spilled = 0, opaque_border = 0;
    for (int y = -kMargin; y < r.h + kMargin; ++y) {
      for (int x = -kMargin; x < r.w + kMargin; ++x) {
        int a = alpha(p.at(x, y));
        bool inside = x >= 0 && y >= 0 && x < r.w && y < r.h;
        // The outermost pixels that still belong to the picture; for a 10 by 10 picture, x or y
        // equal to 0 or 9.
        bool border = inside && (x == 0 || y == 0 || x == r.w - 1 || y == r.h - 1);
        if (inside && a > 0) ++painted;
        if (!inside && a > 0) ++spilled;
        // Half opaque is the threshold, so a faint glow may touch the border, whereas outside the
        // picture even alpha 1 counts as spill.
        if (border && a >= 128) ++opaque_border;
      }
    }
    // Without this a painter that draws nothing would pass the other two checks.
    EXPECT_GT(painted, 0) << "nothing painted";
    EXPECT_EQ(spilled, 0) << "pixels outside the picture";
    if (!r.fills) {
      EXPECT_EQ(opaque_border, 0) << "opaque pixels on the picture's border";
    }
  }
}

// Every cap sits on its point and nothing reaches far from the tier: a NaN in a cap's path would both
// break the cap and draw streaks towards the canvas origin.
TEST(TreePainters, EverySnowCapIsPainted) {
  // Large enough for a cap to cover many pixels: the thinnest edge cap is 0.75 * 0.011 * 2000 =
  // 16.5 pixels.
  constexpr float kUnit = 2000;
  tree::init(20261206);
  const tree::Layout& l = tree::layout();
  for (size_t i = 0; i < l.tiers.size(); ++i) {
    const tree::Tier& t = l.tiers[i];
    std::vector<float> inner, edge;
    // All three lists are flat x, y pairs, so point k sits at 2 * k and 2 * k + 1.
    std::vector<float> outline = tree::tier_outline(t, &inner, &edge);
    // The expected caps are worked out here and not asked of the painter, so a change to the caps'
    // geometry there may need the same change here. Depth grows with the tier: 0.011 for the
    // first, 0.017 for the fourth.
    float depth = static_cast<float>(i) * 0.002f + 0.011f;
    // a and e are the neighbours on either side of the cap's point b, and thin is the thickness
    // used to lift the sample.
    struct Cap {
      float ax, ay, bx, by, ex, ey, thin;
    };
    std::vector<Cap> caps;
    size_t n = edge.size() / 2;
    // Caps sit on every second edge point, with the odd points between them as neighbours: nine
    // points give caps at 0, 2, 4, 6 and 8. The two ends lack a neighbour, so a made-up one
    // slightly above the point stands in.
    for (size_t k = 0; k < n; k += 2) {
      float px = edge[2 * k], py = edge[2 * k + 1];
      float ax = k == 0 ? px + 0.002f : edge[2 * k - 2], ay = k == 0 ? py - 0.018f : edge[2 * k - 1];
      float ex = k + 1 >= n ? px + 0.004f : edge[2 * k + 2], ey = k + 1 >= n ? py - 0.02f : edge[2 * k + 3];
      caps.push_back({ax, ay, px, py, ex, ey, 0.75f * depth});
    }
    // The first two and last two inner points carry caps as well; with five points those are 0, 1,
    // 3 and 4.
    for (int k : {0, 1, static_cast<int>(inner.size() / 2) - 2, static_cast<int>(inner.size() / 2) - 1}) {
      // Sigma turns the cap towards the trunk axis: +1 left of it, -1 otherwise.
      float qx = inner[2 * k], qy = inner[2 * k + 1], sigma = qx < tree::kAxis ? 1.0f : -1.0f;
      caps.push_back(
          {qx + sigma * 0.03f, qy - 0.022f, qx, qy, qx + sigma * 0.004f, qy - 0.012f, 0.8f * depth});
    }
    // Stops before any pixel is read if the outline no longer yields one edge cap more than the
    // tier has scallops, plus the four inner ones.
    ASSERT_EQ(caps.size(), static_cast<size_t>(t.scallops + 1 + 4));

    // The window is centred on the axis and leaves 0.15 above and below the tier, which gives
    // stray paint room to show up.
    float left = tree::kAxis - 0.45f, top = t.y0 - 0.15f;
    int w = static_cast<int>(0.9f * kUnit), h = static_cast<int>((t.y1 - t.y0 + 0.3f) * kUnit);
    Picture p = paint(w, h, 0, [&](plutovg_canvas_t* c) {
      plutovg_canvas_scale(c, kUnit, kUnit);
      plutovg_canvas_translate(c, -left, -top);
      tree::paint_tier(c, t, static_cast<int>(i), 1);
    });
    for (size_t k = 0; k < caps.size(); ++k) {
      const Cap& cap = caps[k];
      // Middle of the cap's lower edge, lifted into its body.
      float mx = 0.25f * cap.ax + 0.5f * cap.bx + 0.25f * cap.ex;
      // Weights of a quarter, a half and a quarter give the middle of a quadratic curve with b as
      // its control point. y grows downwards, so each subtraction lifts. With ay = ey = 0.48, by =
      // 0.5 and thin = 0.00825 the result is 0.48325 - 0.00165 = 0.4816.
      float my =
          0.25f * (cap.ay - 0.01f) + 0.5f * (cap.by - 0.0035f) + 0.25f * (cap.ey - 0.01f) - 0.2f * cap.thin;
      // Undoes the painter's scale and shift to find the pixel under the sample point.
      std::uint32_t px = p.at(static_cast<int>((mx - left) * kUnit), static_cast<int>((my - top) * kUnit));
      EXPECT_GT(red(px), 170) << "tier " << i << ", cap " << k;
    }
    // The bounds start inverted so that the outline's points replace them.
    float x_lo = 1, x_hi = 0, y_lo = 2, y_hi = 0;
    for (size_t k = 0; k + 1 < outline.size(); k += 2) {
      x_lo = std::min(x_lo, outline[k]);
      x_hi = std::max(x_hi, outline[k]);
      y_lo = std::min(y_lo, outline[k + 1]);
      y_hi = std::max(y_hi, outline[k + 1]);
    }
    constexpr float kReach = 0.05f;  // caps rise above their points, needles hang below the bottom
    int far = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        float sx = left + static_cast<float>(x) / kUnit, sy = top + static_cast<float>(y) / kUnit;
        // The allowed reach of 0.05 is 100 pixels at this scale.
        bool near = sx > x_lo - kReach && sx < x_hi + kReach && sy > y_lo - kReach && sy < y_hi + kReach;
        if (!near && alpha(p.at(x, y)) > 0) ++far;
      }
    }
    EXPECT_EQ(far, 0) << "tier " << i << " paints far from its outline";
  }
}

TEST(TreePainters, OneSeedPaintsTheSamePixels) {
  constexpr float kUnit = 200;
  // Each call starts again from init, so two calls with one seed also show that no random state
  // carries over from the earlier painting.
  auto back = [&](unsigned seed) {
    return paint(window_w(kUnit), window_h(kUnit), 0,
                 in_window(kUnit,
                           [=](plutovg_canvas_t* c) {
                             tree::init(seed);
                             tree::paint_ground(c, true);
                             tree::paint_back(c, 0.6f);
                           }))
        .px;
  };
  EXPECT_EQ(back(5), back(5));
  // Guards against a painter that ignores its seed and would pass the line above.
  EXPECT_NE(back(5), back(6));
}

TEST(TreePainters, MirroredSquirrelFacesLeft) {
  constexpr float kUnit = 800;
  int w = static_cast<int>(std::ceil(0.12f * kUnit)) + 2, h = static_cast<int>(std::ceil(0.124f * kUnit)) + 2;
  tree::SquirrelLook look;
  look.scale = kUnit;
  // The lambda sees look by reference, which works because paint has finished before mirrored is
  // set below.
  Picture right = paint(w, h, 0, [&](plutovg_canvas_t* c) { tree::paint_squirrel(c, w, look); });
  look.mirrored = true;
  Picture left = paint(w, h, 0, [&](plutovg_canvas_t* c) { tree::paint_squirrel(c, w, look); });
  // Column x is held against w - 1 - x: the picture is 98 wide, so 0 meets 97. Only alpha is
  // compared, so a colour difference goes unnoticed.
  int worst = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      worst = std::max(worst, std::abs(alpha(right.at(x, y)) - alpha(left.at(w - 1 - x, y))));
  EXPECT_LE(worst, 8) << "anti-aliasing differs a little between the two directions, the shape does not";
}

}  // namespace
