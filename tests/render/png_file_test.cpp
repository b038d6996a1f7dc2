// PNG files: a round trip of exact bytes, and every way a write can fail.
#include "render/png_file.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/test_support.h"

using testing_support::ScratchDir;

// Pixels go to disk through write_rgba and come back through read_rgba, with a scratch folder for
// each test. A good round trip must return the same size and bytes, while a write or read that
// cannot succeed must return false.
TEST(PngFile, RoundTripKeepsEveryByte) {
  ScratchDir tmp;
  const int w = 37, h = 11;
  std::vector<uint8_t> rgba(w * h * 4);
  // The values wrap at 256 and vary in alpha too, so swapped channels, shifted rows or colours
  // multiplied by alpha would show.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7 + i / 5);
  std::string path = tmp.path + "/p.png";
  ASSERT_TRUE(png_file::write_rgba(path, rgba.data(), w, h));
  std::vector<uint8_t> back;
  int bw = 0, bh = 0;
  ASSERT_TRUE(png_file::read_rgba(path, back, bw, bh));
  EXPECT_EQ(bw, w);
  EXPECT_EQ(bh, h);
  EXPECT_EQ(back, rgba);
}

TEST(PngFile, FailedWritesReportFalse) {
  ScratchDir tmp;
  std::vector<uint8_t> rgba(64 * 64 * 4, 200);
  testing_support::write_file(tmp.path + "/file", "x");
  struct Case {
    const char* name;
    std::string path;
    int w, h;
  };
  const Case cases[] = {
      {"full disk", "/dev/full", 64, 64},
      {"missing folder", tmp.path + "/no/such/p.png", 64, 64},
      {"folder below a file", tmp.path + "/file/p.png", 64, 64},
      {"the path is a folder", tmp.path, 64, 64},
      {"zero width", tmp.path + "/z.png", 0, 64},
      {"zero height", tmp.path + "/z.png", 64, 0},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(png_file::write_rgba(c.path, rgba.data(), c.w, c.h)) << c.name;
  }
  // The size has to be checked before the file is opened, since opening for writing would create
  // it.
  EXPECT_FALSE(std::filesystem::exists(tmp.path + "/z.png")) << "a refused size touched the file";
}

TEST(PngFile, ReadingSomethingElseFails) {
  ScratchDir tmp;
  testing_support::write_file(tmp.path + "/not.png", "GIF89a");
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  EXPECT_FALSE(png_file::read_rgba(tmp.path + "/not.png", rgba, w, h));
  EXPECT_FALSE(png_file::read_rgba(tmp.path + "/missing.png", rgba, w, h));
}
