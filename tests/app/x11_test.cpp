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
