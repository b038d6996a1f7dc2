// Present boxes wrapped or opened with their prints, bow and lid snow; tissue paper; the present dispatch.
#include "scene/decor/decor.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "scene/decor/decor_internal.h"

namespace decor {

namespace {

using Canvas = plutovg_canvas;

// Radians. A positive angle about the lid's right end raises its left end, by about 0.41 of the
// box width.
constexpr float kOpenLidTilt = 0.42f;

// Spans the same 0.075 * w to either side of x as the band in ribbon_rect; change both together or
// the shading slips off the band.
void set_ribbon_gradient(Canvas* c, float x, float w, Rgba r) {
  set_linear(c, x - 0.075f * w, 0, x + 0.075f * w, 0,
             {{0, dim(r, 0.62f)}, {0.35f, lift(r, 0.25f)}, {1, dim(r, 0.55f)}});
}

void ribbon_rect(Canvas* c, float x, float w, float y, float height, Rgba r) {
  Saved saved(c);
  plutovg_canvas_rect(c, x - 0.075f * w, y, 0.15f * w, height);
  set_ribbon_gradient(c, x, w, r);
  plutovg_canvas_fill(c);
}

// The lid juts out 0.003 beyond the box on both sides. x0 is the box's left edge and x its centre,
// where the ribbon runs.
void lid(Canvas* c, float x0, float x, float w, float y, float l, Rgba p, Rgba r) {
  {
    Saved saved(c);
    plutovg_canvas_round_rect(c, x0 - 0.003f, y, w + 0.006f, l, 0.002f, 0.002f);
    set_linear(c, 0, y, 0, y + l, {{0, lift(p, 0.25f)}, {1, dim(p, 0.8f)}});
    plutovg_canvas_fill(c);
  }
  ribbon_rect(c, x, w, y, l, r);
}

// (a, b) is the point where tails and loops meet. The size k grows with the box up to a cap: w =
// 0.1 gives 0.023, while w = 0.2 gives 0.026 instead of 0.046.
void bow(Canvas* c, float a, float b, float w, float l, Rgba r) {
  float k = std::min(0.23f * w, 0.026f);
  Saved saved(c);
  for (float s : {-1.0f, 1.0f}) {
    {
      Saved tail(c);
      plutovg_canvas_move_to(c, a, b);
      plutovg_canvas_line_to(c, a + 0.95f * k * s, b + 1.5f * l);
      plutovg_canvas_line_to(c, a + 0.62f * k * s, b + 1.25f * l);
      plutovg_canvas_line_to(c, a + 0.45f * k * s, b + 1.6f * l);
      plutovg_canvas_close_path(c);
      set_colour(c, dim(r, 0.8f));
      plutovg_canvas_fill(c);
    }
    Saved loop(c);
    // From here the loop is drawn around its own centre. The sign of s turns the two loops in
    // opposite directions, so their outer ends both point upwards.
    plutovg_canvas_translate(c, a + 0.62f * k * s, b - 0.42f * k);
    plutovg_canvas_rotate(c, -0.45f * s);
    plutovg_canvas_ellipse(c, 0, 0, 0.7f * k, 0.42f * k);
    set_radial(c, -0.1f * k * s, -0.15f * k, 0.75f * k, -0.2f * k * s, -0.2f * k,
               {{0, lift(r, 0.35f)}, {0.6f, r}, {1, dim(r, 0.55f)}});
    plutovg_canvas_fill(c);
    fill_ellipse(c, 0.08f * k * s, 0.02f * k, 0.32f * k, 0.14f * k, dim(r, 0.45f));
  }
  // The knot comes after both loops to cover their inner ends.
  plutovg_canvas_ellipse(c, a, b - 0.12f * k, 0.26f * k, 0.22f * k);
  set_radial(c, a, b - 0.12f * k, 0.26f * k, a - 0.08f * k, b - 0.2f * k, {{0, lift(r, 0.4f)}, {1, dim(r, 0.65f)}});
  plutovg_canvas_fill(c);
}

// Adds one closed outline to the path without painting it, so that a whole print can be filled at
// once. Even corners lie on the outer radius; first is the angle of the first tip, and -π/2 points
// it up.
void five_point_star(Canvas* c, float cx, float cy, float outer, float inner, float first) {
  for (int j = 0; j < 10; ++j) {
    float a = first + j * kPi / 5, rr = j % 2 == 0 ? outer : inner;
    if (j == 0)
      plutovg_canvas_move_to(c, cx + rr * std::cos(a), cy + rr * std::sin(a));
    else
      plutovg_canvas_line_to(c, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  plutovg_canvas_close_path(c);
}

// The paper's print from the line p down to yb; the caller clips to the body.
void print(Canvas* c, int bow_value, float x0, float w, float h, float p, float yb, bool light) {
  Saved saved(c);
  if (bow_value == 0) {
    // The stripes fall to the left at 45 degrees, shifting by yb - p, which is at most h. Starting
    // points therefore go on to w + h, or the lower right corner would stay bare. w must be
    // positive because it sets the step.
    for (float o = -h; o < w + h; o += 0.16f * w) {
      plutovg_canvas_move_to(c, x0 + o, p);
      plutovg_canvas_line_to(c, x0 + o - (yb - p), yb);
    }
    plutovg_canvas_set_line_width(c, 0.05f * w);
    set_colour(c, light ? Rgba{0.75f, 0.12f, 0.14f, 0.4f} : Rgba{1, 1, 1, 0.22f});
    plutovg_canvas_stroke(c);
    return;
  }
  bool dots = bow_value == 1;
  float s = (dots ? 0.14f : 0.2f) * w;
  int k = 0;
  // Odd rows are shifted by half a spacing. For dots on a box 0.1 wide, s is 0.014 and the rows
  // lie 0.0112 apart. Stars also turn by 0.3 radians per row.
  for (float y = p + (dots ? 0.5f : 0.45f) * s; y < yb; y += (dots ? 0.8f : 0.75f) * s, ++k) {
    float start = x0 + (k % 2 == 0 ? (dots ? 0 : 0.1f * s) : 0.5f * s);
    for (float dx = start; dx < x0 + w + s; dx += s) {
      if (dots)
        plutovg_canvas_circle(c, dx, y, 0.16f * s);
      else
        five_point_star(c, dx, y, 0.2f * s, 0.09f * s, 0.3f * k - kPi / 2);
    }
  }
  if (dots)
    set_colour(c, light ? Rgba{0.8f, 0.15f, 0.15f, 0.55f} : Rgba{1, 0.95f, 0.85f, 0.55f});
  else
    set_colour(c, light ? Rgba{0.78f, 0.52f, 0.1f, 0.75f} : Rgba{1, 0.86f, 0.42f, 0.75f});
  plutovg_canvas_fill(c);
}

// A wavy cap of snow on the lid, seeded by the present's position.
void lid_snow(Canvas* c, float x, float x0, float w, float top, float snow) {
  std::mt19937 g(uint32_t(snow_seed(x)));
  // The depth runs from 0.004 at no snow to 0.011 at snow = 1. Boxes narrower than 0.12 get
  // proportionally less: a width of 0.06 halves it.
  float k = 0.004f + 0.007f * snow;
  if (w < 0.12f) k *= w / 0.12f;
  Saved saved(c);
  plutovg_canvas_move_to(c, x0 - 0.004f, top + 0.0015f);
  for (int i = 0; i <= 16; ++i) {
    float px = x0 - 0.004f + (w + 0.008f) * i / 16;
    // sin(π) comes out slightly negative in single precision; its power would be NaN and lose the path.
    float arch = std::pow(std::fmax(0.0f, std::sin(kPi * i / 16)), 0.35f);
    // arch is 0 at both ends, so the cap meets the lid there, and the power of 0.35 makes it rise
    // steeply, to about 0.56 one sixteenth of the way in. The random phase roughens the top edge.
    float py = top + 0.0015f - (1 + 0.25f * std::sin(11.0f * i / 16 + uniform(g, 0, 0.6f))) * arch * k;
    plutovg_canvas_line_to(c, px, py);
  }
  plutovg_canvas_line_to(c, x0 + w + 0.004f, top + 0.0035f);
  plutovg_canvas_quad_to(c, x, top + 0.0055f, x0 - 0.004f, top + 0.0035f);
  plutovg_canvas_close_path(c);
  set_linear(c, 0, top - k, 0, top + 0.005f, {{0, {1, 1, 1, 1}}, {1, {0.8f, 0.87f, 0.97f, 1}}});
  plutovg_canvas_fill(c);
}

bool light_paper(int paper) { return paper == 3 || paper == 4 || paper == 6; }

}  // namespace

// Everything that varies comes from seed and the leaf's index, so a given present keeps its paper
// between repaints. Leaves are 0.3 * w wide but 0.2 * w apart, so neighbours overlap.
void paint_tissue(plutovg_canvas* canvas, float x, float w, float y, float height, unsigned seed) {
  static constexpr Rgba kTissue[3] = {{1, 1, 1, 1}, {1, 0.86f, 0.9f, 1}, {0.88f, 0.95f, 1, 1}};
  for (int i = 0; i < 5; ++i) {
    float cx = x - w / 2 + (i + 0.5f) / 5 * w;
    // The factor stays between 0.3 and 1, so a leaf never rises above height.
    float g = height * (0.65f + 0.35f * std::sin(float(seed % 5) + 2.3f * i));
    float lean = std::sin(1.7f * i + float(seed % 3));
    Rgba t = kTissue[(seed + unsigned(i)) % 3];
    Saved saved(canvas);
    plutovg_canvas_move_to(canvas, cx - 0.15f * w, y + 0.004f);
    plutovg_canvas_quad_to(canvas, cx - 0.05f * w, y - 0.5f * g, cx + 0.06f * w * lean, y - g);
    plutovg_canvas_quad_to(canvas, cx + 0.05f * w, y - 0.4f * g, cx + 0.15f * w, y + 0.004f);
    plutovg_canvas_close_path(canvas);
    set_linear(canvas, 0, y - g, 0, y, {{0, t}, {1, dim(t, 0.86f)}});
    plutovg_canvas_fill(canvas);
  }
}

void paint_box(plutovg_canvas* canvas, float x, float w, float h, float yb, int paper, int ribbon, int bow_value,
               int kind, bool unwrapped, float snow) {
  paper = std::clamp(paper, 0, 6);
  Rgba p = kPaper[paper], r = kRibbon[std::clamp(ribbon, 0, 4)];
  // The lid takes 22 percent of the height but at most 0.022: h = 0.05 gives 0.011.
  float x0 = x - w / 2, l = std::min(0.022f, 0.22f * h), top = yb - h;
  bool light = light_paper(paper);
  Saved saved(canvas);
  fill_ellipse(canvas, x + 0.06f * w, yb, 0.58f * w, 0.01f, {0.2f, 0.26f, 0.42f, 0.3f});
  if (unwrapped) {
    {
      Saved tilted(canvas);
      // Moving the pivot to the origin, turning and moving back keeps the lid's lower right corner
      // on the box while the rest swings up.
      plutovg_canvas_translate(canvas, x0 + w + 0.003f, top);
      plutovg_canvas_rotate(canvas, kOpenLidTilt);
      plutovg_canvas_translate(canvas, -(x0 + w + 0.003f), -top);
      lid(canvas, x0, x, w, top - l, l, p, r);
      bow(canvas, x, top - l - 0.002f, w, l, r);
    }
    // The dark opening, tissue and ornament are painted before the front, which then hides their
    // lower parts.
    fill_rect(canvas, x0 + 0.004f, top - 0.004f, w - 0.008f, 0.006f, dim(p, 0.4f));
    paint_tissue(canvas, x, 0.92f * w, top, std::min(0.3f * w, 0.03f), unsigned(7 * paper + bow_value));
    paint_peek(canvas, peek_kind(paper, ribbon, bow_value, kind), x, top, 0.7f * w, std::min(0.09f, 0.85f * w));
  }
  // A closed body starts under the lid, at 0.6 of its height, so no gap can show; the print starts
  // at the lid's lower edge. An open box starts both at the top.
  float b = unwrapped ? top : top + 0.6f * l;
  float pr = unwrapped ? top : top + l;
  {
    Saved body(canvas);
    plutovg_canvas_rect(canvas, x0 + 0.003f, b, w - 0.006f, yb - b);
    set_linear(canvas, x0, 0, x0 + w, 0, {{0, lift(p, 0.12f)}, {0.55f, p}, {1, dim(p, 0.62f)}});
    // Preserving the path lets the same rectangle become the clip, which cuts off the print's
    // overhang. The scope's end lifts the clip again.
    plutovg_canvas_fill_preserve(canvas);
    plutovg_canvas_clip(canvas);
    print(canvas, bow_value, x0, w, h, pr, yb, light);
    plutovg_canvas_rect(canvas, x0, b, w, l);
    set_linear(canvas, 0, b, 0, b + l, {{0, {0, 0, 0, unwrapped ? 0.22f : 0.3f}}, {1, {0, 0, 0, 0}}});
    plutovg_canvas_fill(canvas);
  }
  ribbon_rect(canvas, x, w, pr, yb - pr, r);
  if (unwrapped) {
    fill_rect(canvas, x0 + 0.003f, top, w - 0.006f, 0.0025f, lift(p, 0.35f));
    return;
  }
  lid(canvas, x0, x, w, top, l, p, r);
  // The snow goes on after the lid and before the bow, so that the bow stands out of it.
  if (snow > 0.001f) lid_snow(canvas, x, x0, w, top, snow);
  bow(canvas, x, top - 0.002f, w, l, r);
}

void paint_present(plutovg_canvas* canvas, float x, float w, float h, float yb, int paper, int ribbon, int bow_value,
                   int kind, bool unwrapped, bool teddy_ears, float snow) {
  paper = std::clamp(paper, 0, 6);
  ribbon = std::clamp(ribbon, 0, 4);
  Rgba p = kPaper[paper], r = kRibbon[ribbon];
  // Hatbox and bag receive -1 when wrapped. The box gets the flag itself and works out its own
  // ornament.
  int peek = unwrapped ? peek_kind(paper, ribbon, bow_value, kind) : -1;
  switch (kind) {
    case 3: paint_hatbox(canvas, x, w, h, yb, p, r, bow_value, peek); break;
    case 4: paint_bag(canvas, x, w, h, yb, p, r, bow_value, peek); break;
    case 5: paint_teddy(canvas, x, w, h, yb, teddy_ears); break;
    default: paint_box(canvas, x, w, h, yb, paper, ribbon, bow_value, kind, unwrapped, snow); break;
  }
}

}  // namespace decor
