// Layout of the greeting band: its height, font size and up to three lines, fitted to the window with
// measures handed in, so the self-test can check every language without drawing.
#include "scene/tree/tree.h"

#include <algorithm>
#include <cstddef>

namespace tree {

namespace {

const std::string kMiddleDot = "\xC2\xB7";
const std::string kShortenAt = " \xC2\xB7 ";

struct Token {
  std::string sep;  // " " after a space, else empty
  std::string text;
  bool cjk = false;  // one character that breaks alone
};

struct Measures {
  TextWidthFn text_w;
  LineHeightFn line_h;
  InkRowsFn ink;
};

// The byte length of the UTF-8 sequence that starts with this byte; a stray byte counts as one.
std::size_t sequence_length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

unsigned decode(const std::string& s, std::size_t at, std::size_t len) {
  unsigned lead = static_cast<unsigned char>(s[at]);
  if (len == 1) return lead;
  unsigned cp = lead & (0xFFu >> (len + 1));
  for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[at + k]) & 0x3Fu);
  return cp;
}

// Kana, CJK ideographs, compatibility ideographs and full-width forms break between any two characters.
bool breaks_alone(unsigned cp) {
  return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF);
}

std::vector<Token> tokenize(const std::string& text) {
  std::vector<Token> tokens;
  Token cur;
  std::string next_sep;
  auto flush = [&] {
    if (!cur.text.empty()) tokens.push_back(cur);
    cur = Token{};
  };
  for (std::size_t at = 0; at < text.size();) {
    // A sequence cut short at the end is taken as it stands.
    const std::size_t whole = sequence_length(static_cast<unsigned char>(text[at]));
    const std::size_t len = std::min(whole, text.size() - at);
    std::string ch = text.substr(at, len);
    if (ch == " ") {
      flush();
      next_sep.assign(1, ' ');  // not = " ": GCC 12 warns falsely (-Wrestrict) on that assignment
    } else if (len > 1 && len == whole && breaks_alone(decode(text, at, len))) {
      flush();
      // A space between two such characters is dropped; after anything else (a word, the " · " between
      // greeting and night or year) it stays, so the blanks around a separator stay on their line.
      const bool after_cjk = !tokens.empty() && tokens.back().cjk;
      tokens.push_back({after_cjk ? std::string() : next_sep, ch, true});
      next_sep.clear();
    } else {
      if (cur.text.empty()) {
        cur.sep = next_sep;
        next_sep.clear();
      }
      cur.text += ch;
    }
    at += len;
  }
  flush();
  return tokens;
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::string> break_lines(const std::string& text, float fs, float limit, const Measures& m) {
  std::vector<std::string> lines;
  std::vector<Token> tokens = tokenize(text);
  if (tokens.empty()) return lines;
  std::string line;
  for (const Token& t : tokens) {
    std::string candidate = line.empty() ? t.text : line + t.sep + t.text;
    // A middle dot stays on its line, so that no line begins with one.
    if (line.empty() || static_cast<float>(m.text_w(candidate, fs)) <= limit || t.text == kMiddleDot) {
      line = candidate;
    } else {
      lines.push_back(line);
      line = t.text;
    }
  }
  lines.push_back(line);
  for (std::string& l : lines) {
    while (l.size() > 2 && ends_with(l, kMiddleDot)) l.erase(l.size() - kMiddleDot.size());
    while (!l.empty() && l.back() == ' ') l.pop_back();
  }
  return lines;
}

// Tries one text at growing band scales, more lines and smaller sizes; writes `out` only on success.
bool fit(const std::string& text, float w, float h, const Measures& m, BandLayout* out) {
  const float B = std::max(34.0f, 0.085f * h), b = 0.94f * B;
  const float curve = 0.13f * b, band_w = 0.97f * w, pad = std::min(0.06f * w, 0.55f * b);
  const float fs0 = 0.45f * b;
  const float full = band_w - 2 * pad;
  const float limit = band_w - 2.7f * pad - std::min(0.03f * w, 0.2f * b);
  for (float s : {1.0f, 1.15f, 1.30f}) {
    for (int n = 0; n <= 2; ++n) {
      const float room = (1 + 0.85f * static_cast<float>(n)) * B * s;
      if (room > 0.42f * h) break;
      for (float fs = fs0; fs >= 9; fs *= 0.95f) {
        const float lh = static_cast<float>(m.line_h(fs));
        if (lh * (1 + 0.92f * static_cast<float>(n)) + 2 > room * 0.94f * 0.6f) continue;
        std::vector<std::string> lines = break_lines(text, fs, limit, m);
        if (lines.empty() || static_cast<int>(lines.size()) > n + 1) continue;
        float widest = 0, ink_top = 1e9f, ink_bottom = -1e9f;
        bool any_ink = false;
        for (std::size_t j = 0; j < lines.size(); ++j) {
          widest = std::max(widest, static_cast<float>(m.text_w(lines[j], fs)));
          int top = 0, bottom = 0;
          m.ink(lines[j], fs, &top, &bottom);
          if (top >= bottom) continue;
          const float shift = 0.92f * static_cast<float>(j) * lh;
          ink_top = std::min(ink_top, static_cast<float>(top) + shift);
          ink_bottom = std::max(ink_bottom, static_cast<float>(bottom) + shift);
          any_ink = true;
        }
        if (widest > limit) continue;
        if (!any_ink) {
          ink_top = 0;
          ink_bottom = lh;
        }
        const float band_h = (1 + 0.85f * static_cast<float>(lines.size() - 1)) * B * s;
        const float u = (widest / 2) / full;
        // The ribbon's sag takes room from wide lines.
        if (band_h * 0.94f * 0.6f - 4 * curve * u * u < ink_bottom - ink_top + 3) continue;
        out->band_h = band_h;
        out->font_px = fs;
        out->pad = pad;
        out->band_w = band_w;
        out->curve = curve;
        out->ink_top = ink_top;
        out->ink_bottom = ink_bottom;
        out->lines = std::move(lines);
        out->fits = true;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

BandLayout band_layout(const std::string& text, float w, float h, TextWidthFn text_w, LineHeightFn line_h,
                       InkRowsFn ink) {
  const Measures m{text_w, line_h, ink};
  BandLayout out;
  if (fit(text, w, h, m, &out)) return out;
  std::size_t cut = text.find(kShortenAt);
  if (cut != std::string::npos && fit(text.substr(0, cut), w, h, m, &out)) {
    out.shortened = true;
    return out;
  }
  return BandLayout{};
}

}  // namespace tree
