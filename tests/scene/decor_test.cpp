// Ornament and present metrics, picture keys, and the painters staying inside their pictures.
#include "scene/decor.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// --- metrics ---

TEST(DecorMetrics, KindsOutsideTheTableAnswerTheDefaults) {
  struct Row {
    int kind;
    float half_w, top, bottom;
    int colours;
    bool sways;
  } rows[] = {
      {-1, 1.2f, -0.2f, 2.35f, 1, true},  {12, 1.2f, -0.2f, 2.35f, 1, true},
      {0, 1.2f, -0.2f, 2.35f, 6, true},   {9, 1.9f, -1.6f, 0.35f, 3, false},
      {11, 1.35f, -0.1f, 3.6f, 2, true},  {8, 1.35f, -0.1f, 2.8f, 1, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    decor::Extent e = decor::ornament_ext(r.kind);
    EXPECT_FLOAT_EQ(e.half_w, r.half_w);
    EXPECT_FLOAT_EQ(e.top, r.top);
    EXPECT_FLOAT_EQ(e.bottom, r.bottom);
    EXPECT_EQ(decor::ornament_colors(r.kind), r.colours);
    EXPECT_EQ(decor::ornament_sways(r.kind), r.sways);
  }
}

TEST(DecorMetrics, OnlyTheBirdSitsAboveItsHangPoint) {
  for (int kind = -1; kind <= 12; ++kind) {
    SCOPED_TRACE(kind);
    decor::Extent e = decor::ornament_ext(kind);
    EXPECT_LT(e.top, 0);
    EXPECT_EQ(e.bottom < 1, kind == 9);
    EXPECT_EQ(decor::ornament_sways(kind), kind != 9);
  }
}

TEST(DecorMetrics, PresentKindsOutsideOneToFiveAreCubes) {
  for (int kind : {-5, 0, 6, 100}) {
    SCOPED_TRACE(kind);
    float w = 0, h = 0;
    decor::present_size(kind, &w, &h);
    EXPECT_FLOAT_EQ(w, 0.112f);
    EXPECT_FLOAT_EQ(h, 0.1f);
  }
}

TEST(DecorMetrics, PeekKindOfThePlainCubeIsTheGingerbreadMan) {
  struct Row {
    int paper, ribbon, bow, kind, peek;
  } rows[] = {{0, 0, 0, 0, 6}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 4}, {2, 3, 1, 2, 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.paper << "," << r.ribbon << "," << r.bow << "," << r.kind);
    EXPECT_EQ(decor::peek_kind(r.paper, r.ribbon, r.bow, r.kind), r.peek);
  }
}

TEST(DecorMetrics, OpenedPresentsReachHigherThanWrappedOnes) {
  for (int kind = 0; kind <= 5; ++kind) {
    SCOPED_TRACE(kind);
    float w, h;
    decor::present_size(kind, &w, &h);
    float closed = decor::present_top(kind, w, h, 0.95f, false);
    float opened = decor::present_top(kind, w, h, 0.95f, true);
    EXPECT_LT(closed, 0.95f - h);
    if (kind == 5)
      EXPECT_FLOAT_EQ(opened, closed);
    else
      EXPECT_LT(opened, closed);
  }
}

// --- picture keys ---

TEST(DecorKeys, PhasesThatRoundAlikeShareAKey) {
  struct Row {
    float a, b;
    bool same;
  } rows[] = {
      {1.2341f, 1.2344f, true},   // both 1234 thousandths
      {1.2344f, 1.2346f, false},  // 1234 against 1235: truncation would have merged these
      {1.2349f, 1.2351f, true},   // 1235 both; truncation would have split them
      {0.0f, 0.0004f, true},
      {6.283f, 6.2825f, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.a << " vs " << r.b);
    EXPECT_EQ(decor::phase_milli(r.a) == decor::phase_milli(r.b), r.same);
    EXPECT_EQ(decor::ornament_key(0.023f, r.a, 2, 2, 0) == decor::ornament_key(0.023f, r.b, 2, 2, 0), r.same);
  }
}

TEST(DecorKeys, NonFinitePhaseIsHarmless) {
  EXPECT_EQ(decor::phase_milli(INFINITY), 0);
  EXPECT_EQ(decor::phase_milli(NAN), 0);
  EXPECT_GE(decor::ornament_key(0.02f, -INFINITY, 0, 0, 0), 0);
}

TEST(DecorKeys, PresentKeyFollowsEverythingItsPictureShows) {
  const int base = decor::present_key(0.3f, 0.112f, 0.1f, 0, 0, 0, 0);
  struct Row {
    const char* what;
    int key;
  } rows[] = {
      {"lid snow position", decor::present_key(0.3001f, 0.112f, 0.1f, 0, 0, 0, 0)},
      {"width", decor::present_key(0.3f, 0.1121f, 0.1f, 0, 0, 0, 0)},
      {"height", decor::present_key(0.3f, 0.112f, 0.1001f, 0, 0, 0, 0)},
      {"paper", decor::present_key(0.3f, 0.112f, 0.1f, 1, 0, 0, 0)},
      {"ribbon", decor::present_key(0.3f, 0.112f, 0.1f, 0, 1, 0, 0)},
      {"bow", decor::present_key(0.3f, 0.112f, 0.1f, 0, 0, 1, 0)},
      {"kind", decor::present_key(0.3f, 0.112f, 0.1f, 0, 0, 0, 1)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_NE(r.key, base);
    EXPECT_GE(r.key, 0);
  }
  EXPECT_EQ(decor::present_key(0.30001f, 0.112f, 0.1f, 0, 0, 0, 0), base);  // same ten-thousandth
}

}  // namespace
