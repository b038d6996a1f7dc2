// The text-sample tool: it writes its picture, and drawing every script opens no font file from the disk.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/png_file.h"
#include "support/test_support.h"

namespace {

using testing_support::ScratchDir;

const std::string kTool = std::string(GLIMMERPINE_BUILD_DIR) + "/tools/text-sample";

TEST(TextSample, WritesThePictureWithoutOpeningAFontFile) {
  ScratchDir home;
  std::string png = home.path + "/sample.png";
  std::string trace = home.path + "/trace.txt";
  auto env = testing_support::scratch_env(home.path);
  // strace may be missing or kept from tracing (a container without ptrace); then only the picture counts.
  testing_support::RunResult probe = testing_support::run("/usr/bin/strace", {"-o", "/dev/null", "/bin/true"}, env);
  bool traced = probe.exit_code == 0;
  // LeakSanitizer cannot work under a tracer; the sanitized suite checks leaks in the other runs.
  if (traced) env["ASAN_OPTIONS"] = env["ASAN_OPTIONS"] + ":detect_leaks=0";
  testing_support::RunResult r =
      traced ? testing_support::run("/usr/bin/strace", {"-f", "-e", "trace=open,openat,openat2", "-o", trace, kTool, png}, env)
             : testing_support::run(kTool, {png}, env);
  ASSERT_EQ(r.exit_code, 0) << r.err;

  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(png_file::read_rgba(png, rgba, w, h));
  EXPECT_EQ(w, 1280);
  EXPECT_GT(h, 1000);
  size_t dark = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) dark += rgba[i] < 100;
  EXPECT_GT(dark, 20000u);  // ink of 83 names and 25 sentences

  if (!traced) GTEST_SKIP() << "strace cannot trace here; the font files were not checked";
  std::string opened = testing_support::read_file(trace);
  EXPECT_NE(opened.find("sample.png"), std::string::npos) << opened;
  for (const char* font : {".ttf", ".otf", ".ttc", "/fonts/"}) {
    EXPECT_EQ(opened.find(font), std::string::npos) << font << " in\n" << opened;
  }
}

}  // namespace
