// The shell's X11 calls on a real SDL window under the test X server: map, title, shapes, compositor.
#include "app/x11.h"

#include <cstdlib>
#include <string>

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "app/x11_internal.h"
#include "support/test_support.h"

namespace {

struct XRect {
  short x, y;
  unsigned short w, h;
};

// The rectangles of a window's shape of one kind, read with the Shape extension itself.
std::vector<XRect> shape_rects(SDL_Window* window, int kind) {
  using GetRects = XRect* (*)(void*, unsigned long, int, int*, int*);
  static void* ext = dlopen("libXext.so.6", RTLD_NOW);
  static void* core = dlopen("libX11.so.6", RTLD_NOW);
  auto get = reinterpret_cast<GetRects>(dlsym(ext, "XShapeGetRectangles"));
  auto xfree = reinterpret_cast<int (*)(void*)>(dlsym(core, "XFree"));
  auto xsync = reinterpret_cast<int (*)(void*, int)>(dlsym(core, "XSync"));
  SDL_PropertiesID props = SDL_GetWindowProperties(window);
  void* display = SDL_GetPointerProperty(props, SDL_PROP_WINDOW_X11_DISPLAY_POINTER, nullptr);
  auto xwindow = static_cast<unsigned long>(SDL_GetNumberProperty(props, SDL_PROP_WINDOW_X11_WINDOW_NUMBER, 0));
  xsync(display, 0);
  int count = 0, ordering = 0;
  XRect* rects = get(display, xwindow, kind, &count, &ordering);
  std::vector<XRect> out(rects, rects + count);
  if (rects) xfree(rects);
  return out;
}

// The pixels a shape covers, row after row: a rectangle outside the window or two that overlap show as
// values other than 0 and 1.
std::vector<int> coverage(const std::vector<XRect>& rects, int w, int h) {
  std::vector<int> grid(static_cast<size_t>(w) * h, 0);
  for (const XRect& r : rects)
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        if (x < 0 || y < 0 || x >= w || y >= h) return {};
        ++grid[static_cast<size_t>(y) * w + x];
      }
  return grid;
}

// Sets a shape the way the protocol library's bitmap road does: a 1-bit mask, least significant bit first.
void set_bitmap_shape(SDL_Window* window, int kind, const std::vector<uint8_t>& rgba, int w, int h, int threshold) {
  static void* ext = dlopen("libXext.so.6", RTLD_NOW);
  static void* core = dlopen("libX11.so.6", RTLD_NOW);
  auto create = reinterpret_cast<unsigned long (*)(void*, unsigned long, const char*, unsigned, unsigned)>(
      dlsym(core, "XCreateBitmapFromData"));
  auto free_pixmap = reinterpret_cast<int (*)(void*, unsigned long)>(dlsym(core, "XFreePixmap"));
  auto mask = reinterpret_cast<void (*)(void*, unsigned long, int, int, int, unsigned long, int)>(
      dlsym(ext, "XShapeCombineMask"));
  SDL_PropertiesID props = SDL_GetWindowProperties(window);
  void* display = SDL_GetPointerProperty(props, SDL_PROP_WINDOW_X11_DISPLAY_POINTER, nullptr);
  auto xwindow = static_cast<unsigned long>(SDL_GetNumberProperty(props, SDL_PROP_WINDOW_X11_WINDOW_NUMBER, 0));
  const int row = (w + 7) / 8;
  std::vector<char> bits(static_cast<size_t>(row) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] > threshold) bits[y * row + x / 8] |= static_cast<char>(1 << (x % 8));
  unsigned long pixmap = create(display, xwindow, bits.data(), static_cast<unsigned>(w), static_cast<unsigned>(h));
  mask(display, xwindow, kind, 0, 0, pixmap, 0);
  free_pixmap(display, pixmap);
}

// Covered pixel count of a shape: its rectangles do not overlap.
long covered(const std::vector<XRect>& rects) {
  long n = 0;
  for (const XRect& r : rects) n += static_cast<long>(r.w) * r.h;
  return n;
}

class X11Window : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "x11");
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    window_ = SDL_CreateWindow("x11 test", kW, kH,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_TRANSPARENT);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  static constexpr int kW = 64, kH = 40;
  SDL_Window* window_ = nullptr;
};

}  // namespace

TEST_F(X11Window, MapsWithinTheBoundAndTheLibraryStillShowsIt) {
  ASSERT_TRUE(x11_map_window(window_));
  // The map notification was put back, so the library's own show neither blocks nor misses it.
  ASSERT_TRUE(SDL_ShowWindow(window_));
  ASSERT_TRUE(SDL_SyncWindow(window_));
  EXPECT_FALSE(SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN);
}

TEST_F(X11Window, PlainTitleIsTheX11Name) {
  x11_plain_title(window_, "Glimmerpine");
  SDL_PropertiesID props = SDL_GetWindowProperties(window_);
  auto id = SDL_GetNumberProperty(props, SDL_PROP_WINDOW_X11_WINDOW_NUMBER, 0);
  auto r = testing_support::run("/usr/bin/xprop", {"-id", std::to_string(id), "WM_NAME"},
                                {{"DISPLAY", std::getenv("DISPLAY")}});
  EXPECT_NE(r.out.find("\"Glimmerpine\""), std::string::npos) << r.out << r.err;
}

TEST_F(X11Window, WindowShapeSetsBothRegionsAndNoneRestoresTheRectangle) {
  ASSERT_TRUE(x11_map_window(window_));
  // Opaque left half at a quarter of the window's size: the mask is stretched to the window first.
  SDL_Surface* shape = SDL_CreateSurface(kW / 4, kH / 4, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(shape, nullptr);
  SDL_ClearSurface(shape, 0, 0, 0, 0);
  SDL_Rect left{0, 0, kW / 8, kH / 4};
  SDL_FillSurfaceRect(shape, &left, SDL_MapSurfaceRGBA(shape, 255, 255, 255, 255));
  ASSERT_TRUE(x11_set_window_shape(window_, shape));
  SDL_DestroySurface(shape);
  for (int kind : {0 /* bounding */, 2 /* input */}) {
    long n = covered(shape_rects(window_, kind));
    // Linear stretching blurs the edge by a pixel or so; the left half stays, the right half goes.
    EXPECT_GE(n, (kW / 2) * kH) << "kind " << kind;
    EXPECT_LE(n, (kW / 2 + 2) * kH) << "kind " << kind;
  }
  ASSERT_TRUE(x11_set_window_shape(window_, nullptr));
  for (int kind : {0, 2}) EXPECT_EQ(covered(shape_rects(window_, kind)), kW * kH) << "kind " << kind;
}

TEST_F(X11Window, InputMaskTakesPixelsAboveAlphaEightOnly) {
  ASSERT_TRUE(x11_map_window(window_));
  std::vector<uint8_t> rgba(kW * kH * 4, 0);
  // Column x gets alpha x * 4: alpha 0..8 (x <= 2) takes no input, above 8 does.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) rgba[(y * kW + x) * 4 + 3] = static_cast<uint8_t>(x * 4);
  ASSERT_TRUE(x11_set_input_mask(window_, rgba.data(), kW, kH));
  EXPECT_EQ(covered(shape_rects(window_, 2)), (kW - 3) * kH);
  EXPECT_EQ(covered(shape_rects(window_, 0)), kW * kH) << "the visible shape stays whole";
  EXPECT_FALSE(x11_set_input_mask(window_, nullptr, kW, kH));
  EXPECT_FALSE(x11_set_input_mask(window_, rgba.data(), 0, kH));
}

// A picture with what banding must get right: holes, single pixels, runs touching both edges, equal
// consecutive rows, an empty row between equal ones, and soft alpha on both sides of each threshold.
std::vector<uint8_t> awkward_picture(int w, int h) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
  auto alpha = [&](int x, int y) -> uint8_t& { return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
  for (int y = 2; y < 14; ++y)
    for (int x = 0; x < w; ++x) alpha(x, y) = 255;  // a full band, edge to edge
  for (int y = 5; y < 9; ++y)
    for (int x = 10; x < 20; ++x) alpha(x, y) = 0;  // with a hole
  for (int x = 0; x < 30; ++x) alpha(x, 14) = 255;  // rows below that start where it does but end sooner
  for (int x = 0; x < 40; ++x) alpha(x, 15) = 255;
  alpha(w - 1, 0) = 1;                              // a single faint pixel at the right edge
  alpha(0, 0) = 9;                                  // one just above the input threshold
  alpha(1, 0) = 8;                                  // and one on it
  for (int y : {16, 17, 19, 20})                    // equal rows around an empty one
    for (int x = 0; x < w; x += 3) alpha(x, y) = 200;
  for (int y = 22; y < h; ++y)                      // a diagonal: every row differs
    alpha((y * 7) % w, y) = 255;
  alpha(w - 1, h - 1) = 255;                        // the last pixel
  return rgba;
}

TEST_F(X11Window, RectangleShapesCoverTheSamePixelsAsTheBitmap) {
  ASSERT_TRUE(x11_map_window(window_));
  SDL_Window* other = SDL_CreateWindow("bitmap", kW, kH, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
  ASSERT_NE(other, nullptr) << SDL_GetError();
  ASSERT_TRUE(x11_map_window(other));
  std::vector<uint8_t> rgba = awkward_picture(kW, kH);
  SDL_Surface* shape = SDL_CreateSurfaceFrom(kW, kH, SDL_PIXELFORMAT_RGBA32, rgba.data(), kW * 4);
  ASSERT_NE(shape, nullptr);
  ASSERT_TRUE(x11_set_window_shape(window_, shape));
  SDL_DestroySurface(shape);
  for (int kind : {0 /* bounding */, 2 /* input */}) {
    set_bitmap_shape(other, kind, rgba, kW, kH, 0);
    const std::vector<int> rects = coverage(shape_rects(window_, kind), kW, kH);
    ASSERT_EQ(rects.size(), static_cast<size_t>(kW) * kH) << "kind " << kind << ": a rectangle outside the window";
    EXPECT_EQ(rects, coverage(shape_rects(other, kind), kW, kH)) << "kind " << kind;
  }
  // The input region of the compositor mode takes alpha above 8 only.
  ASSERT_TRUE(x11_set_input_mask(window_, rgba.data(), kW, kH));
  set_bitmap_shape(other, 2, rgba, kW, kH, 8);
  EXPECT_EQ(coverage(shape_rects(window_, 2), kW, kH), coverage(shape_rects(other, 2), kW, kH));
  SDL_DestroyWindow(other);
}

TEST(X11ShapeRects, EqualRowsMergeIntoBandsInYXOrder) {
  constexpr int kW = 64, kH = 40;
  const std::vector<uint8_t> rgba = awkward_picture(kW, kH);
  std::vector<X11Rect> rects;
  x11_shape_rects(rgba.data(), kW, kH, kW * 4, 0, &rects);
  // Rows 2..4 and 9..13 are single runs and 5..8 two runs; rows 16 and 17 merge, as do 19 and 20.
  int band_of_rows_2_to_4 = 0, band_of_rows_16_17 = 0;
  for (size_t i = 0; i < rects.size(); ++i) {
    const X11Rect& r = rects[i];
    if (r.y == 2 && r.h == 3 && r.x == 0 && r.w == kW) ++band_of_rows_2_to_4;
    if (r.y == 16 && r.h == 2) ++band_of_rows_16_17;
    if (i == 0) continue;
    const X11Rect& p = rects[i - 1];
    // A band shares y and height; bands follow each other downwards without overlap; x grows inside.
    if (r.y == p.y) {
      EXPECT_EQ(r.h, p.h) << "rectangle " << i;
      EXPECT_GT(r.x, p.x + p.w) << "rectangle " << i << ": runs of a row neither touch nor overlap";
    } else {
      EXPECT_GE(r.y, p.y + p.h) << "rectangle " << i;
    }
  }
  EXPECT_EQ(band_of_rows_2_to_4, 1);
  EXPECT_EQ(band_of_rows_16_17, (kW + 2) / 3);
  // Refilled, not appended to.
  x11_shape_rects(rgba.data(), kW, kH, kW * 4, 0, &rects);
  std::vector<X11Rect> again;
  x11_shape_rects(rgba.data(), kW, kH, kW * 4, 0, &again);
  EXPECT_EQ(rects, again);
}

TEST_F(X11Window, CompositorFollowsTheSelectionOwner) {
  EXPECT_FALSE(x11_compositor_active(window_));
  // xcompmgr takes the _NET_WM_CM_S0 selection while it runs.
  pid_t pid = fork();
  if (pid == 0) {
    execl("/usr/bin/xcompmgr", "xcompmgr", static_cast<char*>(nullptr));
    _exit(127);
  }
  bool seen = false;
  for (int i = 0; i < 200 && !seen; ++i) {
    seen = x11_compositor_active(window_);
    if (!seen) SDL_Delay(10);
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  EXPECT_TRUE(seen);
}

TEST(X11WithoutWindow, EveryCallAnswersFalse) {
  EXPECT_FALSE(x11_compositor_active(nullptr));
  EXPECT_FALSE(x11_map_window(nullptr));
  EXPECT_FALSE(x11_set_window_shape(nullptr, nullptr));
  uint8_t px[4] = {0, 0, 0, 255};
  EXPECT_FALSE(x11_set_input_mask(nullptr, px, 1, 1));
  x11_plain_title(nullptr, "x");
}

// A request about a window that is gone answers BadWindow; the process outlives it, while any other error
// still reaches the handler that was in place before. In a child, since the protocol library's own
// handler ends the process.
TEST(X11Errors, AGoneWindowIsOutlivedAndOtherErrorsGoOn) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
  const std::string failure = testing_support::in_child([]() -> std::string {
    const x11::Functions& f = x11::functions();
    if (!f.core) return "no libX11";
    x11::Display* d = f.XOpenDisplay(nullptr);
    if (!d) return "no display";
    static int seen = 0;
    static unsigned char code = 0;
    f.XSetErrorHandler([](x11::Display*, x11::ErrorEvent* e) {
      ++seen;
      code = e->error_code;
      return 0;
    });
    x11_outlive_gone_windows();
    constexpr x11::XID kNoSuchId = 0x3ffffff0;
    f.XMapRaised(d, kNoSuchId);
    f.XInternAtom(d, "WM_NAME", 0);  // a round trip: the error has come back
    if (seen != 0) return "BadWindow reached the earlier handler";
    f.XGetSelectionOwner(d, kNoSuchId);  // no such atom
    f.XInternAtom(d, "WM_NAME", 0);
    if (seen != 1 || code != 5) return "BadAtom did not reach it: " + std::to_string(seen) + " " + std::to_string(code);
    f.XCloseDisplay(d);
    return "";
  });
  EXPECT_EQ(failure, "");
}
