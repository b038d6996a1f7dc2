// The ornament kinds besides the round bauble, painted in the ornament frame (hang point at the origin,
// one unit = the ornament's radius).
#include "scene/decor/decor.h"

#include <cmath>

#include "scene/decor/decor_internal.h"

namespace decor {

namespace {

using Canvas = plutovg_canvas;

// Runs straight down from the hang point; the butt cap ends it exactly at t. Callers paint it
// first so later parts can cover its lower end: the pine cone's stub starts at 0.25 and hides a
// thread that stops at 0.3.
void thread(Canvas* c, float t) {
  stroke_line(c, 0, 0, 0, t, 0.07f, {0.88f, 0.72f, 0.35f, 0.95f}, PLUTOVG_LINE_CAP_BUTT);
}

// Strokes the path the caller has built, with whatever cap, join and dash are set at that moment,
// so those must be set first. The stroke also clears the path, which is why painters that want a
// second stroke build their path again. Width and colour stay set in the caller's scope.
void stroke_current(Canvas* c, float width, Rgba k) {
  plutovg_canvas_set_line_width(c, width);
  set_colour(c, k);
  plutovg_canvas_stroke(c);
}

// The colour of a three-colour kind; values outside the table take its first colour.
Rgba variant(const Rgba (&colours)[3], int colour) { return colours[colour >= 0 && colour < 3 ? colour : 0]; }

// --- angel ---

void angel(Canvas* c) {
  // The parts go from back to front: wings, gown, head, hair, face, halo. Changing the order
  // uncovers edges that are left rough on purpose, such as the wing roots behind the gown.
  thread(c, 0.3f);
  // s mirrors x about the vertical axis, so one set of coordinates gives both wings. The inner
  // edge at x = 0.15 is covered later by the gown, which is already about 0.23 wide to each side
  // at y = 1.35.
  for (float s : {-1.0f, 1.0f}) {
    Saved saved(c);
    plutovg_canvas_move_to(c, 0.15f * s, 1.35f);
    plutovg_canvas_cubic_to(c, 0.8f * s, 0.55f, 1.75f * s, 0.75f, 1.55f * s, 1.35f);
    plutovg_canvas_cubic_to(c, 1.45f * s, 1.85f, 0.8f * s, 2.05f, 0.15f * s, 1.95f);
    plutovg_canvas_close_path(c);
    set_linear(c, 0, 0.6f, 0, 2, {{0, {1, 0.97f, 0.85f, 1}}, {1, {0.95f, 0.78f, 0.4f, 1}}});
    plutovg_canvas_fill(c);
    // The three feather lines get shorter and flatter as k grows: k = 0 runs from (0.25, 1.5) to
    // (1.3, 1.1), k = 2 from (0.25, 1.74) to (0.9, 1.6). They form one path and are stroked
    // together after the loop.
    for (int k = 0; k < 3; ++k) {
      plutovg_canvas_move_to(c, 0.25f * s, 1.5f + 0.12f * k);
      plutovg_canvas_line_to(c, (1.3f - 0.2f * k) * s, 1.1f + 0.25f * k);
    }
    plutovg_canvas_set_line_cap(c, PLUTOVG_LINE_CAP_ROUND);
    stroke_current(c, 0.05f, {0.85f, 0.62f, 0.22f, 0.7f});
  }
  {
    Saved saved(c);
    plutovg_canvas_move_to(c, 0, 1.15f);
    plutovg_canvas_cubic_to(c, 0.45f, 1.3f, 0.55f, 2.4f, 0.9f, 3.25f);
    plutovg_canvas_quad_to(c, 0, 3.5f, -0.9f, 3.25f);
    plutovg_canvas_cubic_to(c, -0.55f, 2.4f, -0.45f, 1.3f, 0, 1.15f);
    plutovg_canvas_close_path(c);
    // The white stop at 0.4 of the span from -0.9 to 0.9 falls at x = -0.18, left of the middle,
    // which agrees with the face's highlight being shifted to the left.
    set_linear(c, -0.9f, 0, 0.9f, 0,
               {{0, {0.82f, 0.88f, 0.98f, 1}}, {0.4f, {1, 1, 1, 1}}, {1, {0.7f, 0.78f, 0.92f, 1}}});
    plutovg_canvas_fill(c);
    // Follows the gown's lower edge from slightly inside it; half the 0.12 stroke width reaches
    // outwards and so covers the edge itself.
    plutovg_canvas_move_to(c, -0.88f, 3.22f);
    plutovg_canvas_quad_to(c, 0, 3.47f, 0.88f, 3.22f);
    plutovg_canvas_set_line_cap(c, PLUTOVG_LINE_CAP_ROUND);
    stroke_current(c, 0.12f, {1, 0.9f, 0.52f, 1});
  }
  fill_ellipse(c, 0, 1.95f, 0.22f, 0.17f, {1, 0.86f, 0.74f, 1});
  {
    Saved saved(c);
    plutovg_canvas_circle(c, 0, 0.85f, 0.42f);
    // Centre and radius match the circle, while the focus sits up and to the left at (-0.12,
    // 0.75). The pale first stop lies at that focus, which makes the disc look round.
    set_radial(c, 0, 0.85f, 0.42f, -0.12f, 0.75f, {{0, {1, 0.92f, 0.84f, 1}}, {1, {0.95f, 0.76f, 0.62f, 1}}});
    plutovg_canvas_fill(c);
  }
  {
    Saved saved(c);
    // Seven circles from π to 2π; with y growing downwards those angles cover the upper half of
    // the head. k = 0 lands at (-0.38, 0.82), k = 3 at (0, 0.46) and k = 6 at (0.38, 0.82).
    for (int k = 0; k <= 6; ++k) {
      float a = kPi + k * kPi / 6;
      plutovg_canvas_circle(c, 0.38f * std::cos(a), 0.82f + 0.36f * std::sin(a), 0.16f);
    }
    set_colour(c, {0.98f, 0.8f, 0.3f, 1});
    plutovg_canvas_fill(c);
  }
  {
    Saved saved(c);
    plutovg_canvas_move_to(c, -0.2f, 0.9f);
    plutovg_canvas_quad_to(c, -0.13f, 0.97f, -0.06f, 0.9f);
    plutovg_canvas_move_to(c, 0.2f, 0.9f);
    plutovg_canvas_quad_to(c, 0.13f, 0.97f, 0.06f, 0.9f);
    plutovg_canvas_set_line_cap(c, PLUTOVG_LINE_CAP_ROUND);
    stroke_current(c, 0.05f, {0.35f, 0.22f, 0.12f, 1});
  }
  fill_circle(c, -0.22f, 1.02f, 0.07f, {1, 0.55f, 0.55f, 0.6f});
  fill_circle(c, 0.22f, 1.02f, 0.07f, {1, 0.55f, 0.55f, 0.6f});
  {
    Saved saved(c);
    // Painted last so that the ring crosses in front of the hair: it spans about y = 0.25 to 0.47,
    // and the hair reaches up to 0.3.
    plutovg_canvas_ellipse(c, 0, 0.36f, 0.42f, 0.11f);
    stroke_current(c, 0.09f, {1, 0.86f, 0.35f, 1});
  }
}

// --- candy cane ---

void candy_cane(Canvas* c) {
  Saved saved(c);
  // Builds the centre line from the short end, over the hook and down the shaft. It is called anew
  // before each of the three strokes because a stroke uses up the path. There is no thread: the
  // hook's crown, at 0.45 - 0.45 = 0, is itself at the hang point.
  auto path = [c] {
    plutovg_canvas_move_to(c, 0.45f, 1);
    plutovg_canvas_line_to(c, 0.45f, 0.45f);
    // The counter-clockwise flag takes the arc from angle 0 through -π/2, over the top, to (-0.45,
    // 0.45), where the shaft begins.
    plutovg_canvas_arc(c, 0, 0.45f, 0.45f, 0, -kPi, true);
    plutovg_canvas_line_to(c, -0.45f, 3.1f);
  };
  plutovg_canvas_set_line_join(c, PLUTOVG_LINE_JOIN_ROUND);
  plutovg_canvas_set_line_cap(c, PLUTOVG_LINE_CAP_ROUND);
  path();
  stroke_current(c, 0.36f, {0.97f, 0.97f, 0.97f, 1});
  {
    // A separate scope keeps the dash pattern away from the highlight stroked afterwards. The
    // centre line is about 4.61 long and a dash plus gap takes 0.42, which gives about eleven
    // stripes.
    Saved stripes(c);
    const float dashes[] = {0.22f, 0.2f};
    plutovg_canvas_set_dash(c, 0, dashes, 2);
    // Round caps would lengthen a dash by half the stroke width, 0.18, at both ends and close the
    // 0.2 gaps, leaving the cane solid red.
    plutovg_canvas_set_line_cap(c, PLUTOVG_LINE_CAP_BUTT);
    path();
    stroke_current(c, 0.36f, {0.88f, 0.08f, 0.12f, 1});
  }
  path();
  stroke_current(c, 0.08f, {1, 1, 1, 0.6f});
}

// --- bell ---

constexpr Rgba kBellColours[3] = {{0.97f, 0.76f, 0.26f, 1}, {0.82f, 0.85f, 0.9f, 1}, {0.85f, 0.14f, 0.14f, 1}};

// The body comes before the rim, clapper and bow, since those overlap its edges. The shades of the
// metal parts are derived from the one colour k; the bow keeps its fixed reds.
void bell(Canvas* c, int colour) {
  Rgba k = variant(kBellColours, colour);
  thread(c, 0.55f);
  {
    Saved saved(c);
    plutovg_canvas_move_to(c, 0, 0.62f);
    plutovg_canvas_cubic_to(c, 0.55f, 0.62f, 0.55f, 1.4f, 0.62f, 1.85f);
    plutovg_canvas_quad_to(c, 0.7f, 2.25f, 1.05f, 2.35f);
    plutovg_canvas_line_to(c, -1.05f, 2.35f);
    plutovg_canvas_quad_to(c, -0.7f, 2.25f, -0.62f, 1.85f);
    plutovg_canvas_cubic_to(c, -0.55f, 1.4f, -0.55f, 0.62f, 0, 0.62f);
    plutovg_canvas_close_path(c);
    set_linear(c, -1.05f, 0, 1.05f, 0, {{0, dim(k, 0.55f)}, {0.32f, lift(k, 0.55f)}, {0.55f, k}, {1, dim(k, 0.45f)}});
    plutovg_canvas_fill(c);
  }
  // The rim is centred on the body's flat bottom at y = 2.35 with the same half width of 1.05, so
  // it hides the straight edge. The clapper follows and overlaps the rim, hanging down to 2.5 +
  // 0.22 = 2.72.
  fill_ellipse(c, 0, 2.35f, 1.05f, 0.18f, dim(k, 0.5f));
  fill_circle(c, 0, 2.5f, 0.22f, dim(k, 0.7f));
  // The two loops just touch at x = 0, and the knot painted after them hides that joint.
  fill_ellipse(c, -0.32f, 0.5f, 0.32f, 0.17f, {0.8f, 0.08f, 0.12f, 1});
  fill_ellipse(c, 0.32f, 0.5f, 0.32f, 0.17f, {0.8f, 0.08f, 0.12f, 1});
  fill_circle(c, 0, 0.52f, 0.13f, {0.62f, 0.04f, 0.08f, 1});
}

// --- straw star ---

void straw_star(Canvas* c) {
  thread(c, 0.35f);
  Saved saved(c);
  // With straws reaching 1.5 from the centre, the upright one ends at 1.85 - 1.5 = 0.35, exactly
  // where the thread stops. Change the centre, the length and the thread together.
  const float cy = 1.85f;
  // Four full diameters 45 degrees apart make eight rays; k = 1 runs between offsets of about
  // -1.06 and 1.06 on both axes. The lambda adds to the path without painting it, so both strokes
  // below call it first.
  auto straws = [c, cy] {
    for (int k = 0; k < 4; ++k) {
      float a = k * kPi / 4, dx = 1.5f * std::cos(a), dy = 1.5f * std::sin(a);
      plutovg_canvas_move_to(c, -dx, cy - dy);
      plutovg_canvas_line_to(c, dx, cy + dy);
    }
  };
  plutovg_canvas_set_line_cap(c, PLUTOVG_LINE_CAP_ROUND);
  straws();
  // The wide dark stroke covers the whole star before the narrow pale one starts. That leaves a
  // rim of (0.2 - 0.07) / 2 = 0.065 on both sides of a straw, and no dark edge cuts across another
  // straw's highlight.
  stroke_current(c, 0.2f, {0.86f, 0.68f, 0.3f, 1});
  straws();
  stroke_current(c, 0.07f, {1, 0.95f, 0.75f, 0.9f});
  plutovg_canvas_circle(c, 0, cy, 0.28f);
  stroke_current(c, 0.1f, {0.8f, 0.1f, 0.12f, 1});
}

// --- pine cone ---

void pine_cone(Canvas* c) {
  thread(c, 0.3f);
  fill_rect(c, -0.08f, 0.25f, 0.16f, 0.25f, {0.4f, 0.25f, 0.12f, 1});
  Saved saved(c);
  plutovg_canvas_ellipse(c, 0, 1.6f, 0.78f, 1.25f);
  set_radial(c, 0, 1.6f, 1.3f, -0.25f, 1.2f, {{0, {0.7f, 0.45f, 0.22f, 1}}, {1, {0.32f, 0.18f, 0.08f, 1}}});
  plutovg_canvas_fill(c);
  // Pass 0 collects the scale arcs and strokes them; pass 1 collects snow dots and fills them.
  // They need separate paths, since filling the open arcs along with the dots would turn them into
  // solid patches.
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < 7; ++k) {
      // Snow lies on the top three rows alone. The break leaves the row loop but not the pass, so
      // the fill below still runs.
      if (pass == 1 && k >= 3) break;
      // q is the row's height within the cone's ellipse, from -1 at the top to 1 at the bottom,
      // and half is the ellipse's half width there. Row 0 has y = 0.6, q = -0.8 and half = 0.78 *
      // 0.6 = 0.468. The fmax keeps the root real if a changed spacing puts a row outside the
      // ellipse.
      float y = 0.6f + 0.33f * k, q = (y - 1.6f) / 1.25f;
      float half = 0.78f * std::sqrt(std::fmax(0.0f, 1 - q * q));
      // Alternating three and four scales staggers neighbouring rows.
      int n = k % 2 == 0 ? 3 : 4;
      for (int j = 0; j < n; ++j) {
        // Puts a scale in the middle of each of n equal cells across the row. In row 0, with three
        // cells, x comes to -0.312, 0 and 0.312.
        float x = (j + 0.5f) * 2 * half / n - half;
        if (pass == 0) {
          plutovg_canvas_move_to(c, x - 0.2f, y);
          plutovg_canvas_quad_to(c, x, y + 0.32f, x + 0.2f, y);
        } else {
          plutovg_canvas_circle(c, x, y + 0.06f, 0.07f);
        }
      }
    }
    if (pass == 0) {
      plutovg_canvas_set_line_cap(c, PLUTOVG_LINE_CAP_ROUND);
      stroke_current(c, 0.07f, {0.25f, 0.13f, 0.05f, 0.9f});
    } else {
      set_colour(c, {1, 1, 1, 0.85f});
      plutovg_canvas_fill(c);
    }
  }
}

// --- gingerbread man ---

void gingerbread(Canvas* c) {
  // Body and limbs share this opaque colour, so no seam shows where the separately painted limbs
  // overlap the torso.
  const Rgba dough = {0.72f, 0.43f, 0.2f, 1};
  thread(c, 0.35f);
  {
    Saved saved(c);
    plutovg_canvas_circle(c, 0, 0.85f, 0.5f);
    plutovg_canvas_round_rect(c, -0.45f, 1.25f, 0.9f, 1.05f, 0.35f, 0.35f);
    set_colour(c, dough);
    plutovg_canvas_fill(c);
  }
  {
    Saved saved(c);
    // The limbs are plain lines stroked 0.42 wide, and the round caps form hands and feet of
    // radius 0.21. An arm therefore reaches to about x = 1.05 + 0.21 = 1.26.
    for (float s : {-1.0f, 1.0f}) {
      plutovg_canvas_move_to(c, 0.4f * s, 1.5f);
      plutovg_canvas_line_to(c, 1.05f * s, 1.2f);
      plutovg_canvas_move_to(c, 0.25f * s, 2.2f);
      plutovg_canvas_line_to(c, 0.55f * s, 2.85f);
    }
    plutovg_canvas_set_line_cap(c, PLUTOVG_LINE_CAP_ROUND);
    stroke_current(c, 0.42f, dough);
  }
  {
    Saved saved(c);
    // The icing on hands and feet and the mouth are gathered in one path and stroked once. This
    // has to follow the limbs, which would otherwise cover it.
    for (float s : {-1.0f, 1.0f}) {
      plutovg_canvas_move_to(c, 0.85f * s, 1.12f);
      plutovg_canvas_line_to(c, 0.95f * s, 1.3f);
      plutovg_canvas_line_to(c, 1.05f * s, 1.12f);
      plutovg_canvas_move_to(c, 0.4f * s, 2.72f);
      plutovg_canvas_line_to(c, 0.55f * s, 2.62f);
      plutovg_canvas_line_to(c, 0.68f * s, 2.78f);
    }
    plutovg_canvas_move_to(c, -0.2f, 1.03f);
    plutovg_canvas_quad_to(c, 0, 1.17f, 0.2f, 1.03f);
    plutovg_canvas_set_line_cap(c, PLUTOVG_LINE_CAP_ROUND);
    plutovg_canvas_set_line_join(c, PLUTOVG_LINE_JOIN_ROUND);
    stroke_current(c, 0.07f, {1, 1, 1, 0.95f});
  }
  fill_circle(c, -0.17f, 0.78f, 0.07f, {0.2f, 0.1f, 0.05f, 1});
  fill_circle(c, 0.17f, 0.78f, 0.07f, {0.2f, 0.1f, 0.05f, 1});
  fill_circle(c, 0, 1.5f, 0.1f, {0.85f, 0.12f, 0.15f, 1});
  fill_circle(c, 0, 1.82f, 0.1f, {0.1f, 0.55f, 0.25f, 1});
}

// --- icicle ---

void icicle(Canvas* c) {
  thread(c, 0.35f);
  {
    Saved saved(c);
    plutovg_canvas_move_to(c, -0.45f, 0.42f);
    plutovg_canvas_line_to(c, 0.45f, 0.42f);
    plutovg_canvas_cubic_to(c, 0.4f, 1.4f, 0.18f, 2.6f, 0, 3.6f);
    plutovg_canvas_cubic_to(c, -0.12f, 2.6f, -0.38f, 1.4f, -0.45f, 0.42f);
    plutovg_canvas_close_path(c);
    // All stops have an alpha below 1, so the background shows through the ice.
    set_linear(c, -0.45f, 0, 0.45f, 0,
               {{0, {0.7f, 0.85f, 1, 0.75f}}, {0.35f, {0.95f, 0.99f, 1, 0.9f}}, {1, {0.55f, 0.72f, 0.95f, 0.7f}}});
    plutovg_canvas_fill(c);
    plutovg_canvas_move_to(c, -0.2f, 0.6f);
    plutovg_canvas_cubic_to(c, -0.18f, 1.4f, -0.08f, 2.2f, -0.02f, 3);
    plutovg_canvas_set_line_cap(c, PLUTOVG_LINE_CAP_ROUND);
    stroke_current(c, 0.08f, {1, 1, 1, 0.85f});
  }
  // Painted last, from 0.32 to 0.46, to cover both the thread's end at 0.35 and the flat top of
  // the ice at 0.42.
  fill_rect(c, -0.5f, 0.32f, 1, 0.14f, {0.85f, 0.88f, 0.95f, 1});
}

// --- gingerbread heart ---

// The heart's outline, scaled by s about (0, cy); s = 1 gives the heart itself.
void heart_outline(Canvas* c, float s, float cy) {
  // Maps a height of the full-size heart to the scaled one. For s = 0.82 and cy = 1.55 the notch
  // moves from 1 to about 1.10 and the tip from 2.7 to about 2.49. x needs no offset because the
  // centre lies on x = 0.
  auto y = [s, cy](float v) { return cy + s * (v - cy); };
  plutovg_canvas_move_to(c, 0, y(1));
  plutovg_canvas_cubic_to(c, s * 0.3f, y(0.4f), s * 1.25f, y(0.6f), s * 1.15f, y(1.4f));
  plutovg_canvas_cubic_to(c, s * 1.05f, y(2), s * 0.35f, y(2.35f), 0, y(2.7f));
  plutovg_canvas_cubic_to(c, s * -0.35f, y(2.35f), s * -1.05f, y(2), s * -1.15f, y(1.4f));
  plutovg_canvas_cubic_to(c, s * -1.25f, y(0.6f), s * -0.3f, y(0.4f), 0, y(1));
  plutovg_canvas_close_path(c);
}

void heart(Canvas* c) {
  thread(c, 0.55f);
  {
    Saved saved(c);
    // At full scale cy cancels out of the mapping, so the 0 passed here has no effect.
    heart_outline(c, 1, 0);
    set_radial(c, 0, 1.4f, 1.4f, -0.4f, 1, {{0, {0.82f, 0.52f, 0.26f, 1}}, {1, {0.52f, 0.28f, 0.1f, 1}}});
    plutovg_canvas_fill(c);
    // The fill has cleared the first outline, so a smaller one is built for the icing. Scaling
    // about 1.55, near the heart's middle, keeps the line inside the edge at top and bottom.
    heart_outline(c, 0.82f, 1.55f);
    plutovg_canvas_set_line_join(c, PLUTOVG_LINE_JOIN_ROUND);
    stroke_current(c, 0.08f, {1, 1, 1, 0.95f});
  }
  fill_circle(c, -0.4f, 1.2f, 0.11f, {0.85f, 0.12f, 0.15f, 1});
  fill_circle(c, 0.4f, 1.2f, 0.11f, {0.1f, 0.55f, 0.25f, 1});
  fill_circle(c, 0, 1.75f, 0.11f, {0.98f, 0.82f, 0.25f, 1});
}

// --- bird on its clip ---

constexpr Rgba kBirdColours[3] = {{0.88f, 0.12f, 0.16f, 1}, {0.97f, 0.76f, 0.26f, 1}, {0.55f, 0.72f, 0.95f, 1}};

// This kind stands on the hang point instead of hanging from it: the body lies at negative y and
// there is no thread. The clip comes last, from -0.18 to 0.12, over the underside of the body at
// -0.15.
void bird(Canvas* c, int colour) {
  Rgba k = variant(kBirdColours, colour);
  {
    Saved saved(c);
    // Nine strands fan out from one root at angles from -2.5 to -1.78 radians; the first tip is
    // near (-1.67, -1.12), the last near (-0.99, -1.48). The root lies inside the body's ellipse,
    // which is painted next and hides it.
    for (int i = 0; i < 9; ++i) {
      float a = 0.09f * i - 2.5f;
      plutovg_canvas_move_to(c, -0.75f, -0.55f);
      plutovg_canvas_quad_to(c, -1.3f, -0.6f - 0.05f * i, -0.75f + 1.15f * std::cos(a), -0.55f + 0.95f * std::sin(a));
    }
    plutovg_canvas_set_line_cap(c, PLUTOVG_LINE_CAP_ROUND);
    stroke_current(c, 0.06f, {1, 1, 1, 0.85f});
  }
  {
    Saved saved(c);
    // Body and head form one path under one gradient, so the shading runs on across the neck. The
    // focus at (0.4, -1.1) puts the highlight towards the head.
    plutovg_canvas_ellipse(c, 0, -0.6f, 0.9f, 0.45f);
    plutovg_canvas_circle(c, 0.72f, -0.98f, 0.38f);
    set_radial(c, 0.2f, -0.8f, 1.1f, 0.4f, -1.1f, {{0, lift(k, 0.65f)}, {0.35f, k}, {1, dim(k, 0.45f)}});
    plutovg_canvas_fill(c);
  }
  {
    Saved saved(c);
    plutovg_canvas_move_to(c, -0.45f, -0.65f);
    plutovg_canvas_quad_to(c, 0.1f, -1.05f, 0.45f, -0.55f);
    plutovg_canvas_quad_to(c, 0, -0.45f, -0.45f, -0.65f);
    plutovg_canvas_close_path(c);
    set_colour(c, lift(k, 0.4f));
    plutovg_canvas_fill(c);
  }
  {
    Saved saved(c);
    plutovg_canvas_move_to(c, 1.05f, -1.02f);
    plutovg_canvas_line_to(c, 1.4f, -0.95f);
    plutovg_canvas_line_to(c, 1.05f, -0.88f);
    plutovg_canvas_close_path(c);
    set_colour(c, {0.98f, 0.72f, 0.2f, 1});
    plutovg_canvas_fill(c);
  }
  fill_circle(c, 0.82f, -1.06f, 0.08f, {0.08f, 0.05f, 0.05f, 1});
  fill_circle(c, 0.55f, -1.15f, 0.12f, {1, 1, 1, 0.7f});
  {
    Saved saved(c);
    plutovg_canvas_rect(c, -0.25f, -0.18f, 0.5f, 0.3f);
    set_linear(c, -0.25f, 0, 0.25f, 0, {{0, kGoldDark}, {0.4f, kGoldLight}, {1, kGoldDark}});
    plutovg_canvas_fill(c);
  }
}

// --- apple ---

void apple(Canvas* c) {
  thread(c, 0.4f);
  {
    Saved saved(c);
    plutovg_canvas_move_to(c, 0, 0.75f);
    plutovg_canvas_cubic_to(c, 0.5f, 0.45f, 1.05f, 0.75f, 0.95f, 1.45f);
    plutovg_canvas_cubic_to(c, 0.88f, 2.05f, 0.45f, 2.4f, 0, 2.25f);
    plutovg_canvas_cubic_to(c, -0.45f, 2.4f, -0.88f, 2.05f, -0.95f, 1.45f);
    plutovg_canvas_cubic_to(c, -1.05f, 0.75f, -0.5f, 0.45f, 0, 0.75f);
    plutovg_canvas_close_path(c);
    set_radial(c, 0, 1.5f, 1.1f, -0.35f, 1.1f,
               {{0, {1, 0.55f, 0.45f, 1}}, {0.35f, {0.88f, 0.1f, 0.1f, 1}}, {1, {0.45f, 0.02f, 0.04f, 1}}});
    plutovg_canvas_fill(c);
  }
  fill_ellipse(c, -0.42f, 1.15f, 0.12f, 0.26f, {1, 1, 1, 0.6f});
  {
    Saved saved(c);
    plutovg_canvas_move_to(c, 0, 0.8f);
    plutovg_canvas_quad_to(c, 0.05f, 0.55f, 0.12f, 0.42f);
    plutovg_canvas_set_line_cap(c, PLUTOVG_LINE_CAP_ROUND);
    stroke_current(c, 0.1f, {0.35f, 0.2f, 0.08f, 1});
  }
  {
    Saved saved(c);
    plutovg_canvas_move_to(c, 0.1f, 0.55f);
    plutovg_canvas_quad_to(c, 0.45f, 0.3f, 0.7f, 0.55f);
    plutovg_canvas_quad_to(c, 0.4f, 0.75f, 0.1f, 0.55f);
    plutovg_canvas_close_path(c);
    set_colour(c, {0.25f, 0.6f, 0.2f, 1});
    plutovg_canvas_fill(c);
  }
}

// --- tinsel ---

void tinsel(Canvas* c, int colour) {
  // Colour 1 is gold and any other value silver, so an out-of-range colour needs no check.
  Rgba k = colour == 1 ? Rgba{1, 0.85f, 0.45f, 1} : Rgba{0.88f, 0.91f, 0.97f, 1};
  Saved saved(c);
  plutovg_canvas_set_line_cap(c, PLUTOVG_LINE_CAP_ROUND);
  // Eighteen strands have seventeen gaps, hence the division by 17: x runs from -1.2 to 1.2. The
  // length g varies between 2.6 and 3.4 by a sine of the index rather than a random number, so
  // repaints give the same tinsel.
  for (int i = 0; i < 18; ++i) {
    float x = 2.4f * i / 17 - 1.2f, g = 2.6f + 0.8f * std::fabs(std::sin(2.3f * i));
    plutovg_canvas_move_to(c, x, 0.15f);
    plutovg_canvas_cubic_to(c, x + 0.12f, 0.15f + 0.35f * g, x - 0.12f, 0.15f + 0.7f * g, x + 0.05f, 0.15f + g);
    // Strands are stroked one by one because their colour differs: every third one is lifted.
    stroke_current(c, 0.055f, with_alpha(i % 3 == 0 ? lift(k, 0.6f) : k, 0.9f));
  }
}

}  // namespace

// Expects the canvas to be in the ornament frame already, as its two callers here arrange. Kind 0
// and unknown kinds draw nothing, and colour matters to kinds 3, 9 and 11 alone.
void paint_ornament(plutovg_canvas* canvas, int kind, int colour) {
  Saved saved(canvas);
  switch (kind) {
    case 1: angel(canvas); break;
    case 2: candy_cane(canvas); break;
    case 3: bell(canvas, colour); break;
    case 4: straw_star(canvas); break;
    case 5: pine_cone(canvas); break;
    case 6: gingerbread(canvas); break;
    case 7: icicle(canvas); break;
    case 8: heart(canvas); break;
    case 9: bird(canvas, colour); break;
    case 10: apple(canvas); break;
    case 11: tinsel(canvas, colour); break;
    default: break;
  }
}

// The ball gets position and radius directly and is the one kind that uses pattern and phase. The
// other kinds are painted through a changed frame.
void paint_hanging(plutovg_canvas* canvas, int kind, float x, float y, float r, int colour, int pattern,
                   float phase) {
  if (kind == 0) {
    paint_ball(canvas, x, y, r, colour, pattern, phase);
    return;
  }
  Saved saved(canvas);
  // Translate has to come before scale so that x and y stay in the caller's units. With r = 0.03
  // the bell's lowest point, 2.72, lands at y + 0.0816; stroke widths shrink by the same factor.
  plutovg_canvas_translate(canvas, x, y);
  plutovg_canvas_scale(canvas, r, r);
  paint_ornament(canvas, kind, colour);
}

// Fits an ornament into max_w by max_h around the opening's edge y and returns the canvas height
// of its top. Both half_w and the span are divisors, so the extent must not be empty.
float paint_peek(plutovg_canvas* canvas, int kind, float x, float y, float max_w, float max_h) {
  Extent e = ornament_ext(kind);
  float span = e.bottom - e.top;
  // The tighter limit sets the scale. For an extent from 0 to 3 with max_h = 0.09 and ample width,
  // s is 0.03 and the origin goes to y + 0.0297 - 0.09, so the ornament spans y - 0.0603 to y +
  // 0.0297.
  float s = std::fmin(max_w / (2 * e.half_w), max_h / span);
  // The lowest third sits below the opening's edge, hidden by the front painted after it.
  float yh = y + 0.33f * span * s - e.bottom * s;
  Saved saved(canvas);
  plutovg_canvas_translate(canvas, x, yh);
  plutovg_canvas_scale(canvas, s, s);
  paint_ornament(canvas, kind, 0);
  return yh + e.top * s;
}

}  // namespace decor
