// The seeded layout: determinism, the seed rules, the structure of the default tree, and the set-up calls.
#include "scene/tree/tree.h"

#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "scene/decor/decor.h"
#include "scene/tree/tree_internal.h"

namespace {

// Builds one layout and returns a copy, because the next init overwrites the shared one. The texts
// must be set before init, and are emptied afterwards so that a later init gets the seed's own
// decoration. An empty text means default items, while ";" means none.
tree::Layout build(unsigned seed, const std::string& baubles = "", const std::string& presents = "") {
  tree::set_baubles_state(baubles);
  tree::set_presents_state(presents);
  tree::init(seed);
  tree::Layout l = tree::layout();
  tree::set_baubles_state("");
  tree::set_presents_state("");
  return l;
}

// --- determinism ---

TEST(TreeLayoutDeterminism, SameSeedGivesIdenticalRecords) {
  // The list reaches up to the largest 32-bit value, so a seed that is cut or turned negative on
  // its way would have a chance to show.
  for (unsigned seed : {1u, 2u, 77u, 20261206u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(seed);
    tree::Layout a = build(seed);
    tree::Layout b = build(seed);
    EXPECT_TRUE(a == b);
  }
}

TEST(TreeLayoutDeterminism, DifferentSeedsDifferInEveryDrawnList) {
  // Neighbouring seeds are included because a weak use of the seed would give them similar trees.
  const unsigned pairs[][2] = {{1, 2}, {1, 3}, {20261206, 20261207}, {12345, 54321}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(testing::Message() << p[0] << " vs " << p[1]);
    tree::Layout a = build(p[0]);
    tree::Layout b = build(p[1]);
    // Tier by tier: comparing the whole lists would already pass if a single tier differed.
    for (size_t i = 0; i < a.tiers.size(); ++i) EXPECT_FALSE(a.tiers[i] == b.tiers[i]) << "tier " << i;
    EXPECT_NE(a.strings, b.strings);
    EXPECT_NE(a.garlands, b.garlands);
    EXPECT_NE(a.lights, b.lights);
    EXPECT_NE(a.baubles, b.baubles);
    EXPECT_NE(a.presents, b.presents);
  }
}

// Seed 0 is replaced before the build, and seed() reports the replacement, not the value passed
// in.
TEST(TreeLayoutDeterminism, SeedZeroIsSeedOne) {
  tree::Layout zero = build(0);
  EXPECT_EQ(tree::seed(), 1u);
  EXPECT_TRUE(zero == build(1));
}

// Items from a stored text replace the drawn ones only after the draws were made. Skipping those
// draws would shift the random sequence, and whatever is drawn later would change with the user's
// ornaments.
TEST(TreeLayoutDeterminism, StoredTextsNeverShiftTheDraws) {
  const tree::Layout plain = build(4242);
  struct Row {
    const char* what;
    std::string baubles, presents;
    // Whether each list should still equal the seed's own. An unreadable text counts as stored: it
    // does not bring the default ornaments back.
    bool same_baubles, same_presents;
  } rows[] = {
      {"one stored ornament", "0.3000,0.5000,0.0200,1,2,1.500;", "", false, true},
      {"no ornaments", ";", "", false, true},
      {"an unreadable ornaments text", "rubbish", "", false, true},
      {"one stored present", "", "0.3000,0.1000,0.1000,0.9500,1,1,1,0;", true, false},
      {"no presents", "", ";", true, false},
      {"both stored", ";", ";", false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    tree::Layout l = build(4242, r.baubles, r.presents);
    EXPECT_TRUE(l.tiers == plain.tiers);
    EXPECT_EQ(l.strings, plain.strings);
    EXPECT_EQ(l.garlands, plain.garlands);
    EXPECT_EQ(l.lights, plain.lights);
    EXPECT_EQ(l.baubles == plain.baubles, r.same_baubles);
    EXPECT_EQ(l.presents == plain.presents, r.same_presents);
  }
}

TEST(TreeLayoutDeterminism, RunTimeDrawsNeverChangeTheLayout) {
  const tree::Layout before = build(99);
  // g_rng serves the running effects. If the layout drew from it too, a rebuild would depend on
  // how long the scene had been running.
  for (int i = 0; i < 5000; ++i) tree::g_rng();
  EXPECT_TRUE(build(99) == before);
}

// A pinned build: a change in the order or the rules of the draws shows here first.
TEST(TreeLayoutDeterminism, RenderSeedGivesItsKnownDecoration) {
  tree::Layout l = build(20261206);
  EXPECT_EQ(l.lights.size(), 44u);
  // The 72 characters cover two whole records of 33 and the x of the third, enough to notice a
  // draw that moved.
  EXPECT_EQ(tree::serialize_baubles(l.baubles).substr(0, 72),
            "0.4919,0.5232,0.0220,0,2,2.838,0;0.3403,0.3361,0.0194,2,0,0.445,0;0.3644");
  // Here it is two records of 36 characters and the first two characters of the third.
  EXPECT_EQ(tree::serialize_presents(l.presents).substr(0, 74),
            "0.1425,0.1262,0.1043,0.9570,1,1,2,0;0.2726,0.0995,0.1049,0.9300,3,4,0,0;0.");
}

// --- the default tree ---

TEST(TreeLayoutStructure, DefaultTreeHoldsItsRules) {
  for (unsigned seed : {1u, 8u, 20261206u, 31337u}) {
    SCOPED_TRACE(seed);
    tree::Layout l = build(seed);
    ASSERT_EQ(l.tiers.size(), 4u);
    const int scallops[] = {4, 6, 8, 10};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(l.tiers[i].scallops, scallops[i]);
      for (float j : l.tiers[i].jitter) EXPECT_TRUE(j >= -1 && j < 1);
    }
    ASSERT_EQ(l.strings.size(), 6u);
    for (const auto& s : l.strings) EXPECT_EQ(s.size(), 98u);
    ASSERT_EQ(l.garlands.size(), 4u);
    for (const auto& g : l.garlands) EXPECT_EQ(g.size(), 130u);

    ASSERT_FALSE(l.lights.empty());
    // The first colour is drawn and the rest follow in a cycle of five. If light 0 has colour 3,
    // light 4 has (4 + 3) % 5 = 2.
    int offset = l.lights[0].color;
    for (size_t i = 0; i < l.lights.size(); ++i) {
      const tree::Light& li = l.lights[i];
      EXPECT_EQ(li.color, static_cast<int>((i + offset) % 5)) << "light " << i;
      // The fraction spreads the lights evenly over 0 to 1 without reaching 1: of 44 lights,
      // number 11 gets 0.25.
      EXPECT_FLOAT_EQ(li.frac, static_cast<float>(i) / static_cast<float>(l.lights.size()));
      EXPECT_TRUE(li.tilt >= -28 && li.tilt < 28);
      EXPECT_TRUE(li.speed >= 0.7f && li.speed < 1.35f);
      EXPECT_TRUE(li.timer >= 0.2f && li.timer < 3.0f);
      EXPECT_EQ(li.level, 0);
      EXPECT_EQ(li.state, 0);
    }

    // The number is a range because every ornament must also keep the distances checked below, and
    // these depend on the seed.
    EXPECT_LE(l.baubles.size(), 15u);
    EXPECT_GE(l.baubles.size(), 10u);
    for (size_t i = 0; i < l.baubles.size(); ++i) {
      const tree::Bauble& b = l.baubles[i];
      // y is the hanging point, so the distances are taken from the centre, 1.25 radii lower.
      float c = b.y + 1.25f * b.r;
      // The whole ball, not just its centre, stays within 0.8 of the half width. With a half width
      // of 0.2 and a radius of 0.02 the centre may be 0.14 off the axis.
      EXPECT_LE(std::fabs(b.x - tree::kAxis), 0.8f * tree::half_width(l.tiers, c) - b.r) << "bauble " << i;
      for (size_t k = 0; k < i; ++k) {
        const tree::Bauble& o = l.baubles[k];
        // Two ornaments of radius 0.02 must be at least 1.6 * 0.04 + 0.02 = 0.084 apart.
        EXPECT_GE(std::hypot(b.x - o.x, c - (o.y + 1.25f * o.r)), 1.6f * (b.r + o.r) + 0.02f);
      }
      // A light is measured from a point 0.006 below its own y, and the ornament's edge keeps
      // 0.014 away from it, so no bulb is covered.
      for (const tree::Light& li : l.lights)
        EXPECT_GE(std::hypot(b.x - li.x, c - (li.y + 0.006f)), b.r + 0.014f);
      EXPECT_EQ(b.kind, tree::bauble);
      EXPECT_TRUE(b.color >= 0 && b.color < 6 && b.pattern >= 0 && b.pattern < 3);
      EXPECT_TRUE(b.swing >= 1.5f && b.swing < 3.5f);
      // Stamps of -10 lie before the clock's start, so a drawn ornament does not look as if it had
      // just been placed or tapped.
      EXPECT_EQ(b.placed_t, -10);
      EXPECT_EQ(b.tapped_t, -10);
    }

    ASSERT_EQ(l.presents.size(), 5u);
    std::set<int> papers;
    for (const tree::Present& p : l.presents) {
      papers.insert(p.paper);
      // The ribbon is not free: each paper has two that go with it, and one of these must have
      // been taken.
      EXPECT_TRUE(p.ribbon == decor::ribbon_for(p.paper, 0) || p.ribbon == decor::ribbon_for(p.paper, 1));
      EXPECT_TRUE(p.bow >= 0 && p.bow < 3);
      EXPECT_EQ(p.kind, tree::cube);
    }
    EXPECT_EQ(papers.size(), 5u) << "papers come from a shuffled list, so no two repeat";
  }
}

// A shuffle with a wrong range would keep some paper out of some slot. Each of 399 seeds deals
// five of the seven papers, enough for every pair of slot and paper to turn up.
TEST(TreeLayoutStructure, PaperShuffleReachesEveryPaperInEverySlot) {
  std::set<int> seen[5];
  for (unsigned seed = 1; seed < 400; ++seed) {
    tree::Layout l = build(seed);
    for (int k = 0; k < 5; ++k) seen[k].insert(l.presents[k].paper);
  }
  for (int k = 0; k < 5; ++k) EXPECT_EQ(seen[k].size(), 7u) << "slot " << k;
}

// Tiers overlap, so a height can lie in two of them and the wider one counts. At 0.335 the top
// tier gives 0.126, while tier 1, with the same formula as the next row, gives only about 0.087.
TEST(TreeLayoutStructure, HalfWidthIsTheWidestTierHoldingY) {
  tree::Layout l = build(1);
  struct Row {
    float y, expected;
  } rows[] = {
      {0.1f, 0},         // above the top tier
      {0.118f, 0},       // the top tier's tip
      {0.335f, 0.126f},  // the top tier's bottom beats the narrow top of tier 1
      {0.46f, 0.194f * std::pow((0.46f - 0.225f) / (0.487f - 0.225f), 0.92f)},  // tier 1 beats tier 2's top
      {0.78f, 0.306f},                                                          // bottom of the bottom tier
      {0.8f, 0},                                                                // below the tree
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.y);
    EXPECT_NEAR(tree::half_width(l.tiers, r.y), r.expected, 1e-6);
  }
}

// --- set-up calls ---

TEST(TreeSetup, OptionsAreClampedExceptTheSquirrelFrequency) {
  tree::Options o;
  o.lights = 12;
  o.blink = -1;
  o.speed = 0;
  o.topper = 9;
  o.motif = 7;
  o.squirrel_freq = 7;
  tree::set_options(o);
  const tree::Options& got = tree::options();
  EXPECT_EQ(got.lights, 10);
  EXPECT_EQ(got.blink, 0);
  EXPECT_EQ(got.speed, 1);
  EXPECT_EQ(got.topper, 4);
  EXPECT_EQ(got.motif, 4);
  EXPECT_EQ(got.squirrel_freq, 7);
  // The options outlive the test, so the defaults are put back.
  tree::set_options(tree::Options{});
}

TEST(TreeSetup, SnowCoverIsClamped) {
  struct Row {
    float in, out;
  } rows[] = {{-0.5f, 0}, {3, 1}, {0.3f, 0.3f}, {NAN, 0}, {INFINITY, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.in);
    tree::set_snow(r.in);
    EXPECT_EQ(tree::snow_amount(), r.out);
  }
  tree::set_snow(0.45f);
}

TEST(TreeSetup, ReloadKeepsStoredTextsAndResetBringsBackTheDefaults) {
  tree::Layout defaults = build(555);
  tree::set_baubles_state(";");
  tree::set_presents_state(";");
  // A drag is faked in mid-course. After reload index 3 would point into an empty list, so reload
  // has to end both the drag and the placing.
  tree::g_drag = 3;
  tree::g_placing = true;
  tree::reload();
  EXPECT_TRUE(tree::layout().baubles.empty());
  EXPECT_TRUE(tree::layout().presents.empty());
  EXPECT_EQ(tree::g_drag, -1);
  EXPECT_FALSE(tree::g_placing);
  EXPECT_EQ(tree::baubles_state(), ";");

  // Unlike reload, this empties the stored texts first, so the decoration comes from the seed
  // again. The seed is still 555, hence the comparison with the first build.
  tree::reset_decor();
  EXPECT_EQ(tree::baubles_state(), "");
  EXPECT_EQ(tree::presents_state(), "");
  EXPECT_TRUE(tree::layout() == defaults);
}

TEST(TreeSetup, FestivalIsStoredOnlyWhenItChanges) {
  tree::Fest f;
  f.kind = 1;
  f.greeting = "Frohe Weihnachten";
  tree::set_fest(f);
  EXPECT_EQ(tree::fest(), f);
  // Only night differs from the stored festival, so a comparison that left this field out would
  // keep the old value.
  f.night = 3;
  tree::set_fest(f);
  EXPECT_EQ(tree::fest().night, 3);
  tree::set_fest(tree::Fest{});
  EXPECT_EQ(tree::fest(), tree::Fest{});
}

}  // namespace
