// Per-frame animation: a clock that still advances after months of running, the busy signal, the melody
// beat, the squirrel's visits, the flakes, glint rates, the hand-over to a festival scene, and one start
// giving one animation.
#include "scene/tree/tree.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "scene/motifs/motifs.h"
#include "scene/tree/tree_internal.h"
#include "support/test_support.h"

namespace {

// Puts the scene into the same start for each test: a reset, options, no festival and both state
// strings, then init with the fixed seed 11. The squirrel is off unless asked for, so its random
// visits stay out of the timing tests.
void fresh_scene(bool squirrel = false, const std::string& ornaments = "") {
  tree::reset_to_start();
  tree::Options o;
  o.squirrel = squirrel;
  tree::set_options(o);
  tree::set_fest(tree::Fest{});
  tree::set_baubles_state(ornaments);
  tree::set_presents_state("");
  tree::init(11);
}

// Runs frames of dt until busy ends; the seconds it took, or -1 when it was still busy after `limit_s`.
double seconds_until_idle(float dt, double limit_s) {
  // Time is read from the scene's own clock, so the result grows in steps of dt and can pass the
  // true end by up to one frame. A scene that is idle from the start gives 0.
  double start = tree::g_t;
  while (tree::busy()) {
    if (tree::g_t - start > limit_s) return -1;
    tree::update(dt);
  }
  return tree::g_t - start;
}

// --- a long-running decoration ---

TEST(TreeClock, AfterTenMillionSecondsTheSceneStillMoves) {
  fresh_scene();
  tree::Options o;
  o.squirrel = false;
  o.blink = 1;  // the chase moves every light every frame
  tree::set_options(o);
  // Near 1e7 neighbouring floats lie 1 apart, so adding 0.02 in single precision would leave the
  // clock where it was; doubles there are about 2e-9 apart.
  tree::g_t = 1e7;  // some 116 days of running
  // The jump would make a start time planned near zero overdue at once; 2e7 keeps this one out of
  // the timed effects below.
  tree::g_next_shoot = 2e7;
  const double before = tree::g_t;
  tree::update(0.02f);
  EXPECT_NEAR(tree::g_t - before, 0.02, 1e-6);
  const float level = tree::layout().lights[0].level;
  tree::update(0.02f);
  EXPECT_NE(tree::layout().lights[0].level, level);

  struct Row {
    const char* what;
    int code;  // the click that makes the scene busy
    double max_s;
  };
  // Code -1 stands for music_note instead of a click. The rows share one scene, and each waits for
  // idle before the next, so each time measured belongs to one effect.
  const Row rows[] = {{"topper burst", 2, 2.2}, {"present shake", 10, 1.5}, {"melody note", -1, 1.6}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    if (r.code < 0)
      tree::music_note(0.5f);
    else
      tree::click(r.code);
    EXPECT_TRUE(tree::busy());
    double idle = seconds_until_idle(0.02f, 10);
    // Zero would mean nothing had started, and -1 that the scene was still busy after 10 s.
    EXPECT_GT(idle, 0);
    EXPECT_LE(idle, r.max_s);
  }
  // Click 10 in the rows above has to reach the first present and stamp it with the scene's
  // present time.
  const tree::Present& p = tree::layout().presents[0];
  EXPECT_GT(p.shaken_t, 1e7);
}

TEST(TreeBusy, FirstSecondsTopperShakeAndPoof) {
  fresh_scene();
  // The tolerance of 0.06 leaves room for one 0.05 s frame of overshoot. Each wait ends idle, so
  // the next effect is timed alone.
  EXPECT_NEAR(seconds_until_idle(0.05f, 10), 3.5, 0.06);
  tree::shake();  // the default cover shakes clumps off; the wobble alone keeps it busy for 3 s
  EXPECT_NEAR(seconds_until_idle(0.05f, 10), 3.0, 0.06);
  tree::g_poofs.push_back({0.3f, 0.9f, tree::g_t});
  EXPECT_NEAR(seconds_until_idle(0.05f, 10), 0.6, 0.06);
}

TEST(TreeBeat, HeightOfTheBeatFollowsThePitch) {
  struct Row {
    float pitch, y;
  };
  // The height is 0.74 - 0.52 * pitch with the pitch held to 0..1: 0.5 gives 0.48, while -1 and 2
  // give the same heights as 0 and 1.
  const Row rows[] = {{-1, 0.74f}, {0, 0.74f}, {0.5f, 0.48f}, {1, 0.22f}, {2, 0.22f}};
  fresh_scene();
  float dir = tree::g_beat_dir;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pitch);
    // Moves the clock on between notes; otherwise the stamps of the note before would still equal
    // g_t and the two time checks would pass without a new stamp.
    tree::update(0.1f);
    tree::music_note(r.pitch);
    EXPECT_NEAR(tree::g_beat_y, r.y, 1e-6);
    EXPECT_EQ(tree::g_beat_dir, -dir);
    EXPECT_EQ(tree::g_beat_t, tree::g_t);
    EXPECT_EQ(tree::g_star_t, tree::g_t);
    dir = tree::g_beat_dir;
  }
  // Lights at the beat's height glow above full brightness; a second later they have settled.
  tree::music_note(0.5f);
  // Light levels are worked out in update, so the note shows in them only after a frame.
  tree::update(0.02f);
  float brightest = 0;
  for (const tree::Light& l : tree::layout().lights)
    if (std::fabs(l.y - 0.48f) < 0.02f) brightest = std::max(brightest, l.level);
  EXPECT_GT(brightest, 1.5f);
}

// --- the squirrel ---

TEST(TreeSquirrel, GapsByFrequency) {
  struct Row {
    int freq;
    float lo, hi;
  };
  // A frequency outside 1..3, here 7, gets the same gaps as 2.
  const Row rows[] = {{1, 150, 320}, {2, 35, 110}, {3, 10, 30}, {7, 35, 110}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.freq);
    fresh_scene(true);
    tree::Options o;
    o.squirrel_freq = r.freq;
    tree::set_options(o);
    // A negative t0 means no visit, so the clock has to be past 6 for the start time g_t - 6 set
    // below to count as one.
    tree::g_t = 100;
    for (int visit = 0; visit < 30; ++visit) {
      // A visit of 5 s that began 6 s ago is already over: the next update ends it and draws a new
      // random gap, hence the 30 repeats.
      tree::g_sq = {tree::g_t - 6, 5, 0.5f, 0.5f, 1, 0, false, 0};
      tree::update(0.02f);
      ASSERT_LT(tree::g_sq.t0, 0);
      double gap = tree::g_sq_next - tree::g_t;
      EXPECT_GE(gap, r.lo);
      EXPECT_LE(gap, r.hi);
    }
  }
}

TEST(TreeSquirrel, VisitStartsAtTheEdgeOrWithinAndLasts) {
  struct Row {
    const char* env;  // ZORV_SQ at the moment the visit starts; null: unset
    int pose;         // -1: either
  };
  // A number above zero gives pose 1; zero, a negative number or text without a number gives pose
  // 0.
  const Row rows[] = {{"1", 1}, {"0", 0}, {"7", 1}, {"-3", 0}, {"cat", 0}, {nullptr, -1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.env ? r.env : "unset");
    // setenv changes the environment of the whole process, so each row runs through in_child and
    // reports back as text; an empty string is a pass.
    std::string failure = testing_support::in_child([&]() -> std::string {
      if (r.env)
        setenv("ZORV_SQ", r.env, 1);
      else
        unsetenv("ZORV_SQ");
      fresh_scene(true);
      // Due before the first 0.02 s frame ends, so that one update starts the visit.
      tree::g_sq_next = 0.01;
      tree::update(0.02f);
      const tree::Squirrel& sq = tree::g_sq;
      if (sq.t0 < 0) return "no visit started";
      if (r.pose >= 0 && sq.pose != r.pose) return "pose " + std::to_string(sq.pose);
      if (sq.stay < 5 || sq.stay > 8) return "stay " + std::to_string(sq.stay);
      if (sq.x <= 0 || sq.x >= 0.74f || sq.y < 0.2f || sq.y > 0.8f) return "outside the tree";
      // Copied because sq refers to g_sq itself, whose t0 turns negative when the visit ends.
      double arrived = sq.t0;
      while (tree::g_sq.t0 >= 0 && tree::g_t - arrived < 10) tree::update(0.05f);
      if (tree::g_sq.t0 >= 0) return "never left";
      // The longest stay is 8 s; the extra 0.1 covers the 0.05 s frames.
      if (tree::g_t - arrived < 5 || tree::g_t - arrived > 8.1) return "left after " + std::to_string(tree::g_t - arrived);
      return "";
    });
    EXPECT_EQ(failure, "");
  }
}

TEST(TreeSquirrel, SwitchedOffOrFestivalSceneHidesIt) {
  for (int how : {0, 1}) {
    SCOPED_TRACE(how == 0 ? "switched off" : "festival scene");
    fresh_scene(true);
    // This visit has just begun and would last 6 s, so only the changed option can end it within
    // one frame.
    tree::g_sq = {tree::g_t, 6, 0.5f, 0.5f, 1, 0, false, 0};
    tree::Options o;
    if (how == 0) o.squirrel = false;
    if (how == 1) o.motif = 2;
    tree::set_options(o);
    tree::update(0.02f);
    EXPECT_LT(tree::g_sq.t0, 0);
  }
}

// --- snow, glints and festival scenes ---

TEST(TreeSnow, FlakesByFestivalAndCoverGrowth) {
  struct Row {
    int kind;
    std::size_t flakes, front;
  };
  // Kind 1 comes twice, with kind 2 between, so the flake count has to grow again as well as
  // shrink. A third of the flakes are in front in each row.
  const Row rows[] = {{1, 150, 50}, {2, 90, 30}, {1, 150, 50}, {0, 90, 30}};
  fresh_scene();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    tree::Fest f;
    f.kind = r.kind;
    tree::set_fest(f);
    EXPECT_EQ(tree::g_flakes.size(), r.flakes);
    std::size_t front = 0;
    for (const tree::Flake& fl : tree::g_flakes) front += fl.front;
    EXPECT_EQ(front, r.front);
    EXPECT_EQ(motifs::state().fest, r.kind);
  }
  struct Cover {
    bool snow;
    float start, seconds, expected;
  };
  // Cover grows by 1/300 a second: 30 s add 0.1, and 0.95 plus 60 s would be 1.15 but stops at 1.
  // With snow off it keeps its value.
  const Cover covers[] = {{true, 0, 30, 0.1f}, {true, 0.95f, 60, 1}, {false, 0.3f, 30, 0.3f}};
  for (const Cover& c : covers) {
    fresh_scene();
    tree::Options o;
    o.squirrel = false;
    o.snow = c.snow;
    tree::set_options(o);
    tree::set_snow(c.start);
    std::vector<tree::Flake> flakes = tree::g_flakes;
    for (int i = 0; i < static_cast<int>(c.seconds * 10); ++i) tree::update(0.1f);
    EXPECT_NEAR(tree::snow_amount(), c.expected, 1e-3);
    EXPECT_EQ(tree::g_flakes[0].y == flakes[0].y, !c.snow);  // flakes stand still without snow
  }
}

TEST(TreeGlints, RateByTinsel) {
  struct Row {
    const char* what;
    std::string ornaments;
    int per_10s;
  };
  std::string five_tinsel;
  for (int i = 0; i < 5; ++i) five_tinsel += "0.3000,0.4000,0.0240,0,0,1.000,11;";
  // Without ornaments 3.2 glints appear a second, 32 in the 10 s run; each tinsel piece adds 16
  // more, so five give 32 + 80 = 112.
  const Row rows[] = {{"no ornaments", ";", 32}, {"five tinsel", five_tinsel, 112}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh_scene(false, r.ornaments);
    int made = 0;
    for (int i = 0; i < 500; ++i) {
      tree::update(0.02f);
      // A glint lives on over several frames, but its birth time equals the clock only in the
      // frame that made it, so it is counted once.
      for (const tree::Glint& g : tree::g_glints) made += g.born == tree::g_t;
    }
    EXPECT_NEAR(made, r.per_10s, 1);
  }
}

TEST(TreeFestival, SceneTakesTheFrameAndTheClicks) {
  fresh_scene();
  tree::Options o;
  o.motif = motifs::diwali;
  tree::set_options(o);
  tree::g_t = 20;  // past the first shooting star
  const double scene_t = motifs::state().t;
  tree::update(0.05f);
  EXPECT_NEAR(motifs::state().t - scene_t, 0.05, 1e-6);
  EXPECT_TRUE(tree::g_shooting.empty());  // the tree's own effects wait
  EXPECT_FALSE(tree::shake());
  o.motif = 0;
  tree::set_options(o);
  // With the festival scene switched off again, a click meant for it hits nothing and returns 0.
  EXPECT_EQ(tree::motif_click(370, 500, 740, 1100), 0);
}

// --- one start, one animation ---

// Frames with clicks, a shake and a placement; everything that moves is printed exactly.
std::string animate_and_describe() {
  tree::Options o;
  o.squirrel = true;
  o.squirrel_freq = 3;
  tree::set_options(o);
  tree::Fest f;
  f.kind = 2;
  f.fireworks = true;
  tree::set_fest(f);
  tree::init(20261206);
  // Runs 30 s of scene time. The actions fall on fixed frames, so two runs receive the same input
  // at the same clock times.
  for (int frame = 0; frame < 1500; ++frame) {
    if (frame == 100) tree::click(2);
    if (frame == 200) tree::shake();
    if (frame == 300) tree::click(10);
    if (frame == 400) {
      tree::start_place(0, 0);
      tree::drag(400, 600, 740, 1100);
      tree::drop();
    }
    if (frame == 500) tree::add_ornament(11);
    tree::update(0.02f);
  }
  std::string out;
  char buf[160];
  for (const tree::Light& l : tree::layout().lights) {
    // %a prints a floating-point value exactly, in hexadecimal, so even a difference in the last
    // bit makes the texts differ.
    std::snprintf(buf, sizeof buf, "L%a,%d,%a;", l.level, l.state, l.timer);
    out += buf;
  }
  for (const tree::Spark& s : tree::g_sparks) {
    std::snprintf(buf, sizeof buf, "S%a,%a,%a;", s.x, s.y, s.color.g);
    out += buf;
  }
  for (const tree::Flake& fl : tree::g_flakes) {
    std::snprintf(buf, sizeof buf, "F%a,%a;", fl.x, fl.y);
    out += buf;
  }
  for (const tree::Glint& g : tree::g_glints) {
    std::snprintf(buf, sizeof buf, "G%a,%a;", g.x, g.y);
    out += buf;
  }
  std::snprintf(buf, sizeof buf, "Q%a,%a,%a,%d|", tree::g_sq.t0, tree::g_sq.x, tree::g_sq_next, tree::g_sq.pose);
  out += buf;
  return out + tree::baubles_state() + "|" + std::to_string(tree::g_motes.size());
}

// Each run has its own in_child call, so nothing the first leaves in the scene's globals reaches
// the second; the descriptions come back through files.
TEST(TreeDeterminism, SameStartSameAnimation) {
  testing_support::ScratchDir dir;
  for (const char* name : {"/a", "/b"}) {
    std::string failure = testing_support::in_child([&]() -> std::string {
      // A value left in the environment would fix the squirrel's pose instead of letting the seed
      // decide it.
      unsetenv("ZORV_SQ");
      testing_support::write_file(dir.path + name, animate_and_describe());
      return "";
    });
    ASSERT_EQ(failure, "");
  }
  std::string a = testing_support::read_file(dir.path + "/a");
  std::string b = testing_support::read_file(dir.path + "/b");
  // Two empty or missing descriptions would also be equal, so the size is checked first.
  EXPECT_GT(a.size(), 1000u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a.find("S"), std::string::npos);  // fireworks are still in the air
}

}  // namespace
