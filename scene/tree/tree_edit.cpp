// Pointer targets and editing of the tree: the window mapping, the hit test, grabbing, dragging and
// dropping, placing new items from the ornament box, and adding or removing ornaments and presents.
#include "scene/tree/tree.h"

#include <algorithm>
#include <cmath>

#include "scene/decor/decor.h"
#include "scene/motifs/motifs.h"
#include "scene/tree/tree_internal.h"

namespace tree {

// Kind of the ornament last released, set by drop_ornament for taps and moves alike; -1 after
// reset_drag.
int g_tapped = -1;
// Whether the pointer is outside the window. It hides the carried item, and a release then drops
// an ornament or removes a present.
bool g_out = false;
// The furthest distance from the grab point so far, not the current one, so carrying an item away
// and back does not count as a tap.
float g_moved = 0;
float g_grab_x = 0, g_grab_y = 0;
// Hang point of the held ornament. Its entry in L.baubles keeps the old position until
// drop_ornament writes the new one.
float g_drag_x = 0, g_drag_y = 0;
float g_drag_vx = 0, g_drag_swing = 0;
// Offset from the pointer to the present's floor point, or kNoOffset until the first drag step.
float g_pdx = 0, g_pdy = 0;

namespace {

constexpr float kTapMoved = 0.006f;       // a release that moved less is a tap
constexpr float kTopperHitR = 0.0648f;
constexpr float kNoOffset = -1e9f;        // the present's offset is taken at the first drag step

// A new ornament's own values, drawn as both the box and the free-spot search draw them.
Bauble new_ornament(int kind) {
  Bauble b;
  b.kind = std::clamp(kind, 0, kOrnamentKinds - 1);
  b.r = b.kind == bauble ? uniform(g_rng, 0.019f, 0.028f) : decor::ornament_r(b.kind);
  float colours = static_cast<float>(decor::ornament_colors(b.kind));
  // Truncating makes the index, and the 0.001 keeps the upper end from reaching the count: three
  // colours give at most 2.999, so index 2.
  b.color = static_cast<int>(uniform(g_rng, 0, colours - 0.001f));
  b.pattern = static_cast<int>(uniform(g_rng, 0, 2.999f));
  b.phase = uniform(g_rng, 0, kTwoPi);
  b.swing = decor::ornament_sways(b.kind) ? uniform(g_rng, 1.5f, 3.5f) : 0.0f;
  return b;
}

Present new_present(int kind) {
  Present p;
  p.kind = std::clamp(kind, 0, kPresentKinds - 1);
  decor::present_size(p.kind, &p.w, &p.h);
  p.paper = static_cast<int>(uniform(g_rng, 0, 6.999f));
  p.ribbon = decor::ribbon_for(p.paper, static_cast<int>(uniform(g_rng, 0, 1.999f)));
  p.bow = static_cast<int>(uniform(g_rng, 0, 2.999f));
  return p;
}

// The lower bound first: a present wider than the box stays at its left edge.
float clamp_low_first(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

int hit_present(float sx, float sy) {
  int best = -1;
  for (int i = 0; i < static_cast<int>(L.presents.size()); ++i) {
    const Present& p = L.presents[i];
    if (sx < p.x - 0.5f * p.w || sx > p.x + 0.5f * p.w || sy < present_top(p) || sy > p.y) continue;
    if (best < 0 || p.y > L.presents[best].y) best = i;  // the front-most; ties keep the earlier
  }
  return best;
}

// A bauble is tested as a circle about the ball, ignoring its hook: with r 0.025, within 0.03 of a
// point 0.031 below the hang point. Other kinds use a box, a little narrower than the picture and
// without its top 0.4 radii.
bool hits_ornament(const Bauble& b, float sx, float sy) {
  if (b.kind == bauble) return std::hypot(sx - b.x, sy - (b.y + 1.25f * b.r)) < 1.2f * b.r;
  decor::Extent e = decor::ornament_ext(b.kind);
  return std::fabs(sx - b.x) < 0.9f * e.half_w * b.r && sy > b.y + (e.top + 0.4f) * b.r &&
         sy < b.y + e.bottom * b.r;
}

void drag_ornament(Bauble& b, float sx, float sy) {
  // Averages the latest step with the earlier speed, so one jerky pointer event does not decide
  // how an ornament spins when it falls.
  g_drag_vx = 0.5f * (sx - g_drag_x) + 0.5f * g_drag_vx;
  g_drag_x = sx;
  g_drag_y = sy - centre_offset(b);  // held at its centre
  g_moved = std::max(g_moved, std::hypot(g_drag_x - g_grab_x, g_drag_y - g_grab_y));
}

void drag_present(Present& p, float sx, float sy) {
  // Tests for the kNoOffset mark. The offset needs a pointer position in scene units, which grab
  // does not receive. Keeping it afterwards stops a present from jumping its floor point to the
  // pointer.
  if (g_pdx < -1e8f) {
    if (g_placing) {
      g_pdx = 0;
      g_pdy = 0.5f * p.h;  // a new present hangs from its middle
    } else {
      g_pdx = p.x - sx;
      g_pdy = p.y - sy;
    }
  }
  p.x = clamp_low_first(sx + g_pdx, 0.5f * p.w, scene::kWidth - 0.5f * p.w);
  // Unlike an ornament, a present moves in the list at once. Its floor point stays between 0.905
  // and 0.985, the strip where presents may stand.
  p.y = clamp_low_first(sy + g_pdy, 0.905f, 0.985f);
  g_moved = std::max(g_moved, std::hypot(p.x - g_grab_x, p.y - g_grab_y));
}

// Sixteen sparks at even 22.5 degree steps. Taking 0.05 from the vertical speed lifts the whole
// burst, since up is negative.
void burst_on_landing(float x, float y) {
  for (int k = 0; k < 16; ++k) {
    float angle = static_cast<float>(k) * kPi / 8;
    float speed = uniform(g_rng, 0.06f, 0.14f);
    Spark s;
    s.x = x;
    s.y = y;
    s.vx = std::cos(angle) * speed;
    s.vy = std::sin(angle) * speed - 0.05f;
    s.life = uniform(g_rng, 0.6f, 1.0f);
    s.size = uniform(g_rng, 0.003f, 0.005f);
    s.color = spectrum(uniform(g_rng, 0, 1));
    s.born = g_t;
    g_sparks.push_back(s);
  }
}

int drop_present(bool tap) {
  Present* p = dragged_present();
  g_drag = -1;
  // Also reached when nothing is held at all, because drop sends everything that is not an
  // ornament here; the drag state is cleared all the same.
  if (!p) {
    g_pdrag = -1;
    g_placing = g_out = false;
    return kDropNothing;
  }
  int index = g_pdrag;
  if (tap) {
    click(kHitPresent + index);
    g_pdrag = -1;
    g_placing = g_out = false;
    return kDropTappedPresent;
  }
  if (g_out) {
    // The poof is read from p before the erase, which leaves p pointing at a removed entry.
    g_poofs.push_back({p->x, p->y - 0.5f * p->h, g_t});
    L.presents.erase(L.presents.begin() + index);
  }
  g_pdrag = -1;
  g_placing = g_out = false;
  store_decor();
  return kDropChanged;
}

int drop_ornament(Bauble& b, bool tap) {
  g_tapped = b.kind;
  const float co = centre_offset(b);
  // The ball's centre, not its hook, decides whether the ornament landed on the tree.
  const float cy = g_drag_y + co;
  const bool on_tree =
      !g_out && cy > 0.17f && cy < 0.76f && std::fabs(g_drag_x - kAxis) < 0.9f * half_width(L.tiers, cy);
  if (tap) {
    // Returns without touching x and y, so a tapped ornament stays exactly where it hung and
    // nothing has to be stored.
    b.tapped_t = g_t;
    g_placing = g_out = false;
    g_drag = -1;
    return kDropTappedOrnament;
  }
  if (on_tree) {
    b.x = g_drag_x;
    b.y = g_drag_y;
    if (g_placing) b.placed_t = g_t;
    burst_on_landing(g_drag_x, b.y + co);
  } else {
    // Copies the ornament into the fall first, since b refers to the list entry erased on the next
    // line. Nothing may use b after that. The sideways drag speed becomes its spin.
    g_falls.push_back({b, g_drag_x, g_drag_y, 20 * g_drag_vx, 0, g_drag_swing, g_t});
    L.baubles.erase(L.baubles.begin() + g_drag);
  }
  g_drag = -1;
  g_placing = g_out = false;
  store_decor();
  return kDropChanged;
}

// c is the height of the new ornament's centre, not of its hook, and distances are taken centre to
// centre. Two ornaments of r 0.025 need 0.087 between them in the loosest round and 0.052 in the
// tightest.
bool spot_is_free(float x, float c, float r, float factor, float gap) {
  for (const Bauble& b : L.baubles)
    if (std::hypot(b.x - x, b.y + centre_offset(b) - c) < (r + b.r) * factor + gap) return false;
  for (const Light& l : L.lights)
    if (std::hypot(l.x - x, l.y + 0.006f - c) < r + 0.012f) return false;
  return true;
}

// Looser gaps in later rounds, so a crowded tree still takes one more ornament.
bool free_spot(const Bauble& b, float* x, float* y) {
  struct Gap {
    float factor, gap;
  };
  static constexpr Gap kGap[] = {{1.5f, 0.012f}, {1.25f, 0.008f}, {1.1f, 0.004f}, {1.0f, 0.002f}};
  const float co = centre_offset(b);
  for (const Gap& g : kGap) {
    for (int tries = 0; tries < 1500; ++tries) {
      float ty = uniform(g_rng, 0.2f, 0.69f);
      float c = ty + co;
      // Keeps the ornament's edge within 80% of the tree's half width at that height. Where this
      // leaves next to no room, the try is used up without testing a spot.
      float avail = 0.8f * half_width(L.tiers, c) - b.r;
      if (avail <= 0.005f) continue;
      float tx = kAxis + uniform(g_rng, -avail, avail);
      if (!spot_is_free(tx, c, b.r, g.factor, g.gap)) continue;
      *x = tx;
      *y = ty;
      return true;
    }
  }
  return false;
}

}  // namespace

// --- shared helpers ---

Mapping mapping(float w, float h) {
  float ha = h;
  if (!g_fest.greeting.empty() && h > 0) ha = h - band_now(w, h).band_h;
  float u = std::min(w / scene::kWidth, ha / scene::kTreeHeight);
  return {u, (w - scene::kWidth * u) / 2, ha};
}

// Distance from the hang point down to the visual middle. Dragging, landing and spacing must all
// use this one value, or an ornament would shift when released.
float centre_offset(const Bauble& b) {
  if (b.kind == bauble) return 1.25f * b.r;
  decor::Extent e = decor::ornament_ext(b.kind);
  return 0.5f * (e.top + e.bottom) * b.r;
}

float present_top(const Present& p) { return decor::present_top(p.kind, p.w, p.h, p.y, g_fest.unwrapped); }

// Points into the list and is null when nothing is held or the index is out of range. Adding or
// erasing an ornament makes an earlier result invalid.
Bauble* dragged_ornament() {
  if (g_drag < 0 || g_drag >= static_cast<int>(L.baubles.size())) return nullptr;
  return &L.baubles[g_drag];
}

Present* dragged_present() {
  if (g_pdrag < 0 || g_pdrag >= static_cast<int>(L.presents.size())) return nullptr;
  return &L.presents[g_pdrag];
}

// Copies the lists into their saved text form. Edits that last must end here or write the matching
// state themselves, while an item still being placed is not written.
void store_decor() {
  g_bauble_state = serialize_baubles(L.baubles);
  g_present_state = serialize_presents(L.presents);
}

// --- window mapping and pointer targets ---

float unit(float w, float h) { return mapping(w, h).u; }

int hit(float x, float y, float w, float h) {
  if (O.motif != motifs::tree) return kHitNothing;
  Mapping m = mapping(w, h);
  if (!(m.u > 0)) return kHitNothing;
  const float sx = scene_x(m, x), sy = scene_y(m, y);
  // Tests run in a fixed order where targets overlap: topper, squirrel, presents, then ornaments.
  // Codes for list items are a base plus the index, so they hold only until the list changes.
  if (std::hypot(sx - kAxis, sy - 0.093f) < kTopperHitR) return kHitTopper;
  if (g_sq.t0 >= 0 && !g_sq.scared) {
    // The squirrel at the edge is aimed at its body, 0.02 out to its side and 0.032 above its foot
    // point; the one in the hole at its centre. One already scared is no target.
    float cx = g_sq.pose == 0 ? g_sq.x + 0.02f * g_sq.side : g_sq.x;
    float cy = g_sq.pose == 0 ? g_sq.y - 0.032f : g_sq.y;
    if (std::fabs(sx - cx) < 0.036f && std::fabs(sy - cy) < 0.056f) return kHitSquirrel;
  }
  if (O.presents) {
    int i = hit_present(sx, sy);
    if (i >= 0) return kHitPresent + i;
  }
  // Goes backwards because ornaments later in the list are drawn on top.
  for (int i = static_cast<int>(L.baubles.size()) - 1; i >= 0; --i)
    if (hits_ornament(L.baubles[i], sx, sy)) return kHitOrnament + i;
  return kHitNothing;
}

// --- editing ---

bool grab(int code) {
  cancel_place();  // an unfinished new item never stays behind in the list
  g_moved = 0;
  g_out = g_placing = false;
  g_drag = g_pdrag = -1;
  // The size test comes after cancel_place, which may just have shortened the list, so a code for
  // the removed item is refused.
  if (is_ornament(code) && code - kHitOrnament < static_cast<int>(L.baubles.size())) {
    const Bauble& b = L.baubles[code - kHitOrnament];
    g_drag = code - kHitOrnament;
    g_drag_vx = 0;
    // The drag position starts at the ornament's own place, so it is drawn where it hung until the
    // pointer moves.
    g_grab_x = g_drag_x = b.x;
    g_grab_y = g_drag_y = b.y;
    return true;
  }
  if (is_present(code) && code - kHitPresent < static_cast<int>(L.presents.size())) {
    const Present& p = L.presents[code - kHitPresent];
    g_pdrag = code - kHitPresent;
    g_pdx = g_pdy = kNoOffset;
    g_grab_x = p.x;
    g_grab_y = p.y;
    return true;
  }
  return false;
}

float drag(float x, float y, float w, float h) {
  // Set before the area test below, so leaving the window is noticed even when no scene point can
  // be worked out.
  g_out = x < 0 || y < 0 || x >= w || y >= h;
  Mapping m = mapping(w, h);
  if (!(m.u > 0)) return g_moved;  // a window without area has no scene point
  const float sx = scene_x(m, x), sy = scene_y(m, y);
  if (Bauble* b = dragged_ornament())
    drag_ornament(*b, sx, sy);
  else if (Present* p = dragged_present())
    drag_present(*p, sx, sy);
  return g_moved;
}

int drop() {
  // A new item being placed is never a tap, however little it moved.
  const bool tap = !g_placing && g_moved < kTapMoved;
  if (Bauble* b = dragged_ornament()) return drop_ornament(*b, tap);
  return drop_present(tap);
}

bool dragging() { return dragged_ornament() || dragged_present(); }
bool placing() { return g_placing; }
int tapped_type() { return g_tapped; }

// Appends the new item and makes it the dragged one, so drag and drop treat it like an item taken
// from the tree. At the limit nothing is added and nothing is held. The item is not stored until
// it is dropped.
void start_place(int present, int kind) {
  cancel_place();
  g_drag = g_pdrag = -1;
  if (present != 0) {
    if (static_cast<int>(L.presents.size()) >= kPresentLimit) return;
    Present p = new_present(kind);
    p.x = kAxis;
    p.y = 0.95f;
    L.presents.push_back(p);
    g_pdrag = static_cast<int>(L.presents.size()) - 1;
    // Starts as if outside the window, which keeps the present undrawn until a drag step brings it
    // in. Dropping it before that removes it again.
    g_placing = g_out = true;
    g_pdx = g_pdy = kNoOffset;
    g_moved = 1;  // never a tap
    return;
  }
  if (static_cast<int>(L.baubles.size()) >= kOrnamentLimit) return;
  Bauble b = new_ornament(kind);
  b.x = kAxis;
  b.y = -1;  // off the tree until the first drag step
  L.baubles.push_back(b);
  g_drag = static_cast<int>(L.baubles.size()) - 1;
  g_placing = true;
  g_moved = 1;
  g_drag_x = g_drag_y = -1;
}

// Takes the unfinished item out of its list. Without a placement it does nothing, so an ordinary
// drag of an existing item is left alone.
void cancel_place() {
  if (!g_placing) return;
  if (dragged_ornament()) L.baubles.erase(L.baubles.begin() + g_drag);
  if (dragged_present()) L.presents.erase(L.presents.begin() + g_pdrag);
  g_drag = g_pdrag = -1;
  g_placing = false;
}

// Returns false without changing the list at the limit or when no free spot is found. The placed_t
// set here starts the pop-in.
bool add_ornament(int kind) {
  if (static_cast<int>(L.baubles.size()) >= kOrnamentLimit) return false;
  Bauble b = new_ornament(kind);
  if (!free_spot(b, &b.x, &b.y)) return false;
  b.placed_t = g_t;
  L.baubles.push_back(b);
  g_bauble_state = serialize_baubles(L.baubles);
  return true;
}

bool add_bauble() { return add_ornament(bauble); }

bool add_present(int kind, float x, float y) {
  // A rebuild reads back only this many, so more would vanish at the next start.
  if (static_cast<int>(L.presents.size()) >= kPresentLimit) return false;
  Present p = new_present(kind);
  // Keeps the present within the scene's width; y is taken as the caller gives it.
  p.x = clamp_low_first(x, 0.5f * p.w, scene::kWidth - 0.5f * p.w);
  p.y = y;
  L.presents.push_back(p);
  g_present_state = serialize_presents(L.presents);
  return true;
}

void clear_ornaments() {
  // A drag or placement would otherwise hold an index into the emptied list.
  cancel_place();
  g_drag = g_pdrag = -1;
  L.baubles.clear();
  g_bauble_state = serialize_baubles(L.baubles);
}

// Resets the values of a drag, but not g_drag, g_pdrag or g_placing, which say whether one is
// under way.
void reset_drag() {
  g_tapped = -1;
  g_out = false;
  g_moved = 0;
  g_grab_x = g_grab_y = 0;
  g_drag_x = g_drag_y = 0;
  g_drag_vx = g_drag_swing = 0;
  g_pdx = g_pdy = 0;
}

}  // namespace tree
