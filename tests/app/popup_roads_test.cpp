// The popups drawn by the faster road (straight-alpha pictures, dots stretched once per size) equal the
// plain road's, through SDL's software renderer: the menu and the ornament box.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/popups.h"
#include "core/i18n.h"
#include "render/gpu.h"
#include "render/soft_target.h"
#include "render/text_engine.h"

namespace {

constexpr int kW = 420, kH = 520;

class PopupRoads : public testing_render::TextEngine {
 protected:
  void SetUp() override {
    TextEngine::SetUp();
    setenv("ZORV_NO_GTK", "1", 1);  // the menu asks whether dialogs can open; no GTK in this test
    i18n::set_language("en");
    app::S = &state_;
  }
  void TearDown() override {
    app::S = nullptr;
    gpu::set_fast_layers(true);
    TextEngine::TearDown();
  }

  // The view drawn on one road into a fresh target: its premultiplied 0xAARRGGBB pixels.
  std::vector<Uint32> draw(app::View& view, const std::function<void()>& paint, bool fast) {
    testing_render::SoftTarget target;
    std::vector<Uint32> out;
    if (!target.open(kW, kH)) return out;
    gpu::set_fast_layers(fast);
    view.renderer = target.renderer;
    view.ctx = gpu::create(target.renderer);
    view.w = kW;
    view.h = kH;
    view.px = 0.3f * kW;  // a hovered row or cell
    view.py = 0.3f * kH;
    gpu::use(view.ctx);
    gpu::begin_frame();
    paint();
    if (SDL_Surface* shot = SDL_RenderReadPixels(target.renderer, nullptr)) {
      if (SDL_Surface* argb = SDL_ConvertSurface(shot, SDL_PIXELFORMAT_ARGB8888)) {
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x)
            out.push_back(static_cast<const Uint32*>(argb->pixels)[size_t(y) * (argb->pitch / 4) + x]);
        SDL_DestroySurface(argb);
      }
      SDL_DestroySurface(shot);
    }
    gpu::destroy(view.ctx);
    view = app::View{};
    target.close();
    return out;
  }

  app::AppState state_;
};

TEST_F(PopupRoads, MenuAndOrnamentBoxEqualWithinTwoOf255) {
  struct Case {
    const char* what;
    app::View* view;
    std::function<void()> paint;
  };
  const Case cases[] = {{"menu", &state_.menu, app::draw_menu}, {"ornament box", &state_.box, app::draw_box}};
  for (const Case& c : cases) {
    const std::vector<Uint32> fast = draw(*c.view, c.paint, true), plain = draw(*c.view, c.paint, false);
    ASSERT_EQ(fast.size(), size_t(kW) * kH) << c.what;
    ASSERT_EQ(plain.size(), fast.size()) << c.what;
    int worst = 0;
    for (size_t i = 0; i < fast.size(); ++i)
      for (int shift : {0, 8, 16, 24})
        worst = std::max(worst, std::abs(int((fast[i] >> shift) & 255) - int((plain[i] >> shift) & 255)));
    EXPECT_LE(worst, 2) << c.what;
    // Something was drawn: the popup's own background.
    EXPECT_EQ(fast[size_t(kH / 2) * kW + 3] >> 24, 255u) << c.what;
  }
}

}  // namespace
