// Frames made opaque for a window that no compositor blends: every pixel ends solid in its own colour
// or fully transparent, whatever stretch of the row it lies in.
#include "app/opaque_frame.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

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
