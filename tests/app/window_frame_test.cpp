// The software renderer's frame in the window's own surface, and the present of only what changed: what
// the X server shows of the window after several presents is the whole last frame.
#include "app/window_frame.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "app/shell_support.h"
#include "app/x11.h"

namespace {

// Sizes that are no multiple of the present's bands and chunks, so the last band and chunk are partial.
constexpr int kW = 101, kH = 37;

class SoftwareWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") || !shell_test::have("import")) GTEST_SKIP() << "no X server or imagemagick";
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "x11");
    // The window's own X11 framebuffer, as the program takes it on the software road.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    window_ = SDL_CreateWindow("window frame test", kW, kH, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, SDL_SOFTWARE_RENDERER);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    ASSERT_TRUE(x11_map_window(window_));
    ASSERT_TRUE(SDL_ShowWindow(window_));
    SDL_SetWindowPosition(window_, 0, 0);
    SDL_SyncWindow(window_);
    app::reset_window_frame();
  }
  void TearDown() override {
    app::reset_window_frame();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  void fill(int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
    const SDL_FRect rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderFillRect(renderer_, &rect);
  }

  // The window as the server shows it, R, G, B bytes.
  std::vector<uint8_t> on_screen() {
    SDL_PropertiesID props = SDL_GetWindowProperties(window_);
    const auto id = SDL_GetNumberProperty(props, SDL_PROP_WINDOW_X11_WINDOW_NUMBER, 0);
    testing_support::ScratchDir dir;
    const std::string file = dir.path + "/window.rgb";
    shell_test::sh("import -window " + std::to_string(id) + " -depth 8 rgb:" + file);
    const std::string bytes = testing_support::read_file(file);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }

  // The frame in the window's surface, R, G, B bytes.
  std::vector<uint8_t> frame() {
    SDL_Surface* surface = app::window_frame(renderer_);
    EXPECT_NE(surface, nullptr);
    std::vector<uint8_t> rgb;
    if (!surface) return rgb;
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) {
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_ReadSurfacePixel(surface, x, y, &r, &g, &b, &a);
        rgb.insert(rgb.end(), {r, g, b});
      }
    return rgb;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

long differing_pixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return -1;
  long n = 0;
  for (size_t i = 0; i < a.size(); i += 3) n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
  return n;
}

}  // namespace

TEST_F(SoftwareWindow, TheFrameIsTheWindowSurfaceItDrawsInto) {
  fill(0, 0, kW, kH, 10, 20, 30);
  SDL_Surface* surface = app::window_frame(renderer_);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface, SDL_GetWindowSurface(window_));
  Uint8 r = 0, g = 0, b = 0, a = 0;
  ASSERT_TRUE(SDL_ReadSurfacePixel(surface, kW - 1, kH - 1, &r, &g, &b, &a));
  EXPECT_EQ(r, 10);
  EXPECT_EQ(g, 20);
  EXPECT_EQ(b, 30);
}

TEST_F(SoftwareWindow, ChangedPartsReachTheScreenAndNothingStaleStays) {
  // Each step changes small parts only: a single pixel in the middle of a band, the last pixel of the
  // partial last band and chunk, a pixel on a chunk edge, and a change undone in the next frame.
  struct Step {
    int x, y, w, h;
    Uint8 r, g, b;
  };
  const std::vector<std::vector<Step>> frames = {
      {{0, 0, kW, kH, 200, 30, 30}, {20, 10, 30, 12, 30, 200, 30}},
      {{kW - 1, kH - 1, 1, 1, 255, 255, 255}, {50, 13, 1, 1, 0, 0, 255}, {15, 4, 2, 1, 255, 255, 0}},
      {{15, 4, 2, 1, 200, 30, 30}, {60, 30, 1, 7, 0, 0, 0}, {0, 36, kW, 1, 9, 9, 9}},
      {},  // nothing changed: nothing is pushed, and the screen still holds the frame
  };
  int n = 0;
  for (const std::vector<Step>& steps : frames) {
    for (const Step& s : steps) fill(s.x, s.y, s.w, s.h, s.r, s.g, s.b);
    app::present_frame(renderer_);
    const std::vector<uint8_t> want = frame();
    ASSERT_EQ(want.size(), static_cast<size_t>(kW) * kH * 3);
    EXPECT_EQ(differing_pixels(on_screen(), want), 0) << "after frame " << n;
    ++n;
  }
}

TEST_F(SoftwareWindow, AfterAnExposureTheWholeFrameIsPushed) {
  fill(0, 0, kW, kH, 40, 90, 160);
  app::present_frame(renderer_);
  const std::vector<uint8_t> blue = frame();
  // The screen loses the window's pixels (here: white pushed behind the present's back), while the
  // frame stays what was presented last.
  SDL_Surface* surface = app::window_frame(renderer_);
  ASSERT_NE(surface, nullptr);
  SDL_FillSurfaceRect(surface, nullptr, SDL_MapSurfaceRGB(surface, 250, 250, 250));
  SDL_Rect all{0, 0, kW, kH};
  ASSERT_TRUE(SDL_UpdateWindowSurfaceRects(window_, &all, 1));
  fill(0, 0, kW, kH, 40, 90, 160);
  // Unchanged since the last present, nothing is pushed...
  app::present_frame(renderer_);
  EXPECT_EQ(differing_pixels(on_screen(), blue), static_cast<long>(kW) * kH);
  // ...until the exposure asks for the whole frame.
  app::push_whole_frame_next();
  app::present_frame(renderer_);
  EXPECT_EQ(differing_pixels(on_screen(), blue), 0);
}
