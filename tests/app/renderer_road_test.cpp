// The renderer choice as a table: a software GL, a GPU, a user's own choice, Wayland, no alpha visual.
#include "app/renderer_road.h"

#include <gtest/gtest.h>

namespace {

using app::RendererRoad;

TEST(RendererRoad, FollowsTheMachine) {
  struct Case {
    app::RendererMachine machine;
    RendererRoad road;
  };
  const Case cases[] = {
      {{"", "x11", "llvmpipe (LLVM 15.0.6, 256 bits)", true}, RendererRoad::software},
      {{"", "x11", "softpipe", true}, RendererRoad::software},
      {{"", "x11", "Software Rasterizer", true}, RendererRoad::software},
      {{"", "x11", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", true}, RendererRoad::library},
      {{"", "x11", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true}, RendererRoad::library},
      {{"", "x11", "", true}, RendererRoad::library},  // a GPU is expected
      {{"opengl", "x11", "llvmpipe", true}, RendererRoad::user},
      {{"software", "x11", "AMD Radeon RX 6600", true}, RendererRoad::user},
      {{"", "wayland", "llvmpipe", true}, RendererRoad::library},
      {{"", "x11", "llvmpipe", false}, RendererRoad::library},  // no visual to carry the alpha
  };
  for (const Case& c : cases)
    EXPECT_EQ(app::choose_renderer(c.machine), c.road)
        << "user '" << c.machine.user_driver << "' video " << c.machine.video_driver << " gl '" << c.machine.gl_name
        << "' alpha " << c.machine.alpha_visual;
}

}  // namespace
