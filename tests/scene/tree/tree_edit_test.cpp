// Pointer targets and editing: the hit test, taps and moves, where a dropped ornament lands, dragging
// presents, placing from the box, the limits, and clearing while a drag runs.
#include "scene/tree/tree.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "render/text.h"
#include "scene/decor/decor.h"
#include "scene/tree/tree_internal.h"

namespace {

// A window of 740 by 1100 pixels shows exactly one pixel per thousandth of a scene unit.
constexpr float kW = 740, kH = 1100;
// Scene x runs from 0 to 0.74 across this window, so 0.37, the middle of the tree, is pixel 370.
float px(float x) { return x * 1000; }
// The scene starts 0.1 unit above y = 0 and its floor line y = 1 is the bottom of the window:
// py(0) is 100 and py(1) is 1100.
float py(float y) { return 100 + y * 1000; }

// Two overlapping baubles (0, 1) and a bell (2); presents: 0 and 1 overlap with 1 in front, 2 and 3 tie.
const char* kOrnaments = "0.3000,0.4000,0.0200,0,0,1.000,0;0.3100,0.4000,0.0200,1,0,1.000,0;"
                         "0.4500,0.5000,0.0300,0,0,1.000,3;";
const char* kPresents = "0.2000,0.1000,0.0800,0.9500,0,0,0,0;0.2200,0.1000,0.0800,0.9700,1,0,0,0;"
                        "0.5000,0.1000,0.0800,0.9500,2,0,0,0;0.5000,0.1000,0.0800,0.9500,3,0,0,0;";

// The stored texts must be set before init, which builds the layout from them. Tests that loop
// call this once per row, so no drag, fall or spark of one row is counted in the next.
void fresh_scene(const std::string& ornaments = kOrnaments, const std::string& presents = kPresents) {
  tree::reset_to_start();
  tree::set_baubles_state(ornaments);
  tree::set_presents_state(presents);
  tree::init(7);
}

// Each record ends in a semicolon, so counting them counts the items. The lone ";" is the text of
// an empty list and would otherwise count as one.
int count_items(const std::string& text) {
  if (text == ";") return 0;
  int n = 0;
  for (char c : text) n += c == ';';
  return n;
}

// --- hit test ---

struct HitRow {
  const char* what;
  float x, y;  // scene point
  // Codes: 1 is the tree or nothing in particular, 2 the topper, 3 the squirrel, 10 + i present i,
  // 100 + i ornament i. click and grab take the same codes.
  int expected;
};

TEST(TreeHit, TargetsAsATable) {
  fresh_scene();
  // ornament_ext is measured in radii from the hanging point, so it is scaled by the bell's radius
  // 0.03 and added to its y of 0.5.
  const float bell_bottom = 0.5f + decor::ornament_ext(3).bottom * 0.03f;
  // The grip starts 0.4 radii below the drawn top, here 0.012 units. The row that uses this probes
  // 0.002, or 2 pixels, above that line and must miss.
  const float bell_top_edge = 0.5f + (decor::ornament_ext(3).top + 0.4f) * 0.03f;
  const HitRow rows[] = {
      // The topper is a disc of radius 0.0648 about (0.37, 0.093), its edge not included.
      {"topper centre", 0.37f, 0.093f, 2},
      {"topper just inside", 0.37f + 0.0646f, 0.093f, 2},
      {"topper just outside", 0.37f + 0.065f, 0.093f, 1},
      {"below the topper", 0.37f, 0.093f + 0.066f, 1},
      // Overlapping ornaments: the later one is drawn on top and hit first.
      {"both baubles, later wins", 0.305f, 0.425f, 101},
      {"only the first bauble", 0.285f, 0.425f, 100},
      {"bell near its bottom", 0.45f, bell_bottom - 0.002f, 102},
      {"above the bell's grip", 0.45f, bell_top_edge - 0.002f, 1},
      // Presents: the lower bottom is in front; equal bottoms keep the earlier one.
      {"overlapping presents", 0.21f, 0.93f, 11},
      {"only the back present", 0.16f, 0.93f, 10},
      {"tied presents", 0.5f, 0.92f, 12},
      {"empty ground", 0.05f, 0.99f, 1},
  };
  for (const HitRow& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(tree::hit(px(r.x), py(r.y), kW, kH), r.expected);
  }
}

// What is not shown must not be hit. With presents off the pointer falls through to 1, and under a
// festival motif neither the topper nor the ornaments answer.
TEST(TreeHit, SwitchesAndScenesChangeTheAnswer) {
  struct Row {
    const char* what;
    bool presents;
    int motif;
    float x, y;
    int expected;
  };
  const Row rows[] = {
      {"presents on", true, 0, 0.21f, 0.93f, 11},
      {"presents off", false, 0, 0.21f, 0.93f, 1},
      {"festival scene over the topper", true, 1, 0.37f, 0.093f, 1},
      {"festival scene over an ornament", true, 2, 0.305f, 0.425f, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh_scene();
    // The options start from their defaults and replace the previous row's entirely, so a row
    // depends only on its own two fields.
    tree::Options o;
    o.presents = r.presents;
    o.motif = r.motif;
    tree::set_options(o);
    EXPECT_EQ(tree::hit(px(r.x), py(r.y), kW, kH), r.expected);
  }
}

TEST(TreeHit, SquirrelUntilScared) {
  fresh_scene();
  // The squirrel is put on the tree by hand at (0.6, 0.5) instead of waiting for one to appear. A
  // t0 of 0 or more means it is there.
  tree::g_sq = {0, 6, 0.6f, 0.5f, 1, 0, false, 1};
  EXPECT_EQ(tree::hit(px(0.6f), py(0.5f), kW, kH), 3);
  // The first click scares it. From then on it takes no clicks or hits, although it stays in g_sq
  // while it flees.
  EXPECT_EQ(tree::click(3), 3);
  EXPECT_EQ(tree::click(3), 0);  // already fleeing
  EXPECT_EQ(tree::hit(px(0.6f), py(0.5f), kW, kH), 1);
  for (int i = 0; i < 10; ++i) tree::update(0.02f);  // 0.2 s: still there
  EXPECT_GE(tree::g_sq.t0, 0);
  // This step brings the flight to 0.23 s in total. Between 0.2 and 0.23 s the squirrel is gone,
  // shown by a negative t0.
  tree::update(0.03f);
  EXPECT_LT(tree::g_sq.t0, 0);
}

// --- taps, moves and landing ---

struct MoveRow {
  const char* what;
  float dx_px;  // pointer movement after the grab
  int expected;
};

TEST(TreeDrop, TapThresholdForOrnamentsAndPresents) {
  const MoveRow rows[] = {
      {"still", 0, 2}, {"5 px", 5, 2}, {"5.9 px", 5.9f, 2}, {"6.5 px", 6.5f, 1}, {"30 px", 30, 1},
  };
  for (const MoveRow& r : rows) {
    SCOPED_TRACE(r.what);
    fresh_scene();
    const std::string before = tree::baubles_state();
    // A copy, not a reference: the drag changes the ornament in the list, and the old position is
    // needed for comparison.
    const tree::Bauble b = tree::layout().baubles[0];
    // An ornament's y is its hanging point and its centre lies 1.25 radii lower. For y 0.4 and
    // radius 0.02 the centre is 0.425, which is pixel 525.
    const float cx = px(b.x), cy = py(b.y + 1.25f * b.r);
    ASSERT_TRUE(tree::grab(100));
    // The first step holds the ornament at its own centre, so the next step's dx_px is the whole
    // distance travelled.
    tree::drag(cx, cy, kW, kH);
    tree::drag(cx + r.dx_px, cy, kW, kH);
    EXPECT_EQ(tree::drop(), r.expected);
    EXPECT_EQ(tree::tapped_type(), 0);
    const tree::Bauble& after = tree::layout().baubles[0];
    if (r.expected == 2) {
      // Exact equality on purpose: after a 5 pixel wobble the ornament must be back at its old x,
      // not merely near it, or repeated taps would make it creep.
      EXPECT_EQ(after.x, b.x);
      EXPECT_EQ(tree::baubles_state(), before);
      EXPECT_EQ(after.tapped_t, tree::g_t);
    } else {
      // 6.5 pixels are 0.0065 scene units at this window size.
      EXPECT_NEAR(after.x, b.x + r.dx_px / 1000, 1e-5);
      EXPECT_NE(tree::baubles_state(), before);
      // After a move the stored text must match the live list, since the next rebuild reads the
      // text.
      EXPECT_EQ(tree::baubles_state(), tree::serialize_baubles(tree::layout().baubles));
    }
    EXPECT_FALSE(tree::dragging());
  }
  const MoveRow present_rows[] = {{"still", 0, 3}, {"5 px", 5, 3}, {"6.5 px", 6.5f, 1}};
  for (const MoveRow& r : present_rows) {
    SCOPED_TRACE(std::string("present ") + r.what);
    fresh_scene();
    const std::string before = tree::presents_state();
    // Code 12 is present 2. Present 3 lies in the same place, so it is the index that decides
    // which one is held.
    ASSERT_TRUE(tree::grab(12));
    tree::drag(px(0.5f), py(0.93f), kW, kH);
    tree::drag(px(0.5f) + r.dx_px, py(0.93f), kW, kH);
    EXPECT_EQ(tree::drop(), r.expected);
    // The text has four decimals, so even the shortest move shows in it: 6.5 pixels turn 0.5000
    // into 0.5065.
    if (r.expected == 3)
      EXPECT_EQ(tree::presents_state(), before);
    else
      EXPECT_NE(tree::presents_state(), before);
  }
}

// The centre decides where an ornament stays: between about 0.17 and 0.76 in height, and within
// 0.9 of the tree's half width at that height. Anywhere else it leaves the list and falls.
TEST(TreeDrop, WhereAnOrnamentLands) {
  struct Row {
    const char* what;
    float cx, cy;  // centre where it is released; x relative to the edge when edge is set
    bool edge;
    bool inside_window;
    bool lands;
  };
  const Row rows[] = {
      {"middle of the tree", 0.37f, 0.45f, false, true, true},
      {"just below the top band", 0.37f, 0.172f, false, true, true},
      {"at the top band", 0.37f, 0.169f, false, true, false},
      {"just above the bottom band", 0.37f, 0.758f, false, true, true},
      {"at the bottom band", 0.37f, 0.761f, false, true, false},
      {"inside the side edge", -0.003f, 0.6f, true, true, true},
      {"past the side edge", 0.002f, 0.6f, true, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh_scene();
    const tree::Bauble b = tree::layout().baubles[1];
    // The side limit depends on the tiers' width at this height, so edge rows give only an offset
    // from it: -0.003 is 3 pixels inside and 0.002 is 2 pixels outside.
    float x = r.edge ? 0.37f + 0.9f * tree::half_width(tree::layout().tiers, r.cy) + r.cx : r.cx;
    ASSERT_TRUE(tree::grab(101));
    // One step is enough: the ornament's centre goes straight to the pointer, and the release
    // counts as a move, not a tap.
    tree::drag(px(x), py(r.cy), kW, kH);
    EXPECT_EQ(tree::drop(), 1);
    const auto& orns = tree::layout().baubles;
    if (r.lands) {
      ASSERT_EQ(orns.size(), 3u);
      // The ornament keeps its index when it lands. Only a fall changes the order of the list.
      EXPECT_NEAR(orns[1].x, x, 1e-5);
      EXPECT_NEAR(orns[1].y + 1.25f * b.r, r.cy, 1e-5);
      EXPECT_EQ(tree::g_sparks.size(), 16u);
      EXPECT_TRUE(tree::g_falls.empty());
    } else {
      ASSERT_EQ(orns.size(), 2u);
      EXPECT_EQ(orns[1].kind, 3);  // the bell moved up
      ASSERT_EQ(tree::g_falls.size(), 1u);
      // The falling record equals the copy taken before the grab, although the ornament was let go
      // somewhere else.
      EXPECT_EQ(tree::g_falls[0].orn, b);
    }
    // The stored text changes at the drop, not when the fall ends, so a falling ornament is
    // already missing from it.
    EXPECT_EQ(count_items(tree::baubles_state()), static_cast<int>(orns.size()));
  }
}

TEST(TreeDrop, OrnamentReleasedOutsideTheWindowFalls) {
  fresh_scene();
  ASSERT_TRUE(tree::grab(101));
  tree::drag(px(0.37f), py(0.45f), kW, kH);
  // The last step puts the pointer 5 pixels left of the window. The earlier step over a good spot
  // must not count: only the release position does.
  tree::drag(-5, py(0.45f), kW, kH);
  EXPECT_EQ(tree::drop(), 1);
  EXPECT_EQ(tree::layout().baubles.size(), 2u);
  EXPECT_EQ(tree::g_falls.size(), 1u);
}

// The limits apply during the drag itself, so the position is read without a drop. The bottom
// stays within 0.905 to 0.985 and both sides stay in the window.
TEST(TreeDrag, PresentStaysInTheFloorBand) {
  struct Row {
    const char* what;
    float x, y;  // pointer in scene units, grabbed at the present's own point
    float want_x, want_y;
  };
  // The width of present 2 in kPresents. With it, x is held between 0.05 and 0.69.
  const float w = 0.1f;
  const Row rows[] = {
      {"far below", 0.5f, 1.2f, 0.5f, 0.985f},
      {"far above", 0.5f, 0.3f, 0.5f, 0.905f},
      {"far left", -0.3f, 0.95f, 0.5f * w, 0.95f},
      {"far right", 0.9f, 0.95f, 0.74f - 0.5f * w, 0.95f},
      {"inside", 0.42f, 0.93f, 0.42f, 0.93f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh_scene();
    ASSERT_TRUE(tree::grab(12));
    tree::drag(px(0.5f), py(0.95f), kW, kH);  // held at its centre bottom
    tree::drag(px(r.x), py(r.y), kW, kH);
    const tree::Present& p = tree::layout().presents[2];
    EXPECT_NEAR(p.x, r.want_x, 1e-5);
    EXPECT_NEAR(p.y, r.want_y, 1e-5);
  }
}

TEST(TreeDrop, PresentReleasedOutsideVanishes) {
  for (bool outside : {false, true}) {
    SCOPED_TRACE(outside ? "outside" : "inside");
    fresh_scene();
    ASSERT_TRUE(tree::grab(10));
    tree::drag(px(0.2f), py(0.95f), kW, kH);
    // 3 pixels below the window. The present itself would be held in the floor band, so it must be
    // the pointer that decides whether it vanishes.
    tree::drag(px(0.3f), outside ? kH + 3 : py(0.95f), kW, kH);
    EXPECT_EQ(tree::drop(), 1);
    EXPECT_EQ(tree::layout().presents.size(), outside ? 3u : 4u);
    EXPECT_EQ(count_items(tree::presents_state()), outside ? 3 : 4);
    EXPECT_EQ(tree::g_poofs.size(), outside ? 1u : 0u);
  }
}

// With four presents and three ornaments only 10 to 13 and 100 to 102 can be grabbed. The list has
// the neighbours of both ranges, plus 2 and 3, which can be clicked but not dragged.
TEST(TreeGrab, CodesThatNameNothing) {
  fresh_scene();
  for (int code : {-1, 0, 1, 2, 3, 9, 14, 99, 103, 1000}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(tree::grab(code));
    EXPECT_FALSE(tree::dragging());
    // A refused grab leaves nothing held, so the drop that follows reports 0.
    EXPECT_EQ(tree::drop(), 0);
  }
}

// --- placing from the box ---

TEST(TreePlace, OrnamentPlacedCancelledAndDroppedOff) {
  fresh_scene();
  const std::string before = tree::baubles_state();
  // The first argument picks the list, 0 for ornaments and 1 for presents; the second is the kind.
  // The new item joins the live list at once and is dragged like a grabbed one.
  tree::start_place(0, 3);
  EXPECT_TRUE(tree::placing());
  EXPECT_TRUE(tree::dragging());
  EXPECT_EQ(tree::layout().baubles.size(), 4u);
  // Cancelling takes the item out without a fall, and the stored text stays as it was before the
  // placing began.
  tree::cancel_place();
  EXPECT_FALSE(tree::placing());
  EXPECT_EQ(tree::layout().baubles.size(), 3u);
  EXPECT_EQ(tree::baubles_state(), before);

  tree::start_place(0, 3);
  tree::drag(px(0.4f), py(0.55f), kW, kH);
  tree::drag(px(0.4f), py(0.55f), kW, kH);  // not moving still places: never a tap
  EXPECT_EQ(tree::drop(), 1);
  ASSERT_EQ(tree::layout().baubles.size(), 4u);
  EXPECT_EQ(tree::layout().baubles[3].kind, 3);
  EXPECT_EQ(tree::layout().baubles[3].placed_t, tree::g_t);
  EXPECT_EQ(count_items(tree::baubles_state()), 4);

  tree::start_place(0, 40);  // kinds above 11 become the tinsel
  EXPECT_EQ(tree::layout().baubles.back().kind, 11);
  EXPECT_EQ(tree::drop(), 1);  // released without a drag step: it falls away
  EXPECT_EQ(tree::layout().baubles.size(), 4u);
  // Just this one fall: neither the cancelled ornament nor the one that landed left any.
  EXPECT_EQ(tree::g_falls.size(), 1u);
}

TEST(TreePlace, PresentPlacedOrPoofed) {
  fresh_scene();
  tree::start_place(1, 5);
  EXPECT_EQ(tree::layout().presents.size(), 5u);
  // With no drag step there is no position in the window, so the present goes in a puff, as if
  // released outside.
  EXPECT_EQ(tree::drop(), 1);  // never entered the window
  EXPECT_EQ(tree::layout().presents.size(), 4u);
  EXPECT_EQ(tree::g_poofs.size(), 1u);

  tree::start_place(1, 5);
  tree::drag(px(0.6f), py(0.9f), kW, kH);
  EXPECT_EQ(tree::drop(), 1);
  ASSERT_EQ(tree::layout().presents.size(), 5u);
  const tree::Present& p = tree::layout().presents[4];
  EXPECT_EQ(p.kind, 5);
  EXPECT_NEAR(p.x, 0.6f, 1e-5);
  EXPECT_NEAR(p.y, 0.9f + 0.5f * p.h, 1e-5);  // held at its middle
  EXPECT_EQ(count_items(tree::presents_state()), 5);
}

TEST(TreePlace, LimitsOfTheBoxAndOfAddedPresents) {
  // All copies share one spot. Stored items are read without any spacing rule, so both lists fill
  // exactly to their limits of 80 and 40.
  std::string eighty, forty;
  for (int i = 0; i < 80; ++i) eighty += "0.3000,0.4000,0.0200,0,0,1.000,0;";
  for (int i = 0; i < 40; ++i) forty += "0.3000,0.1000,0.0800,0.9500,0,0,0,0;";
  fresh_scene(eighty, forty);
  ASSERT_EQ(tree::layout().baubles.size(), 80u);
  ASSERT_EQ(tree::layout().presents.size(), 40u);
  // At the limit start_place does nothing, so the caller has to ask placing() whether an item is
  // now held.
  tree::start_place(0, 0);
  EXPECT_FALSE(tree::placing());
  tree::start_place(1, 0);
  EXPECT_FALSE(tree::placing());
  EXPECT_FALSE(tree::add_ornament(0));
  const std::string before = tree::presents_state();
  EXPECT_FALSE(tree::add_present(0, 0.3f, 0.95f));  // the 41st would vanish at the next rebuild
  EXPECT_EQ(tree::layout().presents.size(), 40u);
  // A refused add must leave the stored text alone as well as the list.
  EXPECT_EQ(tree::presents_state(), before);

  fresh_scene(kOrnaments, kPresents);
  EXPECT_TRUE(tree::add_present(2, -1, 0.93f));
  // The x of -1 is moved in until the left side touches the window edge, which puts the centre at
  // half the width.
  EXPECT_NEAR(tree::layout().presents.back().x, 0.5f * tree::layout().presents.back().w, 1e-6);
  EXPECT_EQ(count_items(tree::presents_state()), 5);
  EXPECT_TRUE(tree::add_ornament(4));
  EXPECT_EQ(count_items(tree::baubles_state()), 4);
}

// --- clearing while a drag runs; stale indices ---

TEST(TreeClear, EndsADragOrAPlacement) {
  struct Row {
    const char* what;
    int present_place;  // -1 grab ornament 1, 0 place an ornament, 1 place a present, 2 grab present 1
  };
  const Row rows[] = {{"grabbed ornament", -1}, {"placing an ornament", 0}, {"placing a present", 1},
                      {"grabbed present", 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh_scene();
    if (r.present_place < 0) {
      ASSERT_TRUE(tree::grab(101));
    }
    if (r.present_place == 0 || r.present_place == 1) tree::start_place(r.present_place, 2);
    if (r.present_place == 2) {
      ASSERT_TRUE(tree::grab(11));
    }
    // The item is really moving when the clearing comes, not merely held.
    tree::drag(px(0.37f), py(0.5f), kW, kH);
    tree::clear_ornaments();
    EXPECT_FALSE(tree::dragging());
    EXPECT_FALSE(tree::placing());
    EXPECT_TRUE(tree::layout().baubles.empty());
    EXPECT_EQ(tree::layout().presents.size(), 4u);  // a present being placed is gone, the others stay
    // ";" and not an empty text: an empty one would bring the seed's default ornaments back at the
    // next build.
    EXPECT_EQ(tree::baubles_state(), ";");
    // The pointer may still be down after the clearing, so late drag and drop calls must do
    // nothing.
    tree::drag(px(0.4f), py(0.6f), kW, kH);
    EXPECT_EQ(tree::drop(), 0);
  }
}

// A drag remembers an index, not the item. Each call must compare it with the list's present size,
// or it would reach past the end once the list has shrunk.
TEST(TreeClear, StaleIndicesAreNeverUsed) {
  fresh_scene();
  ASSERT_TRUE(tree::grab(102));
  tree::L.baubles.pop_back();  // the grabbed ornament left the list by another road
  // Index 2 in a list of two: dragging() already says no, before any other call could have ended
  // the drag.
  EXPECT_FALSE(tree::dragging());
  tree::drag(px(0.37f), py(0.5f), kW, kH);
  EXPECT_EQ(tree::drop(), 0);
  ASSERT_TRUE(tree::grab(13));
  tree::L.presents.pop_back();
  tree::drag(px(0.37f), py(0.95f), kW, kH);
  EXPECT_EQ(tree::drop(), 0);
  tree::update(0.02f);
  EXPECT_EQ(tree::layout().baubles.size(), 2u);
}

// --- click effects ---

TEST(TreeClick, PresentsShakeAndTheTeddySqueaks) {
  // The added present becomes index 4, so its code is 14 and 15 is the first code past the end.
  // Its last field, the kind, is 5: the teddy.
  fresh_scene(kOrnaments, kPresents + std::string("0.6500,0.0700,0.0800,0.9500,0,0,0,5;"));
  struct Step {
    const char* what;
    int code;
    // The waits add up over the steps. The teddy is clicked at 0, 0.4 and 0.52 s, and the refused
    // click at 0.4 does not start the wait again.
    float after_s;  // time passed before the click
    int expected;
  };
  const Step steps[] = {
      {"box shakes", 10, 0, 2},     {"box again at once", 10, 0.3f, 0}, {"box after 0.6 s", 10, 0.4f, 2},
      {"teddy squeaks", 14, 0, 2},  {"teddy at 0.4 s", 14, 0.4f, 0},    {"teddy at 0.5 s", 14, 0.12f, 2},
      {"nothing there", 15, 0, 0},  {"the tree", 1, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Only the clock is moved, without update, so old sparks do not age away and the count below
    // grows by exactly what the click adds.
    tree::g_t += s.after_s;
    std::size_t sparks = tree::g_sparks.size();
    EXPECT_EQ(tree::click(s.code), s.expected);
    bool box = s.code == 10 && s.expected == 2;
    EXPECT_EQ(tree::g_sparks.size(), sparks + (box ? 14u : 0u));
  }
}

// Snow falls only if it is switched on and the cover gives at least one clump per point. A
// successful shake uses up the whole cover; a fruitless one leaves it.
TEST(TreeClick, ShakeDropsClumpsByTheCover) {
  struct Row {
    const char* what;
    bool snow;
    float cover;
    bool expected;
    float cover_after;
    int per_point;
  };
  const Row rows[] = {
      {"snow off", false, 0.45f, false, 0.45f, 0},
      {"cover rounds down to nothing", true, 0.05f, false, 0.05f, 0},
      {"cover 0.45", true, 0.45f, true, 0, 2},
      {"full cover", true, 1, true, 0, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh_scene();
    // Clumps from the previous row would spoil the exact count below.
    tree::g_clumps.clear();
    tree::Options o;
    o.snow = r.snow;
    tree::set_options(o);
    tree::set_snow(r.cover);
    tree::g_t = 50;
    EXPECT_EQ(tree::shake(), r.expected);
    // The shake is stamped even in the rows that return false: the tree moves whether or not snow
    // comes down.
    EXPECT_EQ(tree::g_shake_t, 50);
    EXPECT_FLOAT_EQ(tree::snow_amount(), r.cover_after);
    // Two points down each flank and one at every scallop joint: 4 + 5, 4 + 7, 4 + 9 and 4 + 11.
    EXPECT_EQ(tree::g_clumps.size(), static_cast<std::size_t>(48 * r.per_point));
    EXPECT_TRUE(tree::busy());
  }
}

TEST(TreeClick, TopperBurstAndWave) {
  fresh_scene();
  tree::g_t = 20;
  // The topper's click returns 1, unlike a shaken box. One click gives the burst and stamps both
  // the star and the wave with the current time.
  EXPECT_EQ(tree::click(2), 1);
  EXPECT_EQ(tree::g_sparks.size(), 34u);
  EXPECT_EQ(tree::g_star_t, 20);
  EXPECT_EQ(tree::g_wave_t, 20);
}

TEST(TreeMapping, WindowMappingAndSquirrelRect) {
  fresh_scene();
  EXPECT_FLOAT_EQ(tree::unit(kW, kH), 1000);
  EXPECT_FLOAT_EQ(tree::unit(1480, kH), 1000);  // wider windows centre the tree
  // The window is 740 pixels wider than the scene, so the left margin is 370, and the topper's
  // centre is another 370 to the right.
  EXPECT_EQ(tree::hit(370 + 370, py(0.093f), 1480, kH), 2);
  EXPECT_FLOAT_EQ(tree::unit(kW, 0), 0);
  // A window without size has a unit of 0. The hit test must still answer instead of dividing by
  // it.
  EXPECT_EQ(tree::hit(10, 10, 0, 0), 1);
  int x, y, w, h;
  EXPECT_FALSE(tree::squirrel_rect(kW, kH, &x, &y, &w, &h));
  tree::g_sq = {0, 6, 0.6f, 0.5f, 1, 0, false, 0};
  ASSERT_TRUE(tree::squirrel_rect(kW, kH, &x, &y, &w, &h));
  // The rectangle is in window pixels. The squirrel's point is pixel (600, 600), inside the span
  // of 576 to 656 across and 500 to 628 down.
  EXPECT_NEAR(x, 576, 1);
  EXPECT_NEAR(y, 500, 1);
  EXPECT_NEAR(w, 80, 1);
  EXPECT_NEAR(h, 128, 1);
}

TEST(TreeMapping, GreetingBandTakesItsHeightFromTheScene) {
  fresh_scene();
  ASSERT_TRUE(text::init());
  tree::Fest f;
  f.kind = 1;
  f.greeting = "Frohe Weihnachten";
  tree::set_fest(f);
  const float band = tree::band_now(kW, kH).band_h;
  EXPECT_GT(band, 0);
  // The scene is 1.1 units high and gets what the band leaves. A band of 110 pixels would give 990
  // / 1.1 = 900 pixels per unit.
  EXPECT_FLOAT_EQ(tree::unit(kW, kH), (kH - band) / 1.1f);
  // The floor line sits on top of the band: the topper moves up by the band's height.
  const float u = tree::unit(kW, kH);
  // The smaller tree no longer fills the width. At 900 pixels per unit it is 666 wide, which
  // leaves a margin of 37 on each side.
  const float ox = (kW - 0.74f * u) / 2;
  EXPECT_EQ(tree::hit(ox + 0.37f * u, kH - band - u + 0.093f * u, kW, kH), 2);
  // The festival is shared state, so it is taken back before another test measures the window.
  tree::set_fest(tree::Fest{});
  text::shutdown();
}

}  // namespace
