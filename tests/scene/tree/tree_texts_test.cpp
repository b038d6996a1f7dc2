// The decoration texts: which items are kept, skipped or clamped, the limits, and writing them back.
#include "scene/tree/tree.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace {

// Zero repetitions give an empty text.
std::string repeat(const std::string& item, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += item;
  return s;
}

// --- ornaments ---

constexpr int X = -1;     // an integer not checked
// NaN never equals anything, itself included, so the checks ask std::isnan before comparing. X
// works for integers because no expected value is negative.
constexpr float N = NAN;  // a float not checked

// The count is the number of items left after reading, while the values below describe only the
// first of them.
struct BaubleRow {
  const char* what;
  std::string text;
  size_t count;
  // Expected values of the first ornament when count > 0.
  int color, pattern, kind;
  // The swing is not in the text; it is expected to follow from the phase as fmod(phase * 7.3, 2)
  // + 1.5. Phase 1.5 gives 10.95, folded to 0.95, so 2.45.
  float phase, swing;
};

// Whole numbers out of range are clamped and the item stays, but a position or radius out of range
// drops the item. The colour's upper limit depends on the kind, a later field: 9 becomes 5 for
// kind 0 and 0 for kind 1, and a huge colour becomes 2 for kind 3.
TEST(TreeTexts, OrnamentItems) {
  // Fields run x, y, r, colour, pattern, phase and an optional kind that defaults to 0. The bounds
  // are strict and apply to the value rounded to four decimals: 0.01004 becomes 0.0100 and is
  // dropped, 0.01006 becomes 0.0101 and is kept. The phase is folded instead of refused, so 7.0
  // turns into about 0.7168 and -1.0 into about 5.2832.
  const BaubleRow rows[] = {
      // kept, with six or seven fields
      {"six fields: a round bauble", "0.3000,0.5000,0.0200,1,2,1.500", 1, 1, 2, 0, 1.5f, 2.45f},
      {"seven fields", "0.3,0.5,0.02,0,1,0.5,8;", 1, 0, 1, 8, N, N},
      {"trailing text after the last field", "0.3,0.5,0.02,0,1,0.5,8xyz;", 1, 0, 1, 8, N, N},
      {"blanks before a number", " 0.3, 0.5, 0.02, 0, 1, 0.5, 8;", 1, 0, 1, 8, N, N},
      {"last item without a semicolon", "0.3,0.5,0.02,0,0,1,0;0.4,0.5,0.02,0,0,1,0", 2, X, X, X, N, N},
      {"a bird from a text swings", "0.3,0.5,0.02,0,0,0.2,9;", 1, 0, 0, 9, 0.2f,
       std::fmod(0.2f * 7.3f, 2.0f) + 1.5f},
      // clamped
      {"colour above the bauble's six", "0.3,0.5,0.02,9,0,0,0;", 1, 5, 0, 0, N, N},
      {"colour of a one-colour kind", "0.3,0.5,0.02,9,0,0,1;", 1, 0, 0, 1, N, N},
      {"negative colour", "0.3,0.5,0.02,-3,0,0,3;", 1, 0, 0, 3, N, N},
      {"colour past the range of long", "0.3,0.5,0.02,99999999999999999999999,0,0,3;", 1, 2, 0, 3, N, N},
      {"kind 15 is tinsel", "0.3,0.5,0.02,1,0,0,15;", 1, 1, 0, 11, N, N},
      {"negative kind", "0.3,0.5,0.02,1,0,0,-4;", 1, 1, 0, 0, N, N},
      {"pattern above 2", "0.3,0.5,0.02,0,7,0,0;", 1, 0, 2, 0, N, N},
      {"negative pattern", "0.3,0.5,0.02,0,-1,0,0;", 1, 0, 0, 0, N, N},
      // the phase is folded into one turn
      {"a phase past one turn", "0.3,0.5,0.02,0,0,7.0,0;", 1, 0, 0, 0, 7.0f - 6.2831853f, N},
      {"a negative phase", "0.3,0.5,0.02,0,0,-1.0,0;", 1, 0, 0, 0, 6.2831853f - 1.0f, N},
      {"a long phase", "0.3,0.5,0.02,0,0,123456789.0,0;", 1, 0, 0, 0, N, N},
      // skipped
      {"five fields", "0.3,0.5,0.02,1,2;", 0, X, X, X, N, N},
      {"a blank before a comma ends the item", "0.3 ,0.5,0.02,1,2,1.5,0;", 0, X, X, X, N, N},
      {"a float where an integer belongs", "0.3,0.5,0.02,1.5,2,1.5,0;", 0, X, X, X, N, N},
      {"an overflowing phase", "0.3,0.5,0.02,0,0,1e40,0;", 0, X, X, X, N, N},
      {"an infinite phase", "0.3,0.5,0.02,0,0,inf,0;", 0, X, X, X, N, N},
      {"a phase that is not a number", "0.3,0.5,0.02,0,0,nan,0;", 0, X, X, X, N, N},
      {"x not a number", "nan,0.5,0.02,0,0,1,0;", 0, X, X, X, N, N},
      {"x = 0", "0,0.5,0.02,0,0,1,0;", 0, X, X, X, N, N},
      {"x = 0.74", "0.74,0.5,0.02,0,0,1,0;", 0, X, X, X, N, N},
      {"y = 0.1", "0.3,0.1,0.02,0,0,1,0;", 0, X, X, X, N, N},
      {"y = 0.9", "0.3,0.9,0.02,0,0,1,0;", 0, X, X, X, N, N},
      {"r = 0.01", "0.3,0.5,0.01,0,0,1,0;", 0, X, X, X, N, N},
      {"r = 0.05", "0.3,0.5,0.05,0,0,1,0;", 0, X, X, X, N, N},
      {"empty items", ";;;", 0, X, X, X, N, N},
      // judged as they will be written: four decimals
      {"x that is written as 0", "0.00003,0.4,0.02,1,2,0.5;", 0, X, X, X, N, N},
      {"r that is written as 0.0100", "0.3,0.5,0.01004,0,0,1,0;", 0, X, X, X, N, N},
      {"r that is written as 0.0101", "0.3,0.5,0.01006,0,0,1,0;", 1, X, X, X, N, N},
      {"x that is written as 0.7400", "0.73996,0.5,0.02,0,0,1,0;", 0, X, X, X, N, N},
      // just inside the bounds
      {"every value just inside", "0.0001,0.1001,0.0101,0,0,0,0;0.7399,0.8999,0.0499,0,0,0,0;", 2, X, X, X, N,
       N},
      // limits
      {"81 valid items keep 80", repeat("0.3,0.5,0.02,0,0,1,0;", 81), 80, X, X, X, N, N},
      {"invalid items do not count against the limit",
       repeat("0.9,0.5,0.02,0,0,1,0;", 90) + repeat("0.3,0.5,0.02,0,0,1,0;", 3), 3, X, X, X, N, N},
  };
  for (const BaubleRow& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<tree::Bauble> list = tree::read_baubles(r.text);
    // Must stop here on a mismatch, since list[0] below needs an item. An assertion leaves the
    // whole test, so the rows after a failing one are not tried.
    ASSERT_EQ(list.size(), r.count);
    if (r.count == 0) continue;
    const tree::Bauble& b = list[0];
    // A negative expectation means the row leaves this value open.
    if (r.color >= 0) {
      EXPECT_EQ(b.color, r.color);
    }
    if (r.pattern >= 0) {
      EXPECT_EQ(b.pattern, r.pattern);
    }
    if (r.kind >= 0) {
      EXPECT_EQ(b.kind, r.kind);
    }
    // The small tolerance allows for float rounding while folding the phase.
    if (!std::isnan(r.phase)) {
      EXPECT_NEAR(b.phase, r.phase, 2e-6);
    }
    if (!std::isnan(r.swing)) {
      EXPECT_NEAR(b.swing, r.swing, 2e-6);
    }
    // These rules hold for every item read, whatever the row says, so they also cover the rows
    // that leave phase and swing open.
    for (const tree::Bauble& o : list) {
      // One full turn itself is excluded; it has to fold back to 0.
      EXPECT_TRUE(o.phase >= 0 && o.phase < 6.2831853f) << o.phase;
      EXPECT_NEAR(o.swing, std::fmod(o.phase * 7.3f, 2.0f) + 1.5f, 1e-6);
      // The text carries no times, so a freshly read ornament has to start with this value in
      // both.
      EXPECT_EQ(o.placed_t, -10);
      EXPECT_EQ(o.tapped_t, -10);
    }
  }
}

TEST(TreeTexts, KeepsTheFirst80InTextOrder) {
  std::string text;
  // Each x is different, which shows which item was dropped. The last one is 0.01 + 0.008 * 80 =
  // 0.65, still inside the bounds, so only the limit can remove it. Three decimals also mean that
  // rounding to four changes nothing.
  for (int i = 0; i < 81; ++i) text += std::to_string(0.01 + 0.008 * i) + ",0.5,0.02,0,0,1,0;";
  std::vector<tree::Bauble> list = tree::read_baubles(text);
  ASSERT_EQ(list.size(), 80u);
  EXPECT_NEAR(list.front().x, 0.01f, 1e-6);
  // Item 79 at x = 0.642 is the last one kept; had the reader dropped the first item instead, this
  // would be 0.65.
  EXPECT_NEAR(list.back().x, 0.01f + 0.008f * 79, 1e-6);
}

// --- presents ---

TEST(TreeTexts, PresentItems) {
  // The text order is x, w, h, y, then paper, ribbon, bow and kind, so y comes fourth. Unlike an
  // ornament, a present has no optional last field: seven fields drop it. The highest values are 6
  // for paper, 4 for ribbon, 2 for bow and 5 for kind, so 9,-1,5,8 reads as 6,0,2,5.
  struct Row {
    const char* what;
    std::string text;
    size_t count;
    int paper, ribbon, bow, kind;
  } rows[] = {
      {"eight fields", "0.3,0.1,0.1,0.95,2,3,1,4;", 1, 2, 3, 1, 4},
      {"clamped values", "0.3,0.1,0.1,0.95,9,-1,5,8;", 1, 6, 0, 2, 5},
      {"negative values", "0.3,0.1,0.1,0.95,-2,7,-1,-1;", 1, 0, 4, 0, 0},
      {"seven fields", "0.3,0.1,0.1,0.95,2,3,1;", 0, X, X, X, X},
      {"y = 1.0", "0.3,0.1,0.1,1.0,2,3,1,0;", 0, X, X, X, X},
      {"y = 0.8", "0.3,0.1,0.1,0.8,2,3,1,0;", 0, X, X, X, X},
      {"w = 0.02", "0.3,0.02,0.1,0.95,2,3,1,0;", 0, X, X, X, X},
      {"w = 0.3", "0.3,0.3,0.1,0.95,2,3,1,0;", 0, X, X, X, X},
      {"h = 0.3", "0.3,0.1,0.3,0.95,2,3,1,0;", 0, X, X, X, X},
      {"x = 0.74", "0.74,0.1,0.1,0.95,2,3,1,0;", 0, X, X, X, X},
      {"an infinite width", "0.3,inf,0.1,0.95,2,3,1,0;", 0, X, X, X, X},
      {"just inside", "0.7399,0.0201,0.2999,0.9999,0,0,0,0;", 1, X, X, X, X},
      {"a width that is written as 0.0200", "0.3,0.02004,0.1,0.95,2,3,1,0;", 0, X, X, X, X},
      {"y that is written as 1.0000", "0.3,0.1,0.1,0.99996,2,3,1,0;", 0, X, X, X, X},
      {"41 valid items keep 40", repeat("0.3,0.1,0.1,0.95,0,0,0,0;", 41), 40, X, X, X, X},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<tree::Present> list = tree::read_presents(r.text);
    // Stops before list[0] is read from a list that may be empty.
    ASSERT_EQ(list.size(), r.count);
    if (r.count == 0) continue;
    const tree::Present& p = list[0];
    // As with the ornaments, X skips the comparison.
    if (r.paper >= 0) {
      EXPECT_EQ(p.paper, r.paper);
    }
    if (r.ribbon >= 0) {
      EXPECT_EQ(p.ribbon, r.ribbon);
    }
    if (r.bow >= 0) {
      EXPECT_EQ(p.bow, r.bow);
    }
    if (r.kind >= 0) {
      EXPECT_EQ(p.kind, r.kind);
    }
    // Neither time is part of the text, so both have to start at -10.
    EXPECT_EQ(p.shaken_t, -10);
    EXPECT_EQ(p.squeak_t, -10);
  }
}

// --- writing and what a stored text does to the layout ---

TEST(TreeTexts, Writing) {
  // Every field that gets written is set by hand with a value of its own where possible, so that
  // two swapped fields would change the text.
  tree::Bauble b;
  b.x = 0.3712f;
  b.y = 0.431f;
  b.r = 0.0235f;
  b.color = 3;
  b.pattern = 1;
  b.phase = 2.718f;
  b.kind = 0;
  // The present's height h and its position y are written in the order w, h, y, not in the order
  // an ornament uses.
  tree::Present p;
  p.x = 0.25f;
  p.w = 0.112f;
  p.h = 0.1f;
  p.y = 0.957f;
  p.paper = 4;
  p.ribbon = 1;
  p.bow = 2;
  p.kind = 3;
  // Positions and sizes get four decimals, the phase three, and whole numbers none: 0.431 is
  // written as 0.4310. An empty list is a lone semicolon because an empty text already stands for
  // the default decoration.
  struct Row {
    const char* what;
    std::string got, expected;
  } rows[] = {
      {"no ornaments", tree::serialize_baubles({}), ";"},
      {"no presents", tree::serialize_presents({}), ";"},
      {"one ornament", tree::serialize_baubles({b}), "0.3712,0.4310,0.0235,3,1,2.718,0;"},
      {"one present", tree::serialize_presents({p}), "0.2500,0.1120,0.1000,0.9570,4,1,2,3;"},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.expected) << r.what;
}

// The default decoration has to obey the readers' own bounds and limits, or storing it unchanged
// would lose items.
TEST(TreeTexts, DefaultDecorationSurvivesWritingAndReading) {
  for (unsigned seed : {3u, 20261206u}) {
    SCOPED_TRACE(seed);
    tree::init(seed);
    // A copy, so the comparison below does not depend on the shared layout staying as it is.
    tree::Layout l = tree::layout();
    std::vector<tree::Bauble> b = tree::read_baubles(tree::serialize_baubles(l.baubles));
    std::vector<tree::Present> p = tree::read_presents(tree::serialize_presents(l.presents));
    // Equal sizes are needed before the lists can be compared index by index.
    ASSERT_EQ(b.size(), l.baubles.size());
    ASSERT_EQ(p.size(), l.presents.size());
    for (size_t i = 0; i < b.size(); ++i) {
      // Half of the last written decimal: 0.37124 is written as 0.3712 and comes back 0.00004 off.
      // The phase has one decimal fewer, so its tolerance is ten times larger.
      EXPECT_NEAR(b[i].x, l.baubles[i].x, 5e-5);
      EXPECT_NEAR(b[i].r, l.baubles[i].r, 5e-5);
      EXPECT_NEAR(b[i].phase, l.baubles[i].phase, 5e-4);
      EXPECT_EQ(b[i].color, l.baubles[i].color);
      EXPECT_EQ(b[i].pattern, l.baubles[i].pattern);
    }
    for (size_t i = 0; i < p.size(); ++i) {
      EXPECT_NEAR(p[i].w, l.presents[i].w, 5e-5);
      EXPECT_EQ(p[i].paper, l.presents[i].paper);
      EXPECT_EQ(p[i].ribbon, l.presents[i].ribbon);
    }
    // A second round gives the very same text: rounding happens once.
    std::string once = tree::serialize_baubles(b);
    // Compares texts, not floats, because an exact match is wanted here and the values have been
    // rounded already.
    EXPECT_EQ(tree::serialize_baubles(tree::read_baubles(once)), once);
  }
}

// Values at the edge of the readers' strict limits: whatever is accepted once is accepted again after a save.
template <typename T>
void expect_survives(const char* text, std::vector<T> (*read)(const std::string&),
                     std::string (*write)(const std::vector<T>&)) {
  // Names the text in a failure message, since one helper serves both ornaments and presents.
  SCOPED_TRACE(text);
  std::vector<T> once = read(text);
  std::string written = write(once);
  // A second reading may not drop what the first one accepted. A text with no valid item passes
  // too: it is written as a semicolon and read back as an empty list.
  EXPECT_EQ(read(written).size(), once.size()) << written;
  // The sizes alone would miss a value that drifts a little with each save.
  EXPECT_EQ(write(read(written)), written);
}

TEST(TreeTexts, AcceptedItemsSurviveASaveAndALoad) {
  // 0.00006 is rounded to 0.0001 and accepted; if it were written as 0.0000 the next load would
  // lose it. The last text holds two items that round onto a bound and have to be refused the
  // first time.
  for (const char* text : {"0.00006,0.4,0.02,1,2,0.5;", "0.3,0.5,0.01005,0,0,1,0;", "0.3,0.10005,0.0499,0,0,1,0;",
                           "0.73994,0.89994,0.04994,0,0,1,0;", "0.00003,0.4,0.02,1,2,0.5;0.3,0.5,0.01004,0,0,1,0;"})
    expect_survives(text, tree::read_baubles, tree::serialize_baubles);
  // The same for presents: a width of 0.02004 rounds to 0.0200 and is refused at once, while a
  // height of 0.29994 rounds to 0.2999 and stays.
  for (const char* text : {"0.3,0.02005,0.1,0.95,2,3,1,0;", "0.00005,0.1,0.29994,0.80005,0,0,0,0;",
                           "0.3,0.02004,0.1,0.95,2,3,1,0;"})
    expect_survives(text, tree::read_presents, tree::serialize_presents);
}

TEST(TreeTexts, EmptyTextMeansDefaultsAndSemicolonMeansNone) {
  // The counts matter only where the default flag is false; in the first row they are not looked
  // at.
  struct Row {
    const char* what;
    std::string baubles, presents;
    bool default_baubles, default_presents;
    size_t baubles_n, presents_n;
  } rows[] = {
      {"nothing stored", "", "", true, true, 0, 0},
      {"empty lists", ";", ";", false, false, 0, 0},
      {"no valid item is an empty list, not the defaults", "0.9,0.5,0.02,0,0,1,0;",
       "0.3,0.1,0.1,1.5,0,0,0,0;", false, false, 0, 0},
      {"stored items", "0.3,0.5,0.02,0,0,1,0;", "0.3,0.1,0.1,0.95,0,0,0,0;", false, false, 1, 1},
  };
  // The stored texts are shared state and may be left over from another test, so they are emptied
  // before init builds the layout that serves as the reference.
  tree::set_baubles_state("");
  tree::set_presents_state("");
  tree::init(11);
  // Copied because each later init changes the shared layout.
  const tree::Layout defaults = tree::layout();
  // If the defaults were empty, the rows could not tell them from an empty list.
  ASSERT_FALSE(defaults.baubles.empty());
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    tree::set_baubles_state(r.baubles);
    tree::set_presents_state(r.presents);
    // Stored texts take effect through init, so it has to follow both setters. The seed is the
    // same as for the reference, otherwise the defaults would differ.
    tree::init(11);
    const tree::Layout& l = tree::layout();
    // Defaults are compared item by item, stored lists only by their length.
    if (r.default_baubles)
      EXPECT_EQ(l.baubles, defaults.baubles);
    else
      EXPECT_EQ(l.baubles.size(), r.baubles_n);
    if (r.default_presents)
      EXPECT_EQ(l.presents, defaults.presents);
    else
      EXPECT_EQ(l.presents.size(), r.presents_n);
    // Reading never rewrites what is stored.
    EXPECT_EQ(tree::baubles_state(), r.baubles);
    // Even a text without a valid item has to stay as it was, although the layout built from it is
    // empty.
    EXPECT_EQ(tree::presents_state(), r.presents);
  }
  // Leaves the shared state empty so that tests running later in this process get the default
  // decoration.
  tree::set_baubles_state("");
  tree::set_presents_state("");
}

}  // namespace
