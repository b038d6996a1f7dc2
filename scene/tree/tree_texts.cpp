// The decoration texts: the user's ornaments and presents as lists of comma-separated items ended by ";".
#include "scene/tree/tree.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "scene/decor/decor.h"
#include "scene/tree/tree_internal.h"

namespace tree {

namespace {

constexpr size_t kMaxBaubles = 80;
constexpr size_t kMaxPresents = 40;

// Reads comma-separated numbers as scanf would: leading blanks are skipped, the comma must follow at
// once, and the first field that does not convert ends the item. Nothing here can overflow.
struct FieldReader {
  const char* p;
  int count = 0;

  bool separator() {
    if (count == 0) return true;
    if (*p != ',') return false;
    ++p;
    return true;
  }
  bool real(float* out) {
    if (!separator()) return false;
    char* end = nullptr;
    float v = std::strtof(p, &end);
    if (end == p) return false;
    *out = v;
    p = end;
    ++count;
    return true;
  }
  // A number past the range of long comes back as its limit, which the caller clamps like any other.
  bool integer(long* out) {
    if (!separator()) return false;
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    if (end == p) return false;
    *out = v;
    p = end;
    ++count;
    return true;
  }
};

int clamp_field(long v, int lo, int hi) { return static_cast<int>(std::clamp<long>(v, lo, hi)); }

// The items of `text` between semicolons (a last one without a semicolon counts too) that `read` accepts,
// at most `limit` of them.
template <typename T>
std::vector<T> read_list(const std::string& text, size_t limit, bool (*read)(const std::string&, T*)) {
  std::vector<T> list;
  size_t start = 0;
  while (start < text.size() && list.size() < limit) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    T value;
    if (read(text.substr(start, end - start), &value)) list.push_back(value);
    start = end + 1;
  }
  return list;
}

// Each item formatted into a buffer of N bytes; an empty list is written as ";".
template <size_t N, typename T, typename F>
std::string write_list(const std::vector<T>& list, F format) {
  if (list.empty()) return ";";
  std::string text;
  for (const T& value : list) {
    char item[N];
    format(item, value);
    text += item;
  }
  return text;
}

// A phase from a text: non-finite values are refused, others folded into 0..2pi so that a long number
// can neither reach a float-to-int conversion nor be written back as "inf".
bool fold_phase(float* phase) {
  if (!std::isfinite(*phase)) return false;
  float p = std::fmod(*phase, kTwoPi);
  if (p < 0) p += kTwoPi;
  *phase = p < kTwoPi ? p : 0.0f;
  return true;
}

// A position or size as it reads back after writing ("%.4f"), so that the range checks below judge the value
// that a save will store: an item accepted once is never dropped after the next save.
float as_written(float v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", v);
  return std::strtof(text, nullptr);
}

bool read_bauble(const std::string& item, Bauble* out) {
  Bauble b;
  long color = 0, pattern = 0, kind = 0;
  FieldReader f{item.c_str()};
  (void)(f.real(&b.x) && f.real(&b.y) && f.real(&b.r) && f.integer(&color) && f.integer(&pattern) &&
         f.real(&b.phase) && f.integer(&kind));
  if (f.count < 6) return false;
  for (float* v : {&b.x, &b.y, &b.r}) *v = as_written(*v);
  if (!(b.x > 0 && b.x < scene::kWidth && b.y > 0.1f && b.y < 0.9f && b.r > 0.01f && b.r < 0.05f)) return false;
  if (!fold_phase(&b.phase)) return false;
  b.kind = f.count == 7 ? clamp_field(kind, 0, kOrnamentKinds - 1) : bauble;
  b.color = clamp_field(color, 0, decor::ornament_colors(b.kind) - 1);
  b.pattern = clamp_field(pattern, 0, 2);
  b.swing = std::fmod(std::fabs(b.phase) * 7.3f, 2.0f) + 1.5f;
  *out = b;
  return true;
}

bool read_present(const std::string& item, Present* out) {
  Present p;
  long paper = 0, ribbon = 0, bow = 0, kind = 0;
  FieldReader f{item.c_str()};
  (void)(f.real(&p.x) && f.real(&p.w) && f.real(&p.h) && f.real(&p.y) && f.integer(&paper) &&
         f.integer(&ribbon) && f.integer(&bow) && f.integer(&kind));
  if (f.count != 8) return false;
  for (float* v : {&p.x, &p.w, &p.h, &p.y}) *v = as_written(*v);
  if (!(p.x > 0 && p.x < scene::kWidth && p.w > 0.02f && p.w < 0.3f && p.h > 0.02f && p.h < 0.3f && p.y > 0.8f &&
        p.y < 1.0f))
    return false;
  p.paper = clamp_field(paper, 0, 6);
  p.ribbon = clamp_field(ribbon, 0, 4);
  p.bow = clamp_field(bow, 0, 2);
  p.kind = clamp_field(kind, 0, kPresentKinds - 1);
  *out = p;
  return true;
}

}  // namespace

std::string serialize_baubles(const std::vector<Bauble>& baubles) {
  return write_list<96>(baubles, [](char (&item)[96], const Bauble& b) {
    std::snprintf(item, sizeof item, "%.4f,%.4f,%.4f,%d,%d,%.3f,%d;", b.x, b.y, b.r, b.color, b.pattern,
                  b.phase, b.kind);
  });
}

std::string serialize_presents(const std::vector<Present>& presents) {
  return write_list<128>(presents, [](char (&item)[128], const Present& p) {
    std::snprintf(item, sizeof item, "%.4f,%.4f,%.4f,%.4f,%d,%d,%d,%d;", p.x, p.w, p.h, p.y, p.paper,
                  p.ribbon, p.bow, p.kind);
  });
}

std::vector<Bauble> read_baubles(const std::string& text) { return read_list(text, kMaxBaubles, read_bauble); }

std::vector<Present> read_presents(const std::string& text) {
  return read_list(text, kMaxPresents, read_present);
}

}  // namespace tree
