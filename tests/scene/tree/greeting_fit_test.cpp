// Every greeting of every catalog language fits the greeting band, measured with the real text engine and
// fonts: at the five window heights the self-test sweeps, and at the tree window of every size step on a
// 1080-pixel display. Every failure is listed, so a translator sees all texts to shorten at once.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tree_size.h"
#include "core/i18n.h"
#include "render/text.h"
#include "render/text_engine.h"
#include "scene/tree/tree.h"
#include "scene/units.h"
#include "selftest/selftest_internal.h"

namespace {

// The engine keeps the size last set on each face; half-pixel sizes keep those changes few.
float snapped(float px) { return std::round(2 * px) / 2; }

int text_w(const std::string& text, float px) { return text::measure(text, snapped(px), true); }
int line_h(float px) { return text::line_height(snapped(px)); }
void ink(const std::string& text, float px, int* top, int* bottom) {
  text::ink_rows(text, snapped(px), true, top, bottom);
}

struct Window {
  std::string name;  // how a failure names it
  float w, h;
};

struct Tally {
  int layouts = 0, multi_line = 0, shortened_total = 0;
  std::vector<int> shortened, without_band, failed;
  std::vector<std::string> failures;
  explicit Tally(std::size_t n) : shortened(n), without_band(n), failed(n) {}
};

// Below 200 pixels the band may drop what follows " · " or be left out; from 200 on the whole greeting fits.
bool passes(const tree::BandLayout& l, float h) {
  if (h >= 200) return l.fits && !l.shortened;
  return l.lines.empty() || l.fits;
}

Tally sweep(const std::vector<Window>& windows) {
  Tally t(windows.size());
  for (int i = 0; i < i18n::count(); ++i) {
    const std::string code = i18n::code_at(i);
    i18n::set_language(code);
    text::set_language(code);
    for (const std::string& g : selftest::greetings()) {
      for (std::size_t k = 0; k < windows.size(); ++k) {
        const Window& win = windows[k];
        tree::BandLayout l = tree::band_layout(g, win.w, win.h, text_w, line_h, ink);
        ++t.layouts;
        t.multi_line += l.lines.size() > 1;
        if (l.shortened) ++t.shortened_total, ++t.shortened[k];
        if (l.lines.empty()) ++t.without_band[k];
        if (!passes(l, win.h)) {
          ++t.failed[k];
          t.failures.push_back(code + " " + win.name + " \xE2\x80\x9E" + g + "\xE2\x80\x9C");
        }
      }
    }
  }
  i18n::set_language("en");
  text::set_language("en");
  return t;
}

std::string per_window(const std::vector<int>& counts) {
  std::string s;
  for (std::size_t k = 0; k < counts.size(); ++k) s += (k ? "/" : "") + std::to_string(counts[k]);
  return s;
}

void report(const char* what, const std::vector<Window>& windows, const Tally& t) {
  std::string names;
  for (std::size_t k = 0; k < windows.size(); ++k) names += (k ? "/" : "") + windows[k].name;
  std::printf("%s: %d layouts, %d multi-line, %d shortened\n", what, t.layouts, t.multi_line, t.shortened_total);
  std::printf("  windows %s\n", names.c_str());
  std::printf("  shortened: %s\n  without band: %s\n  failing: %s\n", per_window(t.shortened).c_str(),
              per_window(t.without_band).c_str(), per_window(t.failed).c_str());
  std::string list;
  for (const std::string& f : t.failures) list += "\n  " + f;
  EXPECT_TRUE(t.failures.empty()) << t.failures.size() << " greetings do not fit:" << list;
}

using GreetingFit = testing_render::TextEngine;

TEST_F(GreetingFit, EveryGreetingAtTheFiveSweepHeights) {
  std::vector<Window> windows;
  for (float h : {110.0f, 155.0f, 226.0f, 420.0f, 1000.0f})
    windows.push_back({"H" + std::to_string(int(h)), scene::kWidth * h, h});
  Tally t = sweep(windows);
  EXPECT_EQ(t.layouts, i18n::count() * 25 * 5);
  report("sweep", windows, t);
}

// The tree window of each size step on a 1920 × 1080 display with a 1040-pixel usable height at density 1.
TEST_F(GreetingFit, EveryGreetingAtEveryTreeSizeStep) {
  std::vector<Window> windows;
  for (int step = 1; step <= 10; ++step) {
    const float tree_h = app::tree_height(step, 1040, 1);
    const float w = static_cast<float>(app::window_w(tree_h)), h = static_cast<float>(app::window_h(tree_h));
    std::string size = std::to_string(int(w)) + "x" + std::to_string(int(h));
    windows.push_back({"step " + std::to_string(step) + " (" + size + ")", w, h});
  }
  // The default step 4 and the largest step 10 give the windows the shell opens on such a display.
  ASSERT_EQ(windows[3].name, "step 4 (235x350)");
  ASSERT_EQ(windows[9].name, "step 10 (485x721)");
  Tally t = sweep(windows);
  report("size steps", windows, t);
}

// Kana and CJK ideographs, U+3000..U+9FFF, start with the bytes E3..E9 in UTF-8.
bool has_cjk(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0xE3 && c <= 0xE9) return true;
  return false;
}

// Chinese and Japanese break between single characters; the " · " between the greeting and the night or the
// year keeps its blanks on both sides wherever the line breaks.
TEST_F(GreetingFit, CjkSeparatorKeepsItsBlanks) {
  const std::string dot = "\xC2\xB7";
  std::vector<std::string> cjk, failures;
  for (int i = 0; i < i18n::count(); ++i) {
    const std::string code = i18n::code_at(i);
    i18n::set_language(code);
    if (!has_cjk(i18n::T("greet.lunar"))) continue;
    cjk.push_back(code);
    text::set_language(code);
    for (const std::string& g : selftest::greetings()) {
      if (g.find(" " + dot + " ") == std::string::npos) continue;
      for (float h : {350.0f, 500.0f, 721.0f, 1000.0f}) {
        tree::BandLayout l = tree::band_layout(g, 0.67f * h, h, text_w, line_h, ink);
        if (!l.fits || l.shortened) continue;
        std::string joined;
        for (const std::string& line : l.lines) {
          joined += (joined.empty() ? "" : "|") + line;
          for (std::size_t at = line.find(dot); at != std::string::npos; at = line.find(dot, at + 1)) {
            const bool ends_line = at + dot.size() == line.size();
            if (at == 0 || line[at - 1] != ' ' || (!ends_line && line[at + dot.size()] != ' '))
              failures.push_back(code + " H" + std::to_string(int(h)) + " \xE2\x80\x9E" + joined + "\xE2\x80\x9C");
          }
        }
        if (l.lines.size() == 1 && l.lines[0] != g)
          failures.push_back(code + " H" + std::to_string(int(h)) + " changed: " + l.lines[0]);
      }
    }
  }
  i18n::set_language("en");
  text::set_language("en");
  EXPECT_NE(std::find(cjk.begin(), cjk.end(), "ja"), cjk.end()) << "Japanese not found among the CJK languages";
  EXPECT_NE(std::find(cjk.begin(), cjk.end(), "zh_TW"), cjk.end());
  std::string list;
  for (const std::string& f : failures) list += "\n  " + f;
  EXPECT_TRUE(failures.empty()) << failures.size() << " separators lost a blank:" << list;
}

}  // namespace
