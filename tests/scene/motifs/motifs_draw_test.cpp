// Drawing the festival scenes: the still picture on a plutovg canvas (colours where the design fixes them,
// the same picture twice, only the lit flames) and the window frame through SDL's software renderer into
// a target texture (every scene draws, a warm cache paints nothing, keys follow the options). Each
// scenario runs in a fresh child, since the scenes keep one state per process.
#include "scene/motifs/motifs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <plutovg.h>

#include "render/gpu.h"
#include "render/png_file.h"
#include "render/soft_target.h"
#include "render/text.h"
#include "scene/tree/tree.h"
#include "scene/tree/tree_draw.h"
#include "support/test_support.h"

namespace {

using motifs::Options;

// The scene box placed in a window as the tree places it: the festival box stands on the bottom edge.
struct Placement {
  // Offset of the scene box's top-left corner and the scale, both in window pixels; a scene point
  // (x, y) lies at ox + x * u, oy + y * u.
  float ox, oy, u;
  // The cast drops the fraction, so for a point inside the window this is the pixel that contains
  // it, not the nearest pixel edge.
  int px(float x) const { return static_cast<int>(ox + x * u); }
  int py(float y) const { return static_cast<int>(oy + y * u); }
};
// The box is 0.74 units wide and 1 high, and the divisor 1.1 keeps at least a tenth of a unit free
// above it. For 672 x 1000 the width decides: u = min(908.1, 909.1) = 908.1, ox = 0 and oy = 91.9.
// At 336 x 500 the same rule gives u = 454.05 and oy = 45.95, the same layout at half the size.
Placement place(int w, int h) {
  float u = std::min(w / 0.74f, h / 1.1f);
  return {(w - 0.74f * u) / 2, h - u, u};
}

void run(int motif, double seconds) {
  for (int n = static_cast<int>(std::lround(seconds / 0.02)); n > 0; --n) motifs::update(motif, 0.02f);
}

// The change is applied to default options, so a test names just the fields it cares about and the
// rest keep their defaults.
Options with(const std::function<void(Options&)>& change) {
  Options o;
  change(o);
  return o;
}

std::string describe(const char* what, const gpu::RGBA& c) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s: (%.3f, %.3f, %.3f, %.3f)", what, c.r, c.g, c.b, c.a);
  return buf;
}

// Alpha is compared like the colour channels, and a difference equal to the tolerance still
// passes. A tolerance of 0.03 allows between seven and eight steps of an 8-bit channel.
bool near(const gpu::RGBA& a, const gpu::RGBA& b, float tolerance) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance &&
         std::fabs(a.a - b.a) <= tolerance;
}

// Straight-alpha colour of a premultiplied ARGB pixel.
gpu::RGBA straight(uint32_t p) {
  float a = (p >> 24) / 255.0f;
  // A fully transparent pixel has no colour to recover, and dividing by its alpha would give NaN,
  // which fails each comparison in near().
  if (a == 0) return {0, 0, 0, 0};
  // Premultiplied channels are already scaled by alpha, so dividing undoes it: 0x80400000 has
  // alpha 128/255 and red 64/255, which gives a straight red of 0.5.
  return {((p >> 16) & 255) / 255.0f / a, ((p >> 8) & 255) / 255.0f / a, (p & 255) / 255.0f / a, a};
}

// --- the still picture ---

// The still picture at the size of `--render-tree ... 1000`, premultiplied ARGB as plutovg keeps it.
constexpr int kStillW = 672, kStillH = 1000;

// Paints whatever state the scene holds in this process, so options, night and updates must be set
// before the call. The result is tightly packed, kStillW pixels to a row.
std::vector<uint32_t> paint_still_picture(int motif) {
  Placement p = place(kStillW, kStillH);
  plutovg_surface_t* surface = plutovg_surface_create(kStillW, kStillH);
  plutovg_canvas_t* canvas = plutovg_canvas_create(surface);
  // Translate comes before scale so that a scene point lands at ox + x * u, where Placement::px
  // and py look for it. In the other order the offset would be multiplied by u as well.
  plutovg_canvas_translate(canvas, p.ox, p.oy);
  plutovg_canvas_scale(canvas, p.u, p.u);
  motifs::paint_cpu(canvas, motif);
  plutovg_canvas_destroy(canvas);
  std::vector<uint32_t> pixels(size_t(kStillW) * kStillH);
  const unsigned char* data = plutovg_surface_get_data(surface);
  // Rows are copied one at a time because the surface's stride may be larger than the kStillW * 4
  // bytes a packed row takes.
  for (int y = 0; y < kStillH; ++y)
    std::memcpy(&pixels[size_t(y) * kStillW], data + y * plutovg_surface_get_stride(surface), kStillW * 4);
  plutovg_surface_destroy(surface);
  return pixels;
}

gpu::RGBA still_at(const std::vector<uint32_t>& pixels, float x, float y) {
  Placement p = place(kStillW, kStillH);
  return straight(pixels[size_t(p.py(y)) * kStillW + p.px(x)]);
}

// The colour at the middle of a still flame: its core gradient runs from orange at the tip through yellow.
gpu::RGBA flame_middle() { return {1, 0.55f + 0.3f * (0.5333f / 0.6f), 0.1f + 0.3f * (0.5333f / 0.6f), 1}; }

// --- the window ---

struct Window {
  // Half the still picture's size in both directions, so the scene points used for one picture
  // hold for the other.
  static constexpr int kW = 336, kH = 500;
  // If the target can't be opened, ctx stays null; tests check win.ctx before they draw and report
  // SDL's error instead.
  Window() {
    if (!target.open(kW, kH)) return;
    ctx = gpu::create(target.renderer);
    gpu::use(ctx);
  }
  // The context was created on the target's renderer, so it has to go before the target closes.
  ~Window() {
    gpu::destroy(ctx);
    target.close();
  }
  // A copy would hold the same context pointer and destroy it a second time.
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // One frame as the shell draws it: cleared to transparent, then the scene.
  std::vector<uint32_t> frame(int motif, const std::string& key = "m|1|s|454,46") {
    // Draws the current state without advancing it; only run() moves time on. Two calls in a row
    // therefore show the same moment, which the warm cache test relies on.
    gpu::begin_frame();
    target.clear();
    Placement p = place(kW, kH);
    motifs::draw(motif, p.ox, p.oy, p.u, key);
    std::vector<uint32_t> pixels;
    SDL_Surface* shot = SDL_RenderReadPixels(target.renderer, nullptr);
    // The renderer may hand back another pixel format. Converting to ARGB8888 puts alpha in the
    // top byte, where opaque() and alpha_at() read it. If reading or converting fails, the
    // returned vector is empty.
    SDL_Surface* argb = shot ? SDL_ConvertSurface(shot, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    if (argb) {
      pixels.resize(size_t(kW) * kH);
      for (int y = 0; y < kH; ++y)
        std::memcpy(&pixels[size_t(y) * kW], static_cast<const char*>(argb->pixels) + y * argb->pitch, kW * 4);
    }
    // SDL_DestroySurface ignores a null pointer, so a failed read or conversion needs no branch of
    // its own here.
    SDL_DestroySurface(argb);
    SDL_DestroySurface(shot);
    return pixels;
  }

  testing_render::SoftTarget target;
  gpu::Ctx* ctx = nullptr;
};

// Counts pixels with an alpha above 200 of 255, so faint glows and soft edges don't pass for a
// drawn scene.
int opaque(const std::vector<uint32_t>& pixels) {
  return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) > 200; }));
}

// Takes pixels from Window::frame only: the index uses the window's width and placement, not those
// of the still picture.
int alpha_at(const std::vector<uint32_t>& pixels, float x, float y) {
  Placement p = place(Window::kW, Window::kH);
  return static_cast<int>(pixels[size_t(p.py(y)) * Window::kW + p.px(x)] >> 24);
}

// The static picture's cache key for the default view and the given option digits.
std::string static_key(int motif, const char* digits) {
  Placement p = place(Window::kW, Window::kH);
  // The box is centred and stands on the bottom edge, so these sums give back the window's size,
  // 336 and 500. For motif 1 with default options the key becomes
  // S336x500|m|1|s|454,46|mot1|000111001.
  int w = static_cast<int>(std::lround(2 * p.ox + 0.74f * p.u)), h = static_cast<int>(std::lround(p.oy + p.u));
  return "S" + std::to_string(w) + "x" + std::to_string(h) + "|m|1|s|454,46|mot" + std::to_string(motif) + "|" +
         digits;
}

// A body reports through its return value: an empty string is success, and any other text shows up
// in the failed comparison.
void expect_in_child(const std::function<std::string()>& body) { EXPECT_EQ(testing_support::in_child(body), ""); }

}  // namespace

// --- still picture ---

// The program's own picture of each scene: `ZORV_MOTIF=n --render-tree <file> 1000`.
TEST(FestivalPicture, EverySceneAtTheRenderSizeTheSameOnEveryRun) {
  testing_support::ScratchDir home;
  // Runs the program itself as a separate process, with its environment and output inside the
  // scratch directory. It succeeds only if the exit code is 0 and the written PNG can be read
  // back.
  auto render = [&](int motif, const std::string& name, std::vector<uint8_t>& rgba, int& w, int& h) {
    auto env = testing_support::scratch_env(home.path);
    env["ZORV_MOTIF"] = std::to_string(motif);
    std::string path = home.path + "/" + name;
    auto r = testing_support::run(testing_support::program(), {"--render-tree", path, "1000"}, env, home.path);
    return r.exit_code == 0 && png_file::read_rgba(path, rgba, w, h);
  };
  struct Row {
    const char* what;
    int motif;
    float x, y;
    gpu::RGBA expected;
  };
  // The lamp's wick is offset from the lamp's centre by its 1.15 scale: x = 0.37 + 0.0345 = 0.4045
  // and y = 0.835 - 0.0138 = 0.8212. The row below then goes up a little further to reach the
  // flame's middle.
  const float lamp_x = 0.37f + 0.03f * 1.15f, lamp_y = 0.835f - 0.012f * 1.15f;
  const Row rows[] = {
      // every flame's core: the shamash's, a candle's, the centre oil lamp's
      {"shamash flame", 1, 0.37f, 0.296f - 0.014f * 1.2f, flame_middle()},
      {"candle 0 flame", 1, motifs::candle_x(0), 0.381f - 0.014f * 1.15f, flame_middle()},
      {"lamp flame", 2, lamp_x, lamp_y - 0.014f * 0.85f * 1.15f, flame_middle()},
      // the plain candles and cups of the still menorah
      {"candle 0 body", 1, motifs::candle_x(0), 0.45f, {0.92f, 0.94f, 1, 1}},
      {"candle 7 body", 1, motifs::candle_x(7), 0.45f, {0.92f, 0.94f, 1, 1}},
      {"shamash body", 1, 0.37f, 0.407f, {0.92f, 0.94f, 1, 1}},
      {"candle 3 cup", 1, motifs::candle_x(3), 0.507f, {0.86f, 0.66f, 0.26f, 1}},
      // the inside of the crescent stays transparent, nothing lies behind it; the moon's light gold lies
      // at its gradient's focal point, outside the bite
      {"inside the crescent", 3, 0.3883f, 0.1293f, {0, 0, 0, 0}},
      {"the crescent's light", 3, 0.2825f, 0.1155f, {1, 0.88f, 0.5f, 1}},
  };
  for (int motif = 1; motif <= 4; ++motif) {
    SCOPED_TRACE(motif);
    std::vector<uint8_t> first, second;
    int w = 0, h = 0;
    // This must stop the test on failure, since the checks below index into the picture that was
    // read.
    ASSERT_TRUE(render(motif, "a.png", first, w, h));
    EXPECT_EQ(w, kStillW);
    EXPECT_EQ(h, kStillH);
    int inked = 0;
    // Starts at byte 3 and steps by 4, so only the alpha bytes are looked at. The bound below asks
    // for more than 13440 painted pixels, a fiftieth of the picture.
    for (size_t i = 3; i < first.size(); i += 4) inked += first[i] != 0;
    EXPECT_GT(inked, kStillW * kStillH / 50);
    ASSERT_TRUE(render(motif, "b.png", second, w, h));
    EXPECT_TRUE(first == second) << "a second run painted another picture";
    Placement p = place(kStillW, kStillH);
    for (const Row& r : rows) {
      // Motif 4 has no row in the table, so for it the test covers size, ink and repeatability but
      // no colours.
      if (r.motif != motif) continue;
      const uint8_t* px = &first[(size_t(p.py(r.y)) * kStillW + p.px(r.x)) * 4];
      gpu::RGBA got{px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
      // The colour bytes of a fully transparent pixel mean nothing, so they are cleared to match
      // the expected zeros.
      if (got.a == 0) got = {0, 0, 0, 0};
      EXPECT_TRUE(near(got, r.expected, 0.03f)) << describe(r.what, got);
    }
  }
}

TEST(FestivalStill, NightByNightPaintsAllCandlesButOnlyTheLitFlames) {
  expect_in_child([] {
    // Option value 1 makes the menorah follow the night, so the night set next decides which
    // flames burn.
    motifs::set_options(with([](Options& o) { o.menorah = 1; }));
    motifs::set_night(3);
    run(motifs::hanukkah, 2.5);  // candles 2, 1 and 0 have caught
    std::vector<uint32_t> p = paint_still_picture(motifs::hanukkah);
    std::string failures;
    for (int i = 0; i < 8; ++i) {
      bool lit = i < 3;
      gpu::RGBA flame = still_at(p, motifs::candle_x(i), 0.381f - 0.014f * 1.15f);
      // Fails in both directions: when a lit candle lacks its flame and when an unlit one shows
      // it. The wax is checked separately for all eight candles, because the still picture keeps
      // them whatever the night.
      if (lit != near(flame, flame_middle(), 0.03f)) failures += describe(("flame of candle " + std::to_string(i)).c_str(), flame) + "\n";
      if (!near(still_at(p, motifs::candle_x(i), 0.45f), {0.92f, 0.94f, 1, 1}, 0.03f))
        failures += "candle " + std::to_string(i) + " is missing\n";
    }
    return failures;
  });
}

// --- window frames ---

TEST(FestivalFrame, EverySceneDrawsAndAWarmCachePaintsNothing) {
  for (int motif = 1; motif <= 4; ++motif) {
    SCOPED_TRACE(motif);
    expect_in_child([motif] {
      if (!text::init()) return std::string("no text engine");
      Window win;
      if (!win.ctx) return std::string("no software renderer: ") + SDL_GetError();
      motifs::set_options(Options{});
      run(motif, 3);
      motifs::click(motif, 0.37f, 0.3f);  // sparks, a swing or petals: the moving pieces are drawn too
      // Fifteen more steps let what the click set off get under way before the frame is taken.
      run(motif, 0.3);
      std::vector<uint32_t> first = win.frame(motif);
      // The threshold is 1680 pixels, one percent of the window.
      if (opaque(first) < Window::kW * Window::kH / 100) return "almost nothing drawn: " + std::to_string(opaque(first));
      // Textures are recorded along with their keys, so a picture painted again into a new texture
      // under its old key is noticed as well as a new entry.
      std::map<std::string, SDL_Texture*> cached;
      for (const auto& [key, entry] : win.ctx->cache) cached[key] = entry.texture;
      // No update runs between the two frames, so drawing must neither advance the scene nor
      // depend on anything that changes from call to call.
      if (win.frame(motif) != first) return std::string("the same state drew another frame");
      std::map<std::string, SDL_Texture*> again;
      for (const auto& [key, entry] : win.ctx->cache) again[key] = entry.texture;
      if (again != cached) return std::string("the second frame painted pictures again");
      return std::string();
    });
  }
}

TEST(FestivalFrame, KeysFollowTheOptionsThatShapeEachPicture) {
  struct Row {
    const char* what;
    int motif;
    std::function<void(Options&)> change;
    std::string key;  // a key the frame must have put into the cache
  };
  // The nine digits stand, in order, for metal, cloth, rangoli, diyas, garland, crescent, string,
  // blossom and oranges. The defaults give 000111001, and each row changes one option: metal 2
  // turns the first digit to 2, while switching the garland off turns the fifth to 0. An option
  // that shapes the static picture but is left out of its key would let a stale picture be reused.
  const std::vector<Row> rows = {
      {"defaults", 1, [](Options&) {}, static_key(1, "000111001")},
      {"metal", 1, [](Options& o) { o.metal = 2; }, static_key(1, "200111001")},
      {"cloth", 1, [](Options& o) { o.cloth = 1; }, static_key(1, "010111001")},
      {"rangoli", 2, [](Options& o) { o.rangoli = 2; }, static_key(2, "002111001")},
      {"four lamps", 2, [](Options& o) { o.diyas = 0; }, static_key(2, "000011001")},
      {"no garland", 2, [](Options& o) { o.garland = false; }, static_key(2, "000101001")},
      {"no crescent", 3, [](Options& o) { o.crescent = false; }, static_key(3, "000110001")},
      {"string of lights", 3, [](Options& o) { o.string = true; }, static_key(3, "000111101")},
      {"white blossom", 4, [](Options& o) { o.blossom = 1; }, static_key(4, "000111011")},
      {"no mandarins", 4, [](Options& o) { o.oranges = false; }, static_key(4, "000111000")},
      // the sprites' own keys
      {"cups of the metal", 1, [](Options& o) { o.metal = 1; }, "cup1"},
      {"colourful shamash", 1, [](Options& o) { o.candles = 2; }, "candle|2|7"},
      {"plain candles", 1, [](Options& o) { o.candles = 1; }, "candle|1|0"},
      {"blue glass", 3, [](Options& o) { o.glass = 2; }, "|m|1|s|454,46|lan3|0|0020"},
      {"gold star lantern", 2, [](Options& o) { o.kcol = 2; }, "|m|1|s|454,46|lan2|0|2002"},
      {"mixed red lanterns", 4, [](Options& o) { o.lcol = 2; }, "|m|1|s|454,46|lan4|2|1200"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    expect_in_child([&r] {
      Window win;
      if (!win.ctx) return std::string("no software renderer: ") + SDL_GetError();
      motifs::set_options(with(r.change));
      // The returned pixels are not needed; the frame is drawn for the entries it leaves in the
      // cache.
      win.frame(r.motif);
      // A key matches if it equals the row's or ends with it, since some rows give only the tail
      // of a longer key. The length test comes first because the unsigned subtraction would wrap
      // around for a shorter key.
      for (const auto& [key, entry] : win.ctx->cache)
        if (key == r.key || (key.size() > r.key.size() && key.compare(key.size() - r.key.size(), r.key.size(), r.key) == 0))
          return std::string();
      // Listing what was cached shows in the failure message how the real key differs from the
      // expected one.
      std::string keys;
      for (const auto& [key, entry] : win.ctx->cache) keys += " " + key;
      return "no key ending in " + r.key + " among" + keys;
    });
  }
}

TEST(FestivalFrame, ViewAndSeedPartOfTheKeyMakeAnotherStaticPicture) {
  expect_in_child([] {
    Window win;
    if (!win.ctx) return std::string("no software renderer: ") + SDL_GetError();
    motifs::set_options(Options{});
    win.frame(motifs::ramadan, "m|1|s|454,46");
    // The expected growth of exactly four also requires the first seed's entries to stay in the
    // cache, since dropping any of them would lower the count.
    size_t before = win.ctx->cache.size();
    win.frame(motifs::ramadan, "m|2|s|454,46");
    // the static picture and the three lanterns are painted again for the other seed; masks are shared
    if (win.ctx->cache.size() != before + 4) return "entries: " + std::to_string(before) + " then " +
                                                    std::to_string(win.ctx->cache.size());
    return std::string();
  });
}

TEST(FestivalFrame, NightThreeDrawsTheShamashAndTheNightsCandles) {
  expect_in_child([] {
    Window win;
    if (!win.ctx) return std::string("no software renderer: ") + SDL_GetError();
    motifs::set_options(with([](Options& o) { o.menorah = 1; }));
    motifs::set_night(3);
    // 325 steps, long enough for the lighting to be over and the night's candles to stand at full
    // strength.
    run(motifs::hanukkah, 6.5);
    std::vector<uint32_t> f = win.frame(motifs::hanukkah);
    std::string failures;
    if (alpha_at(f, 0.37f, 0.36f) < 250) failures += "no shamash\n";
    for (int i = 0; i < 8; ++i) {
      int a = alpha_at(f, motifs::candle_x(i), 0.45f);
      // Compares two truths: candles 0 to 2 must be nearly opaque and candles 3 to 7 must not be.
      // Unlike the still picture, the window leaves out the candles of later nights.
      if ((i < 3) != (a > 250)) failures += "candle " + std::to_string(i) + " alpha " + std::to_string(a) + "\n";
    }
    // all nine cups stand on the arms whatever the night
    for (int i = 0; i < 8; ++i)
      if (alpha_at(f, motifs::candle_x(i), 0.503f) < 250) failures += "cup " + std::to_string(i) + " missing\n";
    return failures;
  });
}

TEST(FestivalFrame, NewestCandleFadesInAsTheLightingStarts) {
  expect_in_child([] {
    Window win;
    if (!win.ctx) return std::string("no software renderer: ") + SDL_GetError();
    motifs::set_options(with([](Options& o) { o.menorah = 1; }));
    motifs::set_night(3);
    // Taken right after the night is set, before any update, so this is the very start of the
    // fade. Candle 2 is the newest one on night three.
    int at_start = alpha_at(win.frame(motifs::hanukkah), motifs::candle_x(2), 0.45f);
    run(motifs::hanukkah, 0.24);
    int midway = alpha_at(win.frame(motifs::hanukkah), motifs::candle_x(2), 0.45f);
    // Together with the 0.24 s before, this puts the last sample at 0.54 s.
    run(motifs::hanukkah, 0.3);
    int after = alpha_at(win.frame(motifs::hanukkah), motifs::candle_x(2), 0.45f);
    // The three samples must be at most 40, between 80 and 200, and at least 250. The middle range
    // is what tells a gradual fade from a candle that pops in at once.
    if (at_start > 40 || midway < 80 || midway > 200 || after < 250)
      return "candle 2 alpha " + std::to_string(at_start) + ", " + std::to_string(midway) + ", " + std::to_string(after);
    return std::string();
  });
}

// --- the tree hands over ---

TEST(FestivalHandOver, TheTreesFrameAndPictureShowTheChosenScene) {
  for (int motif = 1; motif <= 4; ++motif) {
    SCOPED_TRACE(motif);
    expect_in_child([motif] {
      Window win;
      if (!win.ctx) return std::string("no software renderer: ") + SDL_GetError();
      tree::init(20261206);
      tree::Options o;
      o.motif = motif;
      tree::set_options(o);
      // The tree draws this frame itself, so Window::frame isn't used and the frame has to be
      // begun by hand.
      gpu::begin_frame();
      tree::draw(Window::kW, Window::kH);
      bool scene = false;
      for (const auto& [key, entry] : win.ctx->cache) {
        // Both parts must occur in one key: the first carries the seed given to tree::init, the
        // second the chosen motif. A picture of another scene or seed doesn't count.
        if (key.find("|m|20261206|0|s|") != std::string::npos && key.find("|mot" + std::to_string(motif) + "|") != std::string::npos)
          scene = true;
        // These parts mark the tree's own pictures; finding one means the tree was painted
        // although a festival scene replaces it.
        if (key.find("|ground|") != std::string::npos || key.find("|back|") != std::string::npos)
          return "the tree was drawn too: " + key;
      }
      if (!scene) return std::string("no picture of the scene in the frame");
      // the still picture is the scene's, placed as the window places it
      std::vector<uint32_t> own = paint_still_picture(motif);
      std::vector<uint8_t> expected(own.size() * 4);
      // The painted pixels are premultiplied ARGB, while the tree returns RGBA bytes. The
      // conversion also divides the alpha out, so the two can be compared directly.
      plutovg_convert_argb_to_rgba(expected.data(), reinterpret_cast<const unsigned char*>(own.data()), kStillW,
                                   kStillH, kStillW * 4);
      // The match must be exact, byte for byte, so a shift of the scene by a fraction of a pixel
      // would already show at its edges.
      if (tree::render_rgba(kStillW, kStillH, false, true) != expected) return std::string("the still picture differs");
      return std::string();
    });
  }
}
