// The render modes of the real program: picture sizes and format, seeds, snow amounts, the environment
// overrides, and failed writes that end with the message and code 1.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/png_file.h"
#include "scene/tree/tree.h"
#include "scene/tree/tree_draw.h"
#include "support/test_support.h"

using testing_support::program;
using testing_support::read_file;
using testing_support::run;
using testing_support::scratch_env;
using testing_support::ScratchDir;

namespace {

struct Picture {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  int alpha(int x, int y) const { return rgba[(size_t(y) * w + x) * 4 + 3]; }
};

// Runs a render mode into dir/name and reads the picture back; exit code in *code.
Picture render(const ScratchDir& home, const std::vector<std::string>& args, const std::string& name,
               int* code, const std::map<std::string, std::string>& extra = {}) {
  auto env = scratch_env(home.path);
  for (const auto& [k, v] : extra) env[k] = v;
  std::vector<std::string> full = args;
  full.insert(full.begin() + 1, home.path + "/" + name);
  auto r = run(program(), full, env, home.path);
  *code = r.exit_code;
  Picture p;
  if (r.exit_code == 0) png_file::read_rgba(home.path + "/" + name, p.rgba, p.w, p.h);
  return p;
}

}  // namespace

TEST(RenderModes, SizesFormatAndShape) {
  ScratchDir home;
  struct Case {
    std::vector<std::string> args;
    int w, h;
    bool clear_bottom;  // at 10 pixels wide the snowy ground reaches the lower corners
  };
  const Case cases[] = {
      {{"--render-tree", "1000"}, 672, 1000, true}, {{"--render-icon", "256"}, 256, 256, true},
      {{"--render-tree", "16"}, 10, 16, false},     {{"--render-icon", "16"}, 16, 16, true},
      {{"--render-tree", "4096"}, 2755, 4096, true},
  };
  for (const Case& c : cases) {
    int code = -1;
    Picture p = render(home, c.args, "p.png", &code);
    std::string row = c.args[0] + " " + c.args[1];
    ASSERT_EQ(code, 0) << row;
    ASSERT_EQ(p.w, c.w) << row;  // read_rgba takes only 8-bit RGBA files
    ASSERT_EQ(p.h, c.h) << row;
    for (auto [x, y] : {std::pair{0, 0}, {c.w - 1, 0}, {0, c.h - 1}, {c.w - 1, c.h - 1}})
      if (y == 0 || c.clear_bottom) {
        EXPECT_EQ(p.alpha(x, y), 0) << row << " corner " << x << "," << y;
      }
    EXPECT_EQ(p.alpha(c.w / 2, c.h / 2), 255) << row;  // the tiers on the axis
  }
}

// The program's file is the scene's own picture: default options, seed 20261206, the stored snow cover.
TEST(RenderModes, TheFileIsTheRenderedPicture) {
  ScratchDir home;
  int code = -1;
  Picture p = render(home, {"--render-tree", "300"}, "t.png", &code);
  ASSERT_EQ(code, 0);
  tree::init(20261206);
  tree::set_options(tree::Options{});
  EXPECT_TRUE(p.rgba == tree::render_rgba(p.w, p.h, false, true));
  p = render(home, {"--render-icon", "96", "31", "0.8"}, "i.png", &code);
  ASSERT_EQ(code, 0);
  tree::init(31);
  tree::set_snow(0.8f);
  EXPECT_TRUE(p.rgba == tree::render_rgba(96, 96, true, true));
}

// Which operands and overrides give the same file as the plain run and which give another.
TEST(RenderModes, SeedsSnowAndOverrides) {
  ScratchDir home;
  auto file_of = [&](std::vector<std::string> ops, std::map<std::string, std::string> env = {}) {
    std::vector<std::string> args = {"--render-tree", "200"};
    args.insert(args.end(), ops.begin(), ops.end());
    int code = -1;
    render(home, args, "s.png", &code, env);
    EXPECT_EQ(code, 0);
    return read_file(home.path + "/s.png");
  };
  const std::string plain = file_of({});
  ASSERT_FALSE(plain.empty());
  const std::string snowy = file_of({"20261206", "0.51"});
  struct Case {
    const char* what;
    std::vector<std::string> ops;
    std::map<std::string, std::string> env;
    const std::string* same_as;  // null: differs from the plain picture
  };
  const Case cases[] = {
      {"no seed again", {}, {}, &plain},
      {"the default seed", {"20261206"}, {}, &plain},
      {"the seed plus 2^32", {"4315228502"}, {}, &plain},
      {"the seed plus 2^64", {"18446744073729812822"}, {}, &plain},
      {"another seed", {"7"}, {}, nullptr},
      {"a seed that is no number reads 0", {"abc"}, {}, nullptr},
      {"snow inside the same tenth", {"20261206", "0.59"}, {}, &snowy},
      {"the stored cover's tenth", {"20261206", "0.42"}, {}, &plain},
      {"nan snow counts as absent", {"20261206", "nan"}, {}, &plain},
      {"inf snow counts as absent", {"20261206", "inf"}, {}, &plain},
      {"operands after the snow", {"20261206", "0.45", "extra"}, {}, &plain},
      {"another topper", {}, {{"ZORV_TOPPER", "4"}}, nullptr},
      {"an empty topper is unset", {}, {{"ZORV_TOPPER", ""}}, &plain},
      {"a topper clamped to 0", {}, {{"ZORV_TOPPER", "-9"}}, &plain},
      {"an empty scene is unset", {}, {{"ZORV_MOTIF", ""}}, &plain},
  };
  for (const Case& c : cases) {
    std::string file = file_of(c.ops, c.env);
    if (c.same_as)
      EXPECT_TRUE(file == *c.same_as) << c.what;
    else
      EXPECT_FALSE(file == plain) << c.what;
  }
  EXPECT_FALSE(snowy == plain);
}

TEST(RenderModes, FailedWritesSayWhichFileAndEndWithOne) {
  ScratchDir home;
  auto env = scratch_env(home.path);
  const std::string paths[] = {home.path + "/missing/p.png", "/dev/full", home.path};
  for (const std::string& path : paths) {
    for (const char* mode : {"--render-tree", "--render-icon"}) {
      auto r = run(program(), {mode, path, "64"}, env, home.path);
      EXPECT_EQ(r.exit_code, 1) << mode << " " << path;
      EXPECT_EQ(r.err, "PNG nicht geschrieben: " + path + "\n") << mode << " " << path;
      EXPECT_EQ(r.out, "") << mode << " " << path;
    }
  }
}
