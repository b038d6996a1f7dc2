// Painters of the tree in scene units: tiers with needles and snow, trunk, finial, wires, garlands, ground.
#include "scene/tree/tree_paint.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>

#include <plutovg.h>

#include "scene/decor/decor_internal.h"
#include "scene/tree/tree_internal.h"

namespace tree {

namespace {

// Shared by the snow caps and the snow mound, white at the top and bluish at the bottom. As a
// namespace-scope list, its array lives as long as the list does.
const std::initializer_list<decor::Stop> kSnowFill = {
    {0, {1, 1, 1, 1}}, {0.55f, {0.95f, 0.97f, 1, 1}}, {1, {0.74f, 0.82f, 0.95f, 1}}};

// The same width curve as in half_width, as a share of the half width. The clamp keeps a negative
// base from making the power NaN.
float f92(float t) { return std::pow(std::max(t, 0.0f), 0.92f); }

// Only adds to the path; the caller strokes it. An empty list adds nothing.
void add_polyline(plutovg_canvas_t* c, const std::vector<float>& pts) {
  for (size_t i = 0; i + 1 < pts.size(); i += 2) {
    if (i == 0)
      plutovg_canvas_move_to(c, pts[0], pts[1]);
    else
      plutovg_canvas_line_to(c, pts[i], pts[i + 1]);
  }
}

// --- snow caps ---

struct Pt {
  float x, y;
};

// b is a control point that the curve bends towards without reaching it: halfway along, the result
// is a / 4 + b / 2 + e / 4.
Pt bezier(Pt a, Pt b, Pt e, float u) {
  float v = 1 - u;
  return {v * v * a.x + 2 * v * u * b.x + u * u * e.x, v * v * a.y + 2 * v * u * b.y + u * u * e.y};
}

// One snow cap along the curve from a over b to e, thickest in the middle.
void snow_cap(plutovg_canvas_t* c, std::mt19937& gen, Pt a, Pt b, Pt e, float t) {
  // The cap's lower edge is the given curve moved up, by more at the ends than at the control
  // point.
  Pt a1{a.x, a.y - 0.01f}, b1{b.x, b.y - 0.0035f}, e1{e.x, e.y - 0.01f};
  constexpr int kSteps = 14;
  decor::Saved s(c);
  for (int k = 0; k <= kSteps; ++k) {
    Pt q = bezier(a1, b1, e1, static_cast<float>(k) / kSteps);
    if (k == 0)
      plutovg_canvas_move_to(c, q.x, q.y);
    else
      plutovg_canvas_line_to(c, q.x, q.y);
  }
  // One phase per cap shifts the bumps on its upper edge, so neighbouring caps differ. The bumps
  // scale the thickness by 0.72 to 1.28.
  float phi = uniform(gen, 0.0f, 6.28f);
  // The upper edge runs back from e to a, so both edges form one closed outline. The arch is 0 at
  // both ends, where the edges meet.
  for (int k = kSteps; k >= 0; --k) {
    float u = static_cast<float>(k) / kSteps;
    Pt q = bezier(a1, b1, e1, u);
    // sin(pi) comes out a hair below zero in floats; a negative base would make the power NaN and
    // plutovg would drop the whole cap.
    float arch = std::pow(std::max(std::sin(kPi * u), 0.0f), 0.65f);
    plutovg_canvas_line_to(c, q.x, q.y - (1 + 0.28f * std::sin(9 * u + phi)) * arch * t);
  }
  plutovg_canvas_close_path(c);
  decor::set_linear(c, 0, std::min(a.y, e.y) - t, 0, b.y, kSnowFill);
  plutovg_canvas_fill(c);

  // The fill has cleared the path, so the lower edge is traced again, slightly lower, for a thin
  // bluish shade under the cap.
  for (int k = 0; k <= kSteps; ++k) {
    Pt q = bezier(a1, b1, e1, static_cast<float>(k) / kSteps);
    if (k == 0)
      plutovg_canvas_move_to(c, q.x, q.y + 0.0012f);
    else
      plutovg_canvas_line_to(c, q.x, q.y + 0.0012f);
  }
  plutovg_canvas_set_line_width(c, 0.0016f);
  plutovg_canvas_set_rgba(c, 0.45f, 0.55f, 0.75f, 0.35f);
  plutovg_canvas_stroke(c);
}

// Comparing floats exactly works here because tier_outline puts the same px and py into both
// lists. Computing either copy anew could break the match.
bool holds_point(const std::vector<float>& pts, float x, float y) {
  for (size_t i = 0; i + 1 < pts.size(); i += 2)
    if (pts[i] == x && pts[i + 1] == y) return true;
  return false;
}

// --- the tier's layers ---

void tier_shadow(plutovg_canvas_t* c, const Tier& t, const Tier& above) {
  decor::Saved s(c);
  // The band is wider than the tier and relies on paint_tier's clip to trim it. It is solid down
  // to the bottom of the tier above, then fades: for the second tier it is solid from 0.215 to
  // 0.335 and gone at about 0.414.
  float x = kAxis - 1.2f * t.half_w, w = 2.4f * t.half_w, d = t.y1 - t.y0;
  plutovg_canvas_rect(c, x, t.y0 - 0.01f, w, above.y1 - (t.y0 - 0.01f));
  plutovg_canvas_set_rgba(c, 0, 0.06f, 0.02f, 0.75f);
  plutovg_canvas_fill(c);
  plutovg_canvas_rect(c, x, above.y1, w, 0.3f * d);
  decor::set_linear(c, 0, above.y1, 0, above.y1 + 0.3f * d,
                    {{0, {0, 0.06f, 0.02f, 0.75f}}, {1, {0, 0.06f, 0.02f, 0}}});
  plutovg_canvas_fill(c);
}

// A generator of its own, seeded from the layout seed and the tier's index, gives the same needles
// at each repaint, whatever else is drawn. Tufts may start outside the outline, as paint_tier has
// set the clip.
void tier_needles(plutovg_canvas_t* c, const Tier& t, int index) {
  decor::Saved s(c);
  std::mt19937 gen(g_seed * 31u + static_cast<unsigned>(index) * 7919u);
  plutovg_canvas_set_line_cap(c, PLUTOVG_LINE_CAP_ROUND);
  plutovg_canvas_set_line_width(c, 0.0021f);
  float hw = t.half_w, d = t.y1 - t.y0;
  // Lower tiers are larger and get more: 170, 280, 390 and 500 for the four tiers. A candidate
  // skipped near the narrow top is not replaced.
  int candidates = 170 + 110 * index;
  for (int n = 0; n < candidates; ++n) {
    float y = uniform(gen, t.y0 + 0.01f, t.y1 + 0.02f);
    float yc = std::min(y, t.y1);  // below the tier's bottom a needle keeps the bottom's width and depth
    float u = 1.04f * hw * f92((yc - t.y0) / d);
    if (u < 0.006f) continue;
    float x = uniform(gen, kAxis - u, kAxis + u);
    float a = (x - kAxis) / std::max(hw, 0.001f);
    float side = a < 0 ? -1.0f : 1.0f;
    // g is the brightness. It falls from left to right like the tier's own gradient: before the
    // random part, a = -1 gives 1.17, clamped to 1, and a = 1 gives 0.07. Depth then darkens the
    // top of the tier.
    float g = std::clamp(0.62f - 0.55f * a + uniform(gen, -0.18f, 0.18f), 0.0f, 1.0f);
    float depth = std::clamp((yc - t.y0) / d, 0.0f, 1.0f);
    g *= 0.55f + 0.45f * depth;
    float alpha = uniform(gen, 0.4f, 0.78f);
    // With y growing downwards, kPi / 2 points straight down, and side turns the tuft outwards.
    // For a = 0.5 the turn is 0.825 radians, so the tuft points right and about 43 degrees below
    // the horizontal.
    float phi = kPi / 2 - (0.55f + 0.55f * std::fabs(a)) * side + uniform(gen, -0.25f, 0.25f);
    float len = uniform(gen, 0.011f, 0.021f) * (0.8f + 0.4f * depth);
    // Four needles fan out from one root, at -0.48, -0.16, 0.16 and 0.48 radians from phi. They
    // share a colour and so a single stroke.
    for (int k = 0; k < 4; ++k) {
      float ang = phi + (static_cast<float>(k) - 1.5f) * 0.32f;
      plutovg_canvas_move_to(c, x, y);
      plutovg_canvas_line_to(c, x + len * std::cos(ang), y + len * std::sin(ang));
    }
    plutovg_canvas_set_rgba(c, 0.03f + 0.31f * g, 0.17f + 0.47f * g, 0.08f + 0.22f * g, alpha);
    plutovg_canvas_stroke(c);
  }
}

// --- the back of the tree ---

void paint_finial_stem(plutovg_canvas_t* c, float tier_top) {
  decor::Saved s(c);
  // The stem's foot reaches 0.03 below the top of the first tier, so it overlaps the tree's tip;
  // for a tier top of 0.118 it ends at 0.148.
  float b = tier_top + 0.03f;
  plutovg_canvas_move_to(c, 0.3648f, 0.105f);
  plutovg_canvas_line_to(c, 0.3752f, 0.105f);
  plutovg_canvas_line_to(c, 0.3785f, b);
  plutovg_canvas_quad_to(c, 0.37f, b + 0.006f, 0.3615f, b);
  plutovg_canvas_close_path(c);
  decor::set_linear(
      c, 0.3615f, 0, 0.3785f, 0,
      {{0, {0.624f, 0.384f, 0.08f, 1}}, {0.35f, {1, 0.9f, 0.52f, 1}}, {1, {0.468f, 0.288f, 0.06f, 1}}});
  plutovg_canvas_fill(c);
  // Two darker rings at one third and two thirds of the stem's height, collected in one path and
  // filled together.
  for (int k = 1; k <= 2; ++k) {
    float yc = 0.105f + (b - 0.105f) * static_cast<float>(k) / 3.0f;
    plutovg_canvas_rect(c, 0.3625f, yc - 0.0012f, 0.015f, 0.0024f);
  }
  plutovg_canvas_set_rgba(c, 0.62f, 0.38f, 0.06f, 0.8f);
  plutovg_canvas_fill(c);
}

void paint_wires(plutovg_canvas_t* c) {
  decor::Saved s(c);
  plutovg_canvas_set_line_cap(c, PLUTOVG_LINE_CAP_ROUND);
  plutovg_canvas_set_line_join(c, PLUTOVG_LINE_JOIN_ROUND);
  plutovg_canvas_set_line_width(c, 0.0022f);
  plutovg_canvas_set_rgba(c, 0.04f, 0.1f, 0.05f, 0.85f);
  for (const std::vector<float>& wire : L.strings) {
    add_polyline(c, wire);
    plutovg_canvas_stroke(c);
  }
}

void paint_sockets(plutovg_canvas_t* c) {
  decor::Saved s(c);
  // All sockets go into one path and are filled once, since they share a colour. Each reaches from
  // 0.0055 above its light's point to 0.002 below it.
  for (const Light& l : L.lights)
    plutovg_canvas_round_rect(c, l.x - 0.0034f, l.y - 0.0055f, 0.0068f, 0.0075f, 0.0015f, 0.0015f);
  plutovg_canvas_set_rgba(c, 0.07f, 0.2f, 0.09f, 1);
  plutovg_canvas_fill(c);
}

void paint_bead(plutovg_canvas_t* c, float x, float y) {
  constexpr float kR = 0.0042f;
  plutovg_canvas_circle(c, x, y, kR);
  // The gradient is set in scene coordinates, so each bead needs its own. Its focus lies up and to
  // the left of the centre, which puts the highlight there.
  decor::set_radial(
      c, x, y, kR, x - 0.00168f, y - 0.00189f,
      {{0, {1, 0.97f, 0.8f, 1}}, {0.45f, {0.96f, 0.74f, 0.25f, 1}}, {1, {0.55f, 0.33f, 0.05f, 1}}});
  plutovg_canvas_fill(c);
}

// A bead every kBeadStep of path length, the first at the start, the spacing carried over the corners.
void paint_garlands(plutovg_canvas_t* c) {
  constexpr float kBeadStep = 0.0102f;
  decor::Saved s(c);
  for (const std::vector<float>& g : L.garlands) {
    float d = 0;
    for (size_t i = 0; i + 3 < g.size(); i += 2) {
      float dx = g[i + 2] - g[i], dy = g[i + 3] - g[i + 1];
      float len = std::hypot(dx, dy);
      while (d <= len) {
        // Two equal points in a row give len = 0, and d / len would be 0 / 0 when a bead is due
        // right there. The bead then goes on the point itself, and the added step ends the loop.
        float f = len > 0 ? d / len : 0;
        paint_bead(c, g[i] + dx * f, g[i + 1] + dy * f);
        d += kBeadStep;
      }
      d -= len;
    }
  }
}

// --- the ground ---

void paint_snow_ground(plutovg_canvas_t* c) {
  {
    decor::Saved s(c);
    // The mound is one ring: 25 points along the upper edge from left to right, then 25 along the
    // lower edge back. In the middle it spans from about 0.869 to 0.987, and the seed shifts the
    // ripple on top.
    std::vector<float> pts;
    float wave0 = static_cast<float>(g_seed % 7);
    for (int i = 0; i <= 24; ++i) {
      float cc = 2.0f * static_cast<float>(i) / 24.0f - 1;
      pts.push_back(kAxis + 0.345f * cc);
      pts.push_back(0.957f - 0.088f * std::pow(std::max(1 - cc * cc, 0.0f), 0.7f) +
                    0.006f * std::sin(wave0 + 1.9f * static_cast<float>(i)));
    }
    for (int i = 24; i >= 0; --i) {
      float cc = 2.0f * static_cast<float>(i) / 24.0f - 1;
      pts.push_back(kAxis + 0.345f * cc);
      pts.push_back(0.957f + 0.03f * (1 - cc * cc));
    }
    smooth_closed(c, pts, false);
    decor::set_linear(c, 0, 0.86f, 0, 0.99f, kSnowFill);
    plutovg_canvas_fill(c);
  }
  {
    decor::Saved s(c);
    // The scale flattens the circle and its gradient together, giving a soft shadow 0.2 wide and
    // 0.06 high to each side of the trunk's foot at 0.888.
    plutovg_canvas_translate(c, kAxis, 0.888f);
    plutovg_canvas_scale(c, 1, 0.3f);
    plutovg_canvas_circle(c, 0, 0, 0.2f);
    decor::set_radial(c, 0, 0, 0.2f, 0, 0, {{0, {0.38f, 0.48f, 0.7f, 0.55f}}, {1, {0.38f, 0.48f, 0.7f, 0}}});
    plutovg_canvas_fill(c);
  }
  decor::Saved s(c);
  std::mt19937 gen(g_seed * 13u + 5u);
  for (int k = 0; k < 46; ++k) {
    float e = uniform(gen, 0.0f, 1.0f);
    // f stays within -0.92 and 0.92, which keeps the dots off the mound's thin ends and the base
    // of the power above 0, so no clamp is needed here.
    float f = 1.84f * e - 0.92f;
    float top = 0.957f - 0.07f * std::pow(1 - f * f, 0.7f);
    float bottom = 0.957f + 0.02f * (1 - f * f);
    float y = uniform(gen, top, bottom);
    float r = uniform(gen, 0.001f, 0.0022f);
    plutovg_canvas_circle(c, kAxis + 0.345f * f, y, r);
    if (k % 3 == 0)
      plutovg_canvas_set_rgba(c, 1, 1, 1, 1);
    else
      plutovg_canvas_set_rgba(c, 0.62f, 0.74f, 0.95f, 0.8f);
    plutovg_canvas_fill(c);
  }
}

void paint_skirt(plutovg_canvas_t* c) {
  {
    decor::Saved s(c);
    // The circle of radius 0.34 is squashed to a half height of 0.34 * 0.19 = 0.0646, and its
    // gradient with it.
    plutovg_canvas_translate(c, kAxis, 0.918f);
    plutovg_canvas_scale(c, 1, 0.19f);
    plutovg_canvas_circle(c, 0, 0, 0.34f);
    decor::set_radial(
        c, -0.06f, -0.1f, 0.4f, -0.06f, -0.1f,
        {{0, {0.8f, 0.12f, 0.14f, 1}}, {0.7f, {0.55f, 0.05f, 0.08f, 1}}, {1, {0.34f, 0.02f, 0.05f, 1}}});
    plutovg_canvas_fill(c);
  }
  decor::Saved s(c);
  // The rim repeats the same shape as an ellipse without the scale. Stroked under the scale, the
  // line would come out much thinner at the front and back than at the sides.
  plutovg_canvas_ellipse(c, kAxis, 0.918f, 0.34f, 0.0646f);
  plutovg_canvas_set_line_width(c, 0.006f);
  plutovg_canvas_set_rgba(c, 0.98f, 0.8f, 0.36f, 1);
  plutovg_canvas_stroke(c);
}

}  // namespace

// The result is a ring of x, y pairs: the tip, down the left side, along the scalloped bottom to
// the right, and up the right side. inner collects the branch ends of the sides and bottom, edge
// only the bottom with its notches. Either may be null; a given list is appended to, so pass it
// empty. Four scallops give 18 points, 9 in inner and 9 in edge.
std::vector<float> tier_outline(const Tier& t, std::vector<float>* inner, std::vector<float>* edge) {
  const float* j = t.jitter;
  float hw = t.half_w, d = t.y1 - t.y0;
  int n = t.scallops;
  std::vector<float> out;
  auto put = [](std::vector<float>* v, float x, float y) {
    if (!v) return;
    v->push_back(x);
    v->push_back(y);
  };

  // The tip must stay first, because smooth_closed keeps only the first point sharp.
  put(&out, kAxis, t.y0 - 0.004f);
  // Each side has two branches, at one third and two thirds of the height: a point sticking out,
  // then one drawn back in. The right side below mirrors this from the bottom up, so k runs
  // backwards and the two points swap places.
  for (int k = 1; k <= 2; ++k) {
    float tt = static_cast<float>(k) / 3.0f;
    put(&out, kAxis - 1.08f * hw * f92(tt) - 0.004f * j[k], t.y0 + tt * d + 0.012f);
    put(&out, kAxis - 0.86f * hw * f92(tt + 0.05f), t.y0 + (tt + 0.05f) * d);
    put(inner, kAxis - 1.02f * hw * f92(tt), t.y0 + tt * d + 0.008f);
  }
  for (int i = 0; i <= n; ++i) {
    float g = -hw + 2 * hw * static_cast<float>(i) / static_cast<float>(n);
    float spread = (i == 0 || i == n) ? 1.05f : 1.0f;
    // The jitter entries are shared out by index: the sides use 1, 2, 6 and 7, the ends' x starts
    // at 10, their y at 30 and the notches at 50. From 20 scallops on these ranges would run into
    // each other.
    float e = ((i & 1) ? 0.01f : 0.005f) * j[i + 30];
    float px = kAxis + g * spread + 0.006f * j[i + 10];
    float py = t.y1 + 0.03f * d * (1 - g * g / (hw * hw)) + e;
    put(&out, px, py);
    put(inner, px, py);
    put(edge, px, py);
    // The last branch end has no notch after it, so edge starts and ends with a branch end and
    // holds the ends at its even places. The snow caps count on that.
    if (i == n) break;
    // The notch lies midway between two ends, which are 2 * hw / n apart. For hw = 0.126 and n = 4
    // the ends are 0.063 apart and the notch 0.0315 further on, before spread and jitter.
    float mx = kAxis + g + hw / static_cast<float>(n);
    float my = t.y1 + 0.03f * d * (1 - (mx - kAxis) * (mx - kAxis) / (hw * hw)) - 0.035f * d -
               0.008f * std::fabs(j[(i % 14) + 50]);
    put(&out, mx, my);
    put(edge, mx, my);
  }
  for (int k = 2; k >= 1; --k) {
    float tt = static_cast<float>(k) / 3.0f;
    put(&out, kAxis + 0.86f * hw * f92(tt + 0.05f), t.y0 + (tt + 0.05f) * d);
    put(&out, kAxis + 1.08f * hw * f92(tt) + 0.004f * j[k + 5], t.y0 + tt * d + 0.012f);
    put(inner, kAxis + 1.02f * hw * f92(tt), t.y0 + tt * d + 0.008f);
  }
  return out;
}

// The points are control points, and the curve passes through the midpoints between them, where
// neighbouring pieces share a tangent. It only builds the path; fewer than two points add nothing.
void smooth_closed(plutovg_canvas_t* c, const std::vector<float>& p, bool pointed) {
  size_t n = p.size() / 2;
  if (n < 2) return;
  auto mid_x = [&](size_t i) { return (p[2 * (i % n)] + p[2 * ((i + 1) % n)]) / 2; };
  auto mid_y = [&](size_t i) { return (p[2 * (i % n) + 1] + p[2 * ((i + 1) % n) + 1]) / 2; };
  if (pointed) {
    // The path starts on the first point itself and reaches it again by the straight closing line,
    // so that corner stays sharp.
    plutovg_canvas_move_to(c, p[0], p[1]);
    plutovg_canvas_line_to(c, mid_x(0), mid_y(0));
    for (size_t i = 1; i < n; ++i) plutovg_canvas_quad_to(c, p[2 * i], p[2 * i + 1], mid_x(i), mid_y(i));
  } else {
    plutovg_canvas_move_to(c, mid_x(0), mid_y(0));
    // i runs up to n, where the index wraps to the first point, so the last curve ends at the
    // starting midpoint.
    for (size_t i = 1; i <= n; ++i)
      plutovg_canvas_quad_to(c, p[2 * (i % n)], p[2 * (i % n) + 1], mid_x(i), mid_y(i));
  }
  plutovg_canvas_close_path(c);
}

void paint_snow_on_tier(plutovg_canvas_t* c, const Tier& t, int index, float snow,
                        const std::vector<float>& outline, const std::vector<float>& inner,
                        const std::vector<float>& edge) {
  decor::Saved s(c);
  std::mt19937 gen(g_seed * 97u + static_cast<unsigned>(index) * 131u);
  // Little snow makes thin caps, through both this factor and the root: at snow 0.25 they give
  // 0.5125 * 0.5, about a quarter of the full thickness.
  float depth = (static_cast<float>(index) * 0.002f + 0.011f) * (0.65f * snow + 0.35f);
  float root = std::sqrt(snow);
  size_t points = edge.size() / 2;
  // Steps of two visit the branch ends, with the notches on either side as the cap's ends. The
  // first and last have a notch on one side only, so a point just above stands in for the other.
  for (size_t k = 0; k < points; k += 2) {
    Pt p{edge[2 * k], edge[2 * k + 1]};
    Pt a = k == 0 ? Pt{p.x + 0.002f, p.y - 0.018f} : Pt{edge[2 * k - 2], edge[2 * k - 1]};
    Pt e = k + 1 >= points ? Pt{p.x + 0.004f, p.y - 0.02f} : Pt{edge[2 * k + 2], edge[2 * k + 3]};
    float thick = uniform(gen, 0.75f, 1.25f) * depth * root;
    snow_cap(c, gen, a, p, e, thick);
  }
  for (size_t i = 0; i + 1 < inner.size(); i += 2) {
    float qx = inner[i], qy = inner[i + 1];
    // The bottom ends are in inner too and already have their caps; only the side branches are
    // left. sigma then points each cap towards the axis.
    if (holds_point(edge, qx, qy)) continue;
    float sigma = qx < kAxis ? 1.0f : -1.0f;
    snow_cap(c, gen, {qx + sigma * 0.03f, qy - 0.022f}, {qx, qy}, {qx + sigma * 0.004f, qy - 0.012f},
             0.8f * depth * root);
  }

  // The clip is set only now because the caps rise past the outline, while the patches of snow
  // below must stay inside it.
  smooth_closed(c, outline, true);
  plutovg_canvas_clip(c);
  float hw = t.half_w, d = t.y1 - t.y0;
  // The count is cut to a whole number: the second tier at half snow gets 24 * 0.5 = 12 patches.
  int dots = static_cast<int>(static_cast<float>(index * 10 + 14) * snow);
  for (int n = 0; n < dots; ++n) {
    float y = uniform(gen, t.y0 + 0.3f * d, t.y1 - 0.01f);
    float o = 0.92f * hw * f92((y - t.y0) / d);
    float x = uniform(gen, kAxis - o, kAxis + o);
    float rx = uniform(gen, 0.006f, 0.013f) * (0.4f * snow + 0.6f);
    float ry = uniform(gen, 0.28f, 0.42f) * rx;
    plutovg_canvas_ellipse(c, x, y, rx, ry);
    decor::set_linear(c, 0, y - ry, 0, y + ry, {{0, {1, 1, 1, 0.95f}}, {1, {0.78f, 0.85f, 0.96f, 0.85f}}});
    plutovg_canvas_fill(c);
  }
}

void paint_tier(plutovg_canvas_t* c, const Tier& t, int index, float snow) {
  std::vector<float> inner, edge;
  std::vector<float> outline = tier_outline(t, &inner, &edge);
  float hw = t.half_w;
  {
    decor::Saved s(c);
    smooth_closed(c, outline, true);
    decor::set_linear(c, kAxis - hw, 0, kAxis + hw, 0,
                      {{0, {0.16f, 0.47f, 0.21f, 1}},
                       {0.38f, {0.11f, 0.39f, 0.18f, 1}},
                       {0.72f, {0.06f, 0.27f, 0.13f, 1}},
                       {1, {0.03f, 0.17f, 0.09f, 1}}});
    // The plain fill would clear the path, and the clip that follows needs it.
    plutovg_canvas_fill_preserve(c);
    plutovg_canvas_clip(c);
    if (index > 0 && static_cast<size_t>(index) <= L.tiers.size())
      tier_shadow(c, t, L.tiers[static_cast<size_t>(index) - 1]);
    tier_needles(c, t, index);
  }
  {
    // The clip has used up the path, so it is built again. The rim is stroked apart from the
    // clipped layers, which would cut off the outer half of its line.
    decor::Saved s(c);
    smooth_closed(c, outline, true);
    plutovg_canvas_set_line_width(c, 0.0026f);
    plutovg_canvas_set_rgba(c, 0.4f, 0.7f, 0.34f, 0.2f);
    plutovg_canvas_stroke(c);
  }
  if (snow > 0.001f) paint_snow_on_tier(c, t, index, snow, outline, inner, edge);
}

void paint_trunk(plutovg_canvas_t* c) {
  decor::Saved s(c);
  plutovg_canvas_rect(c, 0.337f, 0.74f, 0.066f, 0.148f);
  decor::set_linear(
      c, 0.337f, 0, 0.403f, 0,
      {{0, {0.48f, 0.3f, 0.15f, 1}}, {0.45f, {0.36f, 0.21f, 0.1f, 1}}, {1, {0.17f, 0.09f, 0.04f, 1}}});
  plutovg_canvas_fill(c);
  // Five bark grooves, all inside the trunk's width, from x of about 0.347 to 0.392.
  for (int k = 0; k < 5; ++k) {
    float x = 0.337f + 0.066f * (0.15f + 0.17f * static_cast<float>(k));
    plutovg_canvas_move_to(c, x, 0.74f);
    plutovg_canvas_cubic_to(c, x + 0.003f, 0.79f, x - 0.003f, 0.84f, x + 0.002f, 0.888f);
  }
  plutovg_canvas_set_line_width(c, 0.0022f);
  plutovg_canvas_set_rgba(c, 0.12f, 0.06f, 0.02f, 0.45f);
  plutovg_canvas_stroke(c);
}

// Paints from back to front. The tiers go from the bottom one up, so each overlaps the top of the
// one below and the lowest hides the trunk's upper end. Wires, sockets and beads follow in that
// order, so sockets sit on their wires.
void paint_back(plutovg_canvas_t* c, float snow) {
  paint_trunk(c);
  for (size_t i = L.tiers.size(); i-- > 0;) paint_tier(c, L.tiers[i], static_cast<int>(i), snow);
  if (!L.tiers.empty()) paint_finial_stem(c, L.tiers[0].y0);
  paint_wires(c);
  paint_sockets(c);
  paint_garlands(c);
}

void paint_ground(plutovg_canvas_t* c, bool snow) {
  if (snow)
    paint_snow_ground(c);
  else
    paint_skirt(c);
}

void paint_trunk_snow(plutovg_canvas_t* c) {
  decor::Saved s(c);
  // A small drift wider than the trunk, from 0.31 to 0.432 against 0.337 to 0.403. Its top lies
  // above the trunk's lower end at 0.888, so painted after the trunk it covers that edge.
  plutovg_canvas_move_to(c, 0.31f, 0.892f);
  plutovg_canvas_cubic_to(c, 0.33f, 0.87f, 0.35f, 0.879f, 0.366f, 0.874f);
  plutovg_canvas_cubic_to(c, 0.386f, 0.869f, 0.41f, 0.878f, 0.432f, 0.893f);
  plutovg_canvas_close_path(c);
  decor::set_linear(c, 0, 0.869f, 0, 0.893f, {{0, {1, 1, 1, 1}}, {1, {0.86f, 0.91f, 0.99f, 1}}});
  plutovg_canvas_fill(c);
}

}  // namespace tree
