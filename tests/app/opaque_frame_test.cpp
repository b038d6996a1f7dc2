// Frames made opaque for a window that no compositor blends: every pixel ends solid in its own colour
// or fully transparent, whatever stretch of the row it lies in; on the software renderer this happens in
// the window's own surface, which the present then shows.
#include "app/opaque_frame.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "app/shell_support.h"
#include "app/x11.h"

namespace {

struct Px {
  uint8_t c0, c1, c2, a;  // premultiplied colour, alpha last
};

}  // namespace

TEST(OpaqueFrame, EveryPixelEndsSolidOrEmpty) {
  // Rows of 11 pixels (no multiple of four, so the tail is taken one by one) whose blocks of four mix solid,
  // empty, soft and stray-coloured empty pixels; the same kinds also fill whole blocks.
  struct Row {
    std::vector<Px> in;
    std::vector<Px> want;
  };
  const Px solid{10, 200, 30, 255}, empty{0, 0, 0, 0}, stray{7, 7, 7, 0};
  const Px soft_light{100, 100, 100, 128}, soft_faint{40, 40, 40, 40}, shadow{10, 10, 10, 120};
  const Px outline{40, 40, 40, 200};
  const Px light_kept{199, 199, 199, 255};  // (100 * 255 + 64) / 128
  const Px outline_kept{51, 51, 51, 255};   // (40 * 255 + 100) / 200
  const std::vector<Row> rows = {
      {{solid, solid, solid, solid, empty, empty, empty, empty, solid, empty, solid},
       {solid, solid, solid, solid, empty, empty, empty, empty, solid, empty, solid}},
      {{stray, stray, stray, stray, empty, soft_light, empty, empty, soft_faint, shadow, outline},
       {empty, empty, empty, empty, empty, light_kept, empty, empty, empty, empty, outline_kept}},
      {{solid, solid, soft_light, solid, stray, empty, empty, empty, soft_light, soft_light, soft_light},
       {solid, solid, light_kept, solid, empty, empty, empty, empty, light_kept, light_kept, light_kept}},
  };
  constexpr int kW = 11;
  constexpr size_t kPitch = kW * 4 + 8;  // rows with padding that must stay untouched
  std::vector<uint8_t> picture(kPitch * rows.size(), 0xAB);
  for (size_t y = 0; y < rows.size(); ++y)
    for (int x = 0; x < kW; ++x) {
      const Px& p = rows[y].in[x];
      uint8_t* at = &picture[y * kPitch + x * 4];
      at[0] = p.c0, at[1] = p.c1, at[2] = p.c2, at[3] = p.a;
    }
  app::make_frame_opaque(picture.data(), kW, static_cast<int>(rows.size()), kPitch);
  for (size_t y = 0; y < rows.size(); ++y) {
    for (int x = 0; x < kW; ++x) {
      const Px& w = rows[y].want[x];
      const uint8_t* at = &picture[y * kPitch + x * 4];
      EXPECT_EQ(at[0], w.c0) << "row " << y << ", pixel " << x;
      EXPECT_EQ(at[1], w.c1) << "row " << y << ", pixel " << x;
      EXPECT_EQ(at[2], w.c2) << "row " << y << ", pixel " << x;
      EXPECT_EQ(at[3], w.a) << "row " << y << ", pixel " << x;
    }
    for (size_t i = kW * 4; i < kPitch; ++i) EXPECT_EQ(picture[y * kPitch + i], 0xAB) << "row " << y << " padding";
  }
}

namespace {

class SoftwareWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") || !shell_test::have("import")) GTEST_SKIP() << "no X server or imagemagick";
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "x11");
    // The window's own X11 framebuffer on a visual with alpha, as the program takes it on the software road.
    const X11Server server = x11_probe_server();
    if (!server.argb_visual) GTEST_SKIP() << "no 32-bit visual";
    SDL_SetHint(SDL_HINT_VIDEO_X11_VISUALID, std::to_string(server.argb_visual).c_str());
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    window_ = SDL_CreateWindow("opaque frame test", kW, kH, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_TRANSPARENT);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, SDL_SOFTWARE_RENDERER);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    ASSERT_TRUE(x11_map_window(window_));
    ASSERT_TRUE(SDL_ShowWindow(window_));
    SDL_SetWindowPosition(window_, 0, 0);
    SDL_SyncWindow(window_);
  }
  void TearDown() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    SDL_ResetHint(SDL_HINT_VIDEO_X11_VISUALID);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  }

  // The window as the server shows it, R, G, B bytes.
  std::vector<uint8_t> on_screen() {
    const auto id = SDL_GetNumberProperty(SDL_GetWindowProperties(window_), SDL_PROP_WINDOW_X11_WINDOW_NUMBER, 0);
    testing_support::ScratchDir dir;
    const std::string file = dir.path + "/window.rgb";
    shell_test::sh("import -window " + std::to_string(id) + " -depth 8 rgb:" + file);
    const std::string bytes = testing_support::read_file(file);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }

  static constexpr int kW = 41, kH = 23;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace

TEST_F(SoftwareWindow, TheFrameIsMadeOpaqueInTheWindowSurfaceAndShown) {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  // A soft light square (premultiplied half-transparent grey) beside a solid one.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 100, 100, 100, 128);
  const SDL_FRect soft{2, 2, 10, 10};
  SDL_RenderFillRect(renderer_, &soft);
  SDL_SetRenderDrawColor(renderer_, 10, 200, 30, 255);
  const SDL_FRect solid{20, 5, 15, 15};
  SDL_RenderFillRect(renderer_, &solid);
  SDL_Surface* frame = app::opaque_frame(renderer_);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame, SDL_GetWindowSurface(window_)) << "made opaque in place, not in a copy";
  EXPECT_EQ(frame, app::window_frame(renderer_));
  Uint8 r = 0, g = 0, b = 0, a = 0;
  ASSERT_TRUE(SDL_ReadSurfacePixel(frame, 5, 5, &r, &g, &b, &a));
  EXPECT_EQ(a, 255);
  EXPECT_EQ(r, 199) << "the soft pixel in its own colour";
  ASSERT_TRUE(SDL_ReadSurfacePixel(frame, 25, 10, &r, &g, &b, &a));
  EXPECT_EQ(g, 200);
  SDL_RenderPresent(renderer_);
  const std::vector<uint8_t> shown = on_screen();
  ASSERT_EQ(shown.size(), static_cast<size_t>(kW) * kH * 3);
  const uint8_t* soft_shown = &shown[(5 * kW + 5) * 3];
  EXPECT_EQ(soft_shown[0], 199);
  EXPECT_EQ(soft_shown[1], 199);
  EXPECT_EQ(soft_shown[2], 199);
  const uint8_t* solid_shown = &shown[(10 * kW + 25) * 3];
  EXPECT_EQ(solid_shown[1], 200);
}
