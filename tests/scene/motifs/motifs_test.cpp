// The festival scenes: candle lighting and the Hanukkah night, the festival overlay, clicks and their answer
// codes, particles, emitters and the scene clock. Every scenario runs in a fresh child process, since the
// scenes keep one state and one generator per process.
#include "scene/motifs/motifs.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/festdays.h"
#include "support/test_support.h"

using motifs::Options;
using motifs::state;

namespace {

// The arguments arrive as doubles, so the format must use %g or %f even where a caller passes an
// int or a size. Text past 199 characters is cut off.
std::string fmt(const char* f, double a = 0, double b = 0, double c = 0) {
  char buf[200];
  std::snprintf(buf, sizeof buf, f, a, b, c);
  return buf;
}

// Steps the scene by a whole number of frames: 0.7 s at 0.02 s is 35 updates. The quotient is
// rounded because 0.02f is not exactly 0.02. Passing the tree scene moves the shared clock without
// emitting anything, which is why tests of other scenes use it just to let time pass.
void run(int motif, double seconds, float dt = 0.02f) {
  for (int n = static_cast<int>(std::lround(seconds / dt)); n > 0; --n) motifs::update(motif, dt);
}

int count_kind(int kind) {
  int n = 0;
  for (const motifs::Part& p : state().parts) n += p.kind == kind;
  return n;
}

// Menorah mode 1 lights the night's candles one after another; a plain Options{} burns all eight
// at once.
Options by_night() {
  Options o;
  o.menorah = 1;
  return o;
}

// The candles whose flames burn now, as candle numbers (the shamash left out).
std::string burning() {
  // Flames are matched to candles by x. The height test keeps out the shamash, whose flame stands
  // at y 0.296. The digits follow the order of lit_flames, so comparing with "12" checks that
  // order as well.
  std::string s;
  for (const motifs::Flame& f : motifs::lit_flames(motifs::hanukkah))
    for (int i = 0; i < 8; ++i)
      if (std::fabs(f.x - motifs::candle_x(i)) < 1e-4f && f.y > 0.38f) s += char('0' + i);
  return s;
}

// Default options changed by `change`, handed to the scenes.
void set_options_by(const std::function<void(Options&)>& change) {
  // Starting from fresh defaults means a case names only the options it departs from.
  Options o;
  change(o);
  motifs::set_options(o);
}

// The body reports through its return value: an empty string is a pass, anything else is the
// failure text. A gtest assertion inside the body would be recorded in the child process and lost
// to the parent, and variables changed there do not come back either.
void expect_in_child(const std::function<std::string()>& body) {
  EXPECT_EQ(testing_support::in_child(body), "");
}

}  // namespace

// --- candle lighting and the night ---

TEST(Motifs, NightByNightLightsTheNightsCandlesLeftToRight) {
  expect_in_child([] {
    motifs::set_options(by_night());
    motifs::set_night(3);
    const auto& s = state();
    // The state reference is live, so the start of the lighting is copied out before the clock
    // moves.
    double start = s.seq_t;
    if (s.seq != std::vector<int>{2, 1, 0}) return std::string("lighting order is not 2, 1, 0");
    // Candles light 0.65 s apart, the newest first: candle 2 at 0.65 s, candle 1 at 1.30 s and
    // candle 0 at 1.95 s after the start. The runs below stop just past each of these, at 0.70,
    // 1.34 and 1.98 s.
    for (int k = 0; k < 3; ++k)
      if (std::fabs(s.lit[2 - k] - (start + 0.65 * (k + 1))) > 1e-9) return fmt("candle %g lights late", 2 - k);
    // A time of -1 marks a candle that has no part in this night.
    for (int i = 3; i < 8; ++i)
      if (s.lit[i] != -1) return fmt("candle %g of a later night is lit", i);
    if (burning() != "") return "a candle burns at the start: " + burning();
    run(motifs::tree, 0.7);
    // Two flames are expected, candle 2 and the shamash, which burns from the start and comes last
    // in the list.
    std::vector<motifs::Flame> f = motifs::lit_flames(motifs::hanukkah);
    if (burning() != "2" || f.size() != 2 || f.back().x != 0.37f || f.back().y != 0.296f)
      return "after 0.7 s: " + burning();
    run(motifs::tree, 0.64);
    if (burning() != "12") return "after 1.34 s: " + burning();
    run(motifs::tree, 0.64);
    if (burning() != "012") return "after 1.98 s: " + burning();
    return std::string();
  });
}

TEST(Motifs, AllCandlesModeBurnsAllAtOnceAndNightsDoNotRelight) {
  expect_in_child([] {
    motifs::set_options(Options{});
    if (burning() != "01234567") return "all-candles mode starts with " + burning();
    // Two nights out of range and one in range; the valid one comes last so that the check after
    // the loop can expect night 4 exactly. The night is remembered even though this mode does not
    // use it for the candles.
    for (int n : {0, 9, 4}) {
      motifs::set_night(n);
      if (burning() != "01234567") return fmt("set_night(%g) relit the candles", n);
    }
    if (motifs::night() != 4) return std::string("night not kept");
    if (motifs::busy(1)) return std::string("all-candles mode counts as a running lighting");
    return std::string();
  });
}

TEST(Motifs, NightIsClampedAndRelightsNightByNight) {
  expect_in_child([] {
    motifs::set_options(by_night());
    struct Case {
      int asked, shown;
    } cases[] = {{0, 1}, {9, 8}, {-5, 1}, {8, 8}, {1000, 8}, {5, 5}};
    // Anything below 1 becomes night 1 and anything above 8 becomes night 8.
    for (const Case& c : cases) {
      motifs::set_night(c.asked);
      if (motifs::night() != c.shown) return fmt("set_night(%g) shows %g", c.asked, motifs::night());
      if (static_cast<int>(state().seq.size()) != c.shown) return fmt("set_night(%g) did not relight", c.asked);
      // Waits just past the last candle: night 5 takes 5 * 0.65 = 3.25 s, and the run lasts 3.26
      // s.
      run(motifs::tree, 0.65 * c.shown + 0.01);
      if (static_cast<int>(burning().size()) != c.shown) return fmt("night %g burns %g", c.shown, burning().size());
    }
    return std::string();
  });
}

TEST(Motifs, SecondSetOptionsWithTheSameModeKeepsNightAndCandles) {
  expect_in_child([] {
    motifs::set_options(by_night());
    motifs::set_night(6);
    // Night 6 is fully lit after 3.9 s, so the lighting is complete when the options are set
    // again.
    run(motifs::tree, 5);
    auto lit = state().lit;
    // Only the looks change here and the menorah mode stays 1. A relight would give the candles
    // new times, which the comparison of lit would show.
    Options o = by_night();
    o.candles = 2;
    o.metal = 1;
    motifs::set_options(o);
    if (motifs::night() != 6 || state().lit != lit) return std::string("same mode reset the night");
    if (state().opt.candles != 2 || state().opt.metal != 1) return std::string("options not taken");
    motifs::set_options(Options{});  // a new mode: all candles, night from the festival (none) = 1
    if (motifs::night() != 1 || burning() != "01234567") return std::string("mode change not applied");
    return std::string();
  });
}

TEST(Motifs, FestivalNightDrivesTheMenorahUntilChosenByHand) {
  expect_in_child([] {
    motifs::set_options(by_night());
    // Moves the clock on first, so that seq_t equal to t below can only mean a lighting that began
    // with the set_fest call.
    run(motifs::tree, 7);
    motifs::set_fest(festdays::hanukkah, false, 5);
    if (motifs::night() != 5 || state().seq.size() != 5 || state().seq_t != state().t)
      return std::string("festival night 5 not shown and lit");
    // With the clock moved again, a second lighting would show as a changed seq_t.
    run(motifs::tree, 7);
    double seq_t = state().seq_t;
    motifs::set_fest(festdays::hanukkah, false, 5);
    if (state().seq_t != seq_t) return std::string("the same festival night relit");
    motifs::set_night(2);  // chosen by hand: stays while the festival's night is the same
    motifs::set_fest(festdays::hanukkah, false, 5);
    if (motifs::night() != 2) return std::string("the same festival night overrode the hand");
    motifs::set_fest(festdays::hanukkah, false, 6);
    if (motifs::night() != 6) return std::string("the next festival night did not apply");
    // Leaving the festival keeps the night on show, but the same festival night must then count as
    // new when the festival returns.
    motifs::set_fest(festdays::none, false, 0);
    if (motifs::night() != 6) return std::string("the end of the festival changed the night");
    motifs::set_fest(festdays::hanukkah, false, 6);
    if (motifs::night() != 6 || state().seq_t != state().t) return std::string("the first night did not apply again");
    motifs::set_fest(festdays::hanukkah, false, 12);
    if (motifs::night() != 8) return std::string("a festival night past 8 was not clamped");
    // A negative night is ignored. The remembered festival night stays 12, the number as it was
    // given, while the night shown is the clamped 8.
    motifs::set_fest(festdays::hanukkah, false, -1);
    if (motifs::night() != 8 || state().fest_night_set != 12) return std::string("a negative night changed something");
    return std::string();
  });
}

TEST(Motifs, MenorahClicksAdvanceTheNightOnlyAfterTheLighting) {
  expect_in_child([] {
    motifs::set_options(by_night());
    // Lighting seven candles takes 4.55 s. A click before that is refused with 0; the one after 6
    // s is taken and starts night 8.
    motifs::set_night(7);
    if (motifs::click(1, 0.37f, 0.5f) != 0) return std::string("a click during the lighting was taken");
    run(motifs::tree, 6);
    if (motifs::click(1, 0.37f, 0.5f) != 1 || motifs::night() != 8) return std::string("night 7 -> 8 failed");
    // Night 8 needs 8 * 0.65 = 5.2 s. One second in, the click is refused; after the 5 s that
    // follow, 6 s have passed and the click wraps the night to 1.
    run(motifs::tree, 1);
    if (motifs::click(1, 0.37f, 0.5f) != 0 || motifs::night() != 8) return std::string("a click 1 s later advanced");
    run(motifs::tree, 5);
    if (motifs::click(1, 0.37f, 0.5f) != 1 || motifs::night() != 1) return std::string("night 8 did not wrap to 1");
    // right after a relight only the shamash burns: three embers from it
    if (count_kind(motifs::ember) != 3) return fmt("%g embers after a relight", count_kind(motifs::ember));
    return std::string();
  });
}

TEST(Motifs, AllCandlesClickPulsesAndThrowsEmbersFromEveryFlame) {
  expect_in_child([] {
    motifs::set_options(Options{});
    run(motifs::tree, 1);
    if (motifs::click(1, 0.37f, 0.5f) != 1) return std::string("menorah click not taken");
    // Where there is no night to advance, the click still answers 1 and stamps the pulse with the
    // current clock.
    if (state().pulse_t != state().t) return std::string("no pulse");
    // Eight candles and the shamash throw three embers each, 9 * 3 = 27.
    if (count_kind(motifs::ember) != 27) return fmt("%g embers from nine flames", count_kind(motifs::ember));
    if (motifs::night() != 1) return std::string("all-candles click changed the night");
    return std::string();
  });
}

// --- the festival overlay ---

TEST(Motifs, FestivalOverlayAndItsUndoing) {
  expect_in_child([] {
    // The user_ fields are the options as set and the want_ fields are those in effect under the
    // festival. Festival fireworks raise a setting of 1 to 2 but leave 0 off, Diwali turns the
    // extra lamps on, and Eid turns shooting stars on and brightens the scene.
    struct Case {
      const char* what;
      int fest;
      bool fw;
      int user_fw, user_diyas;
      bool user_shoot;
      int want_fw, want_diyas;
      bool want_shoot;
      float want_bright;
    } cases[] = {
        {"Diwali with fireworks, rare", festdays::diwali, true, 1, 0, false, 2, 1, false, 0},
        {"Diwali with fireworks, off", festdays::diwali, true, 0, 0, false, 0, 1, false, 0},
        {"Diwali without fireworks", festdays::diwali, false, 1, 0, false, 1, 1, false, 0},
        {"Eid", festdays::eid, false, 1, 0, false, 1, 0, true, 0.6f},
        {"Ramadan", festdays::ramadan, false, 1, 0, false, 1, 0, false, 0},
        {"none", festdays::none, false, 1, 0, true, 1, 0, true, 0},
    };
    // The cases share one child, so each one also starts from whatever the previous festival left
    // behind after being undone.
    for (const Case& c : cases) {
      Options o;
      o.fw = c.user_fw, o.diyas = c.user_diyas, o.shoot = c.user_shoot;
      motifs::set_options(o);
      motifs::set_fest(c.fest, c.fw, 0);
      const Options& e = state().opt;
      if (e.fw != c.want_fw || e.diyas != c.want_diyas || e.shoot != c.want_shoot ||
          state().fest_bright != c.want_bright)
        return std::string(c.what) + ": overlay wrong";
      // The overlay must be written to opt alone. The user's own choices have to survive in user,
      // or there would be nothing to go back to when the festival ends.
      if (state().user.fw != c.user_fw || state().user.diyas != c.user_diyas)
        return std::string(c.what) + ": the user's options changed";
      // Eight lamps stand in the scene with the diyas option on and four without it.
      if (motifs::diwali_diyas().size() != (c.want_diyas ? 8u : 4u)) return std::string(c.what) + ": lamp count";
      motifs::set_fest(festdays::none, false, 0);
      if (state().opt.diyas != c.user_diyas || state().opt.fw != c.user_fw) return std::string(c.what) + ": not undone";
    }
    return std::string();
  });
}

TEST(Motifs, SetFestKeepsTheMenorahModeInEffect) {
  expect_in_child([] {
    motifs::set_options(by_night());
    motifs::set_fest(festdays::diwali, true, 0);
    if (state().opt.menorah != 1) return std::string("set_fest changed the menorah mode");
    // Applying the overlay a second time must neither drop the menorah mode nor lose the lamps
    // that Diwali turned on.
    motifs::apply_fest();
    if (state().opt.menorah != 1 || state().opt.diyas != 1) return std::string("apply_fest lost mode or overlay");
    return std::string();
  });
}

// --- layouts ---

TEST(Motifs, LampLayoutBackToFront) {
  expect_in_child([] {
    struct Lamp {
      float x, y, s;
    };
    // Ordered by y, smallest first, so that lamps nearer the front come later in the list.
    const Lamp eight[] = {{0.2584f, 0.7632f, 1.0f}, {0.4816f, 0.7632f, 1.0f}, {0.1219f, 0.8079f, 1.0f},
                          {0.6181f, 0.8079f, 1.0f}, {0.37f, 0.835f, 1.15f},   {0.6181f, 0.8621f, 1.1f},
                          {0.1219f, 0.8621f, 1.1f}, {0.37f, 0.9142f, 1.1f}};
    // No options are set here, so this is the layout a fresh process starts with.
    std::vector<motifs::Flame> got = motifs::diwali_diyas();
    if (got.size() != 8) return std::string("not eight lamps");
    // A lamp must match in x, y and size, and the slot where it is found must have the expected y.
    // The two lamps at y 0.7632 may therefore swap slots 0 and 1, but neither may move to slot 2.
    for (const Lamp& l : eight) {  // lamps of equal y may come in either order
      bool found = false;
      for (size_t i = 0; i < got.size(); ++i)
        found |= std::fabs(got[i].x - l.x) < 1e-4f && std::fabs(got[i].y - l.y) < 1e-4f && got[i].size == l.s &&
                 std::fabs(got[i].y - eight[i].y) < 1e-4f;
      if (!found) return fmt("lamp (%g, %g) missing or out of order", l.x, l.y);
    }
    // Slot 7 is the front lamp of size 1.1. Its flame stands 0.033 to the right of the lamp's
    // centre, 0.03 times that size, and measures 0.935, 0.85 times that size.
    std::vector<motifs::Flame> flames = motifs::lit_flames(motifs::diwali);
    if (flames.size() != 8 || std::fabs(flames[7].x - (0.37f + 0.033f)) > 1e-5f ||
        std::fabs(flames[7].size - 0.935f) > 1e-5f)
      return std::string("lamp flames not at the wicks");
    return std::string();
  });
}

TEST(Motifs, OutOfRangeOptionsIndexNothingPastALayout) {
  expect_in_child([] {
    Options o;
    o.menorah = 1, o.llan = 9, o.lcol = -4, o.rlan = 17, o.diyas = 3, o.blossom = 12, o.glass = 7, o.kcol = -1;
    motifs::set_options(o);
    motifs::set_fest(festdays::lunar, true, 40);
    if (motifs::night() != 8) return std::string("a night past 8 shown");
    // The range takes in numbers on both sides of the real scenes, which must cope with the bad
    // options as well.
    for (int motif = -1; motif <= 6; ++motif) {
      // Pokes are kept per lantern index, so a sixth lantern would have no slot to record its
      // click in.
      if (motifs::lanterns(motif).size() > 5) return fmt("scene %g has more lanterns than pokes", motif);
      for (const motifs::Lantern& l : motifs::lanterns(motif))
        if (l.color < 0 || l.color > 2) return fmt("scene %g lantern colour %g", motif, l.color);
      // Six seconds outlast the 5.2 s lighting of eight candles, so the first menorah click of the
      // grid is not refused for coming early.
      run(motif, 6);
      // The grid has 13 columns and 20 rows, 260 clicks per scene. Since clicks change the state,
      // later ones also meet a scene crowded with particles and fresh stamps.
      for (float x = 0.01f; x < 0.74f; x += 0.06f)
        for (float y = 0.01f; y < 1.0f; y += 0.05f) {
          int code = motifs::click(motif, x, y);
          if (code < 0 || code > 3) return fmt("scene %g answered %g", motif, code);
        }
    }
    return std::string();
  });
}

// --- clicks ---

TEST(Motifs, ClicksOnEachScenesTargetsAnswerTheirCodes) {
  // The answer is a code whose meaning depends on the scene: 3 is the dreidel in scene 1 but the
  // star lantern in scene 2. A 0 means that nothing was hit. The default opts changes nothing.
  struct Case {
    const char* what;
    int motif;
    float x, y;
    int want;
    std::function<void(Options&)> opts = [](Options&) {};
  };
  // Several cases click one point twice with an option changed, which shows what lies beneath:
  // (0.57, 0.9) answers 3 for the dreidel and 1 for the menorah once the dreidel is off. A coin's
  // target is wider than tall, so 0.029 to the side still hits while 0.016 below misses.
  const Case cases[] = {
      {"dreidel", 1, 0.57f, 0.9f, 3},
      {"dreidel off: the menorah's area", 1, 0.57f, 0.9f, 1, [](Options& o) { o.dreidel = false; }},
      {"coin 0", 1, 0.17f, 0.95f, 2},
      {"coin 3 at the edge of its ellipse", 1, 0.65f + 0.029f, 0.965f, 2},
      {"beside coin 3", 1, 0.65f, 0.965f + 0.016f, 0},
      {"coins off", 1, 0.17f, 0.95f, 0, [](Options& o) { o.coins = false; }},
      {"menorah", 1, 0.37f, 0.5f, 1},
      {"beside the menorah", 1, 0.05f, 0.5f, 0},
      {"above the menorah", 1, 0.37f, 0.2f, 0},
      {"centre lamp", 2, 0.37f, 0.835f, 2},
      {"front lamp", 2, 0.37f, 0.9142f, 2},
      {"rangoli", 2, 0.03f, 0.73f, 1},
      {"sky firework", 2, 0.03f, 0.72f, 1},
      {"star lantern", 2, 0.37f, 0.3f, 3},
      {"star lantern off", 2, 0.37f, 0.3f, 1, [](Options& o) { o.kandil = false; }},
      {"fanous on the moon", 3, 0.34f, 0.5f, 3},
      {"fanous on a rope", 3, 0.34f, 0.5f, 3, [](Options& o) { o.crescent = false; }},
      {"above the fanous on a rope", 3, 0.34f, 0.3f, 1, [](Options& o) { o.crescent = false; }},
      {"left fanous", 3, 0.12f, 0.5f, 3},
      {"left fanous with one lantern", 3, 0.12f, 0.5f, 1, [](Options& o) { o.rlan = 0; }},
      {"night sky", 3, 0.7f, 0.9f, 1},
      {"off the only lantern", 4, 0.14f, 0.3f, 1, [](Options& o) { o.llan = 0; }},
      {"branch", 4, 0.14f, 0.2f, 3, [](Options& o) { o.llan = 0; }},
      {"left red lantern", 4, 0.14f, 0.3f, 3},
      {"centre red lantern", 4, 0.37f, 0.5f, 3},
      {"tree scene", 0, 0.37f, 0.5f, 0},
      {"no such scene", 5, 0.37f, 0.5f, 0},
      {"no such scene", -1, 0.37f, 0.5f, 0},
  };
  for (const Case& c : cases) {
    // The child returns only the codes, so the trace is what names the failing case.
    SCOPED_TRACE(c.what);
    expect_in_child([&] {
      set_options_by(c.opts);
      // The tree scene emits nothing, so this second moves the clock without adding particles to
      // the count taken next.
      run(motifs::tree, 1);
      size_t parts = state().parts.size();
      int got = motifs::click(c.motif, c.x, c.y);
      if (got != c.want) return fmt("answered %g, not %g", got, c.want);
      if (got == 0 && state().parts.size() != parts) return std::string("a miss changed the scene");
      bool spun = state().dreidel_t == state().t;  // the dreidel throws nothing, it spins
      if (got != 0 && state().parts.size() == parts && !spun) return std::string("a hit threw nothing");
      return std::string();
    });
  }
}

TEST(Motifs, ClickEffectsMarkWhatWasHit) {
  expect_in_child([] {
    motifs::set_options(Options{});
    run(motifs::tree, 2);
    // Clicks do not advance the clock, so everything hit below must carry exactly this time.
    double t = state().t;
    motifs::click(1, 0.57f, 0.9f);
    if (state().dreidel_t != t || state().dreidel_letter < 0 || state().dreidel_letter > 3)
      return std::string("dreidel not spun");
    motifs::click(1, 0.22f, 0.962f);
    // The value -10 is the stamp of something not yet clicked; finding it on a neighbour shows
    // that only the target reacted.
    if (state().coin_t[1] != t || state().coin_t[0] != -10) return std::string("coin 1 not flipped alone");
    motifs::click(4, 0.6f, 0.2f);  // the right red lantern, third in the list
    if (state().lpoke[2] != t || state().lbright[2] != t || state().lpoke[0] != -10)
      return std::string("lantern 2 not poked alone");
    // The index in this list is also the index in diya_flare, so slot 4, the centre lamp, must
    // flare as number 4.
    std::vector<motifs::Flame> lamps = motifs::diwali_diyas();
    motifs::click(2, lamps[4].x, lamps[4].y);
    if (state().diya_flare[4] != t || state().diya_flare[3] != -10) return std::string("lamp 4 not flared alone");
    size_t shoots = state().shoots.size();
    motifs::click(3, 0.7f, 0.9f);
    if (state().shoots.size() != shoots + 1) return std::string("no shooting star from the Ramadan sky");
    return std::string();
  });
}

// --- particles and emitters ---

TEST(Motifs, ParticleListHoldsAtMost601) {
  expect_in_child([] {
    // No update runs between the clicks, so no particle expires and the count is exactly 30 * 20 =
    // 600.
    for (int k = 0; k < 30; ++k) motifs::click(4, 0.7f, 0.8f);  // 20 sparks each
    if (state().parts.size() != 600) return fmt("%g particles, not 600", state().parts.size());
    motifs::click(2, 0.1f, 0.5f);  // a firework: its first spark only, no flash
    if (state().parts.size() != 601) return fmt("%g particles, not 601", state().parts.size());
    if (state().parts.back().size == 0.022f) return std::string("the flash got in");
    // At 600 one more particle still got in; at 601 a whole firework adds nothing.
    motifs::click(2, 0.1f, 0.5f);
    if (state().parts.size() != 601) return std::string("the list grew past 601");
    return std::string();
  });
}

TEST(Motifs, SparksFallAndEverythingLeavesWhenItsTimeIsUp) {
  expect_in_child([] {
    motifs::click(2, 0.37f, 0.5f);  // a firework: 52 sparks and a flash
    // A copy, because the updates change the spark in place. Reading index 5 again after the run
    // relies on removal keeping the survivors in order, as the flash leaves in the meantime.
    const motifs::Part p0 = state().parts[5];
    run(motifs::tree, 1.0);  // 50 steps of 0.02 s
    const motifs::Part& p = state().parts[5];
    // from rest a spark reaches about 0.119 after 50 steps; its start speed decays by 0.988 a step
    double want = p0.vy * std::pow(0.988, 50) + 0.1193;
    // The factor 0.988 to the 50th is about 0.547, so a spark that starts at -0.1 should end near
    // -0.055 + 0.119 = 0.065.
    if (std::fabs(p.vy - want) > 0.002) return fmt("vy %g, want %g", p.vy, want);
    // The flash has the spark kind too, so a lingering flash would make the count 53.
    if (count_kind(motifs::spark) != 52) return std::string("the flash outlived its 0.35 s");
    // This brings the total to 2.2 s, just past the sparks' life.
    run(motifs::tree, 1.2);
    if (!state().parts.empty()) return std::string("sparks outlived their 2.1 s");
    return std::string();
  });
}

TEST(Motifs, PetalsFallUntilTheyLeaveTheViewOrTheirTimeIsUp) {
  // A petal falls at its own speed from where it was born and goes at y 1.02 or at the end of its life
  // (22 s for marigold petals, 30 s for blossom petals), whichever comes first.
  for (int motif : {motifs::diwali, motifs::lunar}) {
    SCOPED_TRACE(motif);
    expect_in_child([motif] {
      motifs::set_options(Options{});
      // What is remembered of a petal between steps: y0 is its height when first seen, and last is
      // the clock when it was last seen alive.
      struct Seen {
        float y0, vy, life;
        double born, last;
      };
      std::vector<Seen> seen;
      int ended = 0;
      // 4000 steps are 80 s, long enough for petals to live out even the 30 s life.
      for (int step = 0; step < 4000; ++step) {
        motifs::update(motif, 0.02f);
        const auto& s = state();
        std::vector<Seen> now;
        for (const motifs::Part& p : s.parts) {
          if (p.kind != motifs::marigold_petal && p.kind != motifs::blossom_petal) continue;
          Seen v{p.y, p.vy, p.life, p.born, s.t};
          // Places in the list shift as petals leave, so a petal is recognised by its birth time
          // and speed together. Its first height is carried over, since p.y is only the current
          // one.
          for (const Seen& old : seen)
            if (old.born == p.born && old.vy == p.vy) v.y0 = old.y0;
          now.push_back(v);
        }
        // A petal seen in the last step and missing now has ended between the two.
        for (const Seen& old : seen) {
          bool alive = false;
          for (const Seen& v : now) alive |= v.born == old.born && v.vy == old.vy;
          if (alive) continue;
          // The earlier of two ends counts. From y0 0.1 at speed 0.04 the fall to 1.02 takes 0.92
          // / 0.04 = 23 s, so a petal with a life of 22 s goes by age, 1 s before reaching the
          // edge.
          double want = old.born + std::min((1.02 - old.y0) / old.vy, static_cast<double>(old.life));
          // The computed end must fall between the last sighting and now. The slack of 0.03 s
          // covers a step of 0.02 s and rounding.
          if (want < old.last - 0.03 || want > s.t + 0.03)
            return fmt("a petal went at %g, not at %g", s.t - old.born, want - old.born);
          ++ended;
        }
        seen = now;
      }
      // Without this the test would pass even if no petal had ever ended.
      if (ended < 10) return fmt("only %g petals ended", ended);
      return std::string();
    });
  }
}

TEST(Motifs, EmittersOfEachScene) {
  struct Case {
    const char* what;
    int motif;
    double seconds;
    int kind;
    bool want;
    std::function<void(Options&)> opts = [](Options&) {};
  };
  // Only what is still present at the end of a run counts. Diwali fireworks are therefore checked
  // at 4.2 s, soon after they may start at 4 s and well within the 2.1 s their sparks live.
  const Case cases[] = {
      {"embers from the flames", 1, 2, motifs::ember, true},
      {"no embers", 1, 2, motifs::ember, false, [](Options& o) { o.embers = false; }},
      {"marigold petals", 2, 3, motifs::marigold_petal, true},
      {"no garland, no petals", 2, 3, motifs::marigold_petal, false, [](Options& o) { o.garland = false; }},
      {"no Diwali fireworks before 4 s", 2, 3.9, motifs::spark, false, [](Options& o) { o.fw = 2; }},
      {"Diwali fireworks after 4 s", 2, 4.2, motifs::spark, true, [](Options& o) { o.fw = 2; }},
      {"Diwali fireworks off", 2, 40, motifs::spark, false, [](Options& o) { o.fw = 0; }},
      {"lantern motes", 3, 1, motifs::mote, true},
      {"blossom petals", 4, 2, motifs::blossom_petal, true},
      {"no blossom petals", 4, 2, motifs::blossom_petal, false, [](Options& o) { o.petals = false; }},
      {"no Lunar fireworks off the festival", 4, 40, motifs::spark, false},
      {"tree scene emits nothing", 0, 20, -1, false},
      {"no such scene emits nothing", 5, 20, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_in_child([&] {
      set_options_by(c.opts);
      run(c.motif, c.seconds);
      // A negative kind asks whether the scene holds anything at all, glints included.
      bool any = c.kind < 0 ? !state().parts.empty() || !state().glints.empty() : count_kind(c.kind) > 0;
      if (any != c.want) return std::string(any ? "emitted" : "did not emit");
      return std::string();
    });
  }
}

TEST(Motifs, FestivalFireworksAndShootingStars) {
  expect_in_child([] {
    Options o;
    o.shoot = false;
    motifs::set_options(o);
    run(motifs::ramadan, 30);
    if (!state().shoots.empty()) return std::string("shooting stars while switched off");
    motifs::set_fest(festdays::eid, false, 0);
    bool seen = false;
    // Waits up to 1500 * 0.02 = 30 s and looks after each step, stopping at the first star rather
    // than relying on one being there at the end.
    for (int k = 0; k < 1500 && !seen; ++k) {
      motifs::update(motifs::ramadan, 0.02f);
      seen = !state().shoots.empty();
    }
    if (!seen) return std::string("no shooting star at Eid");
    motifs::set_fest(festdays::lunar, true, 0);
    run(motifs::lunar, 24.5);  // one clock for shooting stars and fireworks: the star's wait comes first
    if (count_kind(motifs::spark) == 0) return std::string("no fireworks on the Lunar New Year's first day");
    return std::string();
  });
}

TEST(Motifs, BusyOnlyWhileAFastAnimationRuns) {
  expect_in_child([] {
    motifs::set_options(Options{});
    // Eight seconds of the Lunar scene leave petals and motes in the list, the slow particles that
    // must not count as busy.
    run(motifs::lunar, 8);
    if (count_kind(motifs::blossom_petal) == 0 || count_kind(motifs::mote) == 0)
      return std::string("no petals or motes to test with");
    if (motifs::busy(4)) return std::string("petals and motes alone count as busy");
    motifs::click(1, 0.57f, 0.9f);  // dreidel, no particles
    // The spin is still running at 3.3 s and over by 3.5 s. It throws no particles, so busy has to
    // work from the dreidel's own time stamp.
    run(motifs::tree, 3.3);
    if (!motifs::busy(1)) return std::string("not busy during the spin");
    run(motifs::tree, 0.2);
    if (motifs::busy(1)) return std::string("busy after the spin");
    motifs::click(1, 0.22f, 0.962f);  // a coin throws sparks for 0.8 s and flips for 1 s
    // At 0.9 s the sparks are gone but the flip is not, so only the coin's time can make the scene
    // busy; at 1.1 s that has ended too.
    run(motifs::tree, 0.9);
    if (!motifs::busy(1) || count_kind(motifs::spark) != 0) return std::string("coin flip not busy");
    run(motifs::tree, 0.2);
    if (motifs::busy(1)) return std::string("busy after the coin flip");
    return std::string();
  });
}

TEST(Motifs, RunsRepeatFromTheSameStart) {
  // Runs the four scenes in turn with two clicks each, then writes positions, phases and rotations
  // to six decimals. Any difference in the random numbers drawn should show up in the text.
  auto digest = [] {
    std::string out;
    motifs::set_options(Options{});
    for (int motif = 1; motif <= 4; ++motif) {
      run(motif, 9);
      motifs::click(motif, 0.37f, 0.5f);
      motifs::click(motif, 0.2f, 0.75f);
    }
    for (const motifs::Part& p : state().parts) out += fmt("%.6f %.6f %.6f|", p.x, p.y, p.phase);
    for (const motifs::Glint& g : state().glints) out += fmt("%.6f %.6f %.6f|", g.x, g.y, g.rot);
    return out;
  };
  std::string a, b;
  expect_in_child([&] {
    // The digest goes through a file because a string assigned in the child would not reach the
    // parent.
    testing_support::write_file(::testing::TempDir() + "/motifs_a", digest());
    return std::string();
  });
  expect_in_child([&] {
    testing_support::write_file(::testing::TempDir() + "/motifs_b", digest());
    return std::string();
  });
  a = testing_support::read_file(::testing::TempDir() + "/motifs_a");
  b = testing_support::read_file(::testing::TempDir() + "/motifs_b");
  // Two empty digests would be equal, so the comparison alone could pass without any particles.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

// --- the scene clock ---

TEST(Motifs, SceneStillAdvancesAfterTenMillionSeconds) {
  expect_in_child([] {
    motifs::set_options(by_night());
    for (int k = 0; k < 10000; ++k) motifs::update(motifs::tree, 1000);  // 10^7 s, nothing to emit
    const auto& s = state();
    if (s.t < 1e7) return fmt("clock at %g", s.t);
    // A float near 10^7 can only hold whole numbers, so adding 0.02 would leave it unchanged. A
    // double there has steps of about 2e-9, well inside the tolerance of 1e-6.
    for (int k = 0; k < 10; ++k) {
      double before = s.t;
      motifs::update(motifs::hanukkah, 0.02f);
      if (std::fabs(s.t - before - 0.02) > 1e-6) return fmt("a frame of 0.02 s moved the clock by %g", s.t - before);
    }
    // The click moves the menorah from night 1 to night 2, so candle 1 lights at 0.65 s and candle
    // 0 at 1.30 s, the same timing as on a young clock.
    if (motifs::click(1, 0.37f, 0.5f) != 1) return std::string("menorah click refused");
    if (burning() != "") return std::string("candles burn right after the relight");
    run(motifs::hanukkah, 0.7);
    if (burning() != "1") return "0.7 s into the lighting of night 2: " + burning();
    run(motifs::hanukkah, 0.65);
    if (burning() != "01") return "1.35 s into the lighting of night 2: " + burning();
    if (count_kind(motifs::ember) == 0) return std::string("no embers rise");
    motifs::click(2, 0.37f, 0.5f);  // a firework: its sparks move and die
    float y0 = s.parts.back().y;
    run(motifs::tree, 0.2);
    if (count_kind(motifs::spark) == 0 || s.parts.back().y == y0) return std::string("sparks do not move");
    // With the 0.2 s before, 2.4 s have now passed, more than the 2.1 s a firework spark lives.
    run(motifs::tree, 2.2);
    if (count_kind(motifs::spark) != 0) return std::string("sparks do not die");
    return std::string();
  });
}
