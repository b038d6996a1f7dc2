// The text engine: owns the FreeType library, the built-in and system faces, the fallback chain and the one
// mutex that every public call holds; shapes with SheenBidi and HarfBuzz and rasterises with FreeType.
#include "render/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

#include <SheenBidi/SheenBidi.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_SYNTHESIS_H
#include <hb-ft.h>

#include "core/logger.h"
#include "render/embedded.h"
#include "render/text_internal.h"

namespace text {
namespace {

// The regular built-in faces in fallback order; the bold face is a file of its own.
constexpr const char* kEmbedded[] = {
    "NotoSans-Regular.ttf",          "NotoSansArabic-Regular.ttf",    "NotoSansHebrew-Regular.ttf",
    "NotoSansDevanagari-Regular.ttf", "NotoSansBengali-Regular.ttf",   "NotoSansGujarati-Regular.ttf",
    "NotoSansGurmukhi-Regular.ttf",  "NotoSansTamil-Regular.ttf",     "NotoSansTelugu-Regular.ttf",
    "NotoSansKannada-Regular.ttf",   "NotoSansMalayalam-Regular.ttf", "NotoSansSinhala-Regular.ttf",
    "NotoSansThai-Regular.ttf",      "NotoSansLao-Regular.ttf",       "NotoSansKhmer-Regular.ttf",
    "NotoSansMyanmar-Regular.ttf",   "NotoSansGeorgian-Regular.ttf",  "NotoSansArmenian-Regular.ttf",
    "NotoSansEthiopic-Regular.ttf",  "NotoSansCJKJP-Sub-Regular.otf", "NotoSansCJKSC-Sub-Regular.otf",
    "NotoSansCJKTC-Sub-Regular.otf", "NotoSansCJKKR-Sub-Regular.otf",
};
// A file of its own outside kEmbedded, so it never enters g_chain: choose_face asks it first for
// bold text, and covers asks it as well.
constexpr const char* kBold = "NotoSans-Bold.ttf";
constexpr size_t kCjkPrefixLength = 13;  // "NotoSansCJKJP"
constexpr size_t kMaxSystemFaces = 24;
constexpr int kInkThreshold = 25;  // coverage from which a row counts as inked

// FreeType and HarfBuzz each count references to a face, and hb_ft_font_create_referenced takes
// one of its own. The HarfBuzz font gives that one back first, then FT_Done_Face drops the
// engine's. Both need the library alive, so a Face must be destroyed before FT_Done_FreeType runs.
struct FaceDeleter {
  void operator()(Face* face) const {
    if (face->hb_font) hb_font_destroy(face->hb_font);
    if (face->ft_face) FT_Done_Face(face->ft_face);
    delete face;
  }
};
using FacePtr = std::unique_ptr<Face, FaceDeleter>;

// A stretch of the string in bytes, not characters, that is shaped with one face. The face is
// borrowed from g_bold, g_faces or g_sys.
struct Segment {
  size_t offset;
  size_t length;
  Face* face;
};

// Not recursive: a function that already holds it must not call another public one that locks.
// That is why ink_rows goes through render_locked, and why shape takes no lock and leaves that to
// its caller.
std::mutex g_m;
FT_Library g_lib = nullptr;
bool g_init_ok = false;  // the outcome of the init that set g_lib, so a repeated init after a failure fails
std::vector<FacePtr> g_faces;
FacePtr g_bold;
// Bare pointers into g_faces, in the order choose_face asks them. They stay good while g_faces
// grows, because each Face is on the heap, but must be dropped before g_faces is cleared. An empty
// chain is how the drawing and measuring calls recognise an engine without fonts.
std::vector<Face*> g_chain;
std::string g_lang = "en";
std::vector<FacePtr> g_sys;
std::vector<std::string> g_sys_candidates;
// The next candidate to open. It only moves forward, so a file that was opened or found unreadable
// is not tried a second time.
size_t g_sys_next = 0;
bool g_sys_scanned = false;

// --- UTF-8 ---

// Decodes the code point at text[pos] leniently (continuation bytes are not checked) and returns its byte
// count, never reaching `end`: a sequence cut short keeps the bits read so far.
size_t decode_utf8(const std::string& text, size_t pos, size_t end, uint32_t* code_point) {
  unsigned char lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    *code_point = lead;
    return 1;
  }
  // The lead byte gives the length and the top bits. For the bytes C3 A9, 0xC3 & 0x1F is 3, and (3
  // << 6) | 0x29 gives 0xE9. A stray continuation byte (0x80 to 0xBF) also lands in the two-byte
  // case and takes the next byte with it.
  size_t n = 4;
  uint32_t value = lead & 0x07;
  if (lead <= 0xDF) {
    n = 2;
    value = lead & 0x1F;
  } else if (lead <= 0xEF) {
    n = 3;
    value = lead & 0x0F;
  }
  // At least 1 as long as pos < end, so loops that add the result to their position always
  // advance.
  n = std::min(n, end - pos);
  for (size_t i = 1; i < n; ++i) value = (value << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
  *code_point = value;
  return n;
}

// Characters that stay in the face of what precedes them, so marks and joiners never split a cluster.
bool is_joiner(uint32_t cp) {
  return cp == 0x20 || cp == 0x200C || cp == 0x200D || (cp >= 0x300 && cp <= 0x36F) ||
         (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0x964 || cp == 0x965;
}

// Characters the coverage check never reports: controls, space, joiners, combining marks, selectors, dandas.
bool needs_no_glyph(uint32_t cp) { return cp <= 0x20 || is_joiner(cp); }

// --- faces ---

bool has_glyph(const Face& face, uint32_t cp) { return FT_Get_Char_Index(face.ft_face, cp) != 0; }

// FreeType reads the font from the blob's memory without copying it, so those bytes must stay in
// place until the face is released. Null means the font is missing or unreadable, and the cause
// has been logged.
FacePtr open_memory(const char* name) {
  embedded::Blob blob = embedded::get(name);
  if (!blob.data) {
    logger::error(std::string("Schrift fehlt im Programm: ") + name);
    return nullptr;
  }
  FacePtr face(new Face);
  face->name = name;
  if (FT_New_Memory_Face(g_lib, blob.data, FT_Long(blob.size), 0, &face->ft_face) != 0) {
    face->ft_face = nullptr;
    logger::error(std::string("FreeType kann die Schrift nicht lesen: ") + name);
    return nullptr;
  }
  face->hb_font = hb_ft_font_create_referenced(face->ft_face);
  return face;
}

// Rebuilds the whole order from g_faces. For "ja" it becomes NotoSans, CJKJP, then the others in
// load order; a language without a CJK face of its own keeps the plain load order. The CJK faces
// share many code points but draw them in regional forms, so the first one asked decides which
// form appears.
void build_chain() {
  g_chain.clear();
  const char* prefix = nullptr;
  if (g_lang == "ja") prefix = "NotoSansCJKJP";
  else if (g_lang == "zh_TW") prefix = "NotoSansCJKTC";
  else if (g_lang == "ko") prefix = "NotoSansCJKKR";
  else if (g_lang == "zh") prefix = "NotoSansCJKSC";
  for (const FacePtr& face : g_faces) {
    if (!prefix || face->name.compare(0, kCjkPrefixLength, prefix) != 0) g_chain.push_back(face.get());
  }
  if (!prefix) return;
  for (const FacePtr& face : g_faces) {
    if (face->name.compare(0, kCjkPrefixLength, prefix) == 0) {
      // Second place keeps Latin text in the first face, whose metrics also set the line height.
      // The min covers an empty chain, where index 1 would lie past the end.
      g_chain.insert(g_chain.begin() + std::min<size_t>(1, g_chain.size()), face.get());
    }
  }
}

// Sizes are in 26.6 fixed point, so 12.5 px becomes 800; at 72 dpi a point is a pixel. One face
// serves many sizes, so this must run before its metrics or glyphs are used. HarfBuzz keeps its
// own copy of the scale and has to be told of a change, or it would go on shaping at the old size.
void set_size(Face& face, float px) {
  int size26 = std::max(1, int(lroundf(px * 64)));
  if (size26 == face.size) return;
  if (FT_IS_SCALABLE(face.ft_face)) FT_Set_Char_Size(face.ft_face, 0, size26, 72, 72);
  hb_ft_font_changed(face.hb_font);
  face.size = size26;
}

// --- system fonts ---

bool has_suffix(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Fonts known to cover wide ranges go first; other Noto fonts after them; anything else is never tried.
void scan_system_fonts() {
  g_sys_scanned = true;
  std::vector<std::string> roots = {"/usr/share/fonts", "/usr/local/share/fonts"};
  if (const char* home = std::getenv("HOME")) roots.push_back(std::string(home) + "/.local/share/fonts");
  std::vector<std::string> wide, noto;
  namespace fs = std::filesystem;
  for (const std::string& root : roots) {
    // With an error code the walk does not throw: a root that does not exist is skipped, and an
    // error further in ends the walk of that root only, keeping what was found.
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      std::string name = it->path().filename().string();
      if (name.size() <= 4 || !(has_suffix(name, ".ttf") || has_suffix(name, ".otf") || has_suffix(name, ".ttc")))
        continue;
      // Matches anywhere in the file name, before the sorting into groups, so
      // "NotoSansCJK-Bold.ttc" is left out although it contains "CJK".
      if (contains(name, "Bold") || contains(name, "Italic")) continue;
      // The dot in "DejaVuSans." lets in the regular face but not relatives such as
      // "DejaVuSansMono.ttf".
      if (contains(name, "CJK") || contains(name, "DroidSansFallback") || contains(name, "wqy") ||
          contains(name, "Symbols") || contains(name, "DejaVuSans.")) {
        wide.push_back(it->path().string());
      } else if (contains(name, "Noto")) {
        noto.push_back(it->path().string());
      }
    }
  }
  // Directory order is unspecified; sorting makes the choice of fallback face repeatable for the
  // same set of files.
  std::sort(wide.begin(), wide.end());
  std::sort(noto.begin(), noto.end());
  g_sys_candidates = std::move(wide);
  g_sys_candidates.insert(g_sys_candidates.end(), noto.begin(), noto.end());
}

// Opens candidates one by one until one has the character. Faces opened on the way stay in g_sys
// even though they lack it, since choose_face asks them for later characters before coming here.
// The limit counts opened faces, not unreadable files; once it or the list is exhausted, the
// result is null.
Face* open_system_face_for(uint32_t cp) {
  if (!g_sys_scanned) scan_system_fonts();
  while (g_sys_next < g_sys_candidates.size() && g_sys.size() < kMaxSystemFaces) {
    const std::string& path = g_sys_candidates[g_sys_next++];
    FacePtr face(new Face);
    face->name = path;
    face->is_system = true;
    if (FT_New_Face(g_lib, path.c_str(), 0, &face->ft_face) != 0) {
      face->ft_face = nullptr;
      continue;
    }
    face->hb_font = hb_ft_font_create_referenced(face->ft_face);
    g_sys.push_back(std::move(face));
    if (has_glyph(*g_sys.back(), cp)) {
      logger::info("Ersatzschrift vom System: " + path);
      return g_sys.back().get();
    }
  }
  return nullptr;
}

// --- shaping ---

Face* choose_face(uint32_t cp, bool bold, Face* current) {
  // Other faces serve bold text only where the bold face lacks the character; their glyphs are
  // then thickened, see fake_bold in shape_segment.
  if (bold && g_bold && has_glyph(*g_bold, cp)) return g_bold.get();
  for (Face* face : g_chain) {
    if (has_glyph(*face, cp)) return face;
  }
  for (const FacePtr& face : g_sys) {
    if (has_glyph(*face, cp)) return face.get();
  }
  if (Face* face = open_system_face_for(cp)) return face;
  // No face has the character, so it stays with its neighbours and shows as the face's missing
  // glyph. front() needs a non-empty chain, which shape checks before it gets here.
  return current ? current : g_chain.front();
}

// Cuts the bytes [begin, end) of one bidirectional run into stretches that one face sets.
void segment_run(const std::string& text, size_t begin, size_t end, bool bold, std::vector<Segment>* segments) {
  Face* current = nullptr;
  for (size_t pos = begin; pos < end;) {
    uint32_t cp = 0;
    size_t n = decode_utf8(text, pos, end, &cp);
    // A joiner stays even if the current face lacks it. Only at the start of a run, with no
    // current face yet, is a face chosen for it.
    Face* face = current && is_joiner(cp) ? current : choose_face(cp, bold, current);
    if (face != current) {
      segments->push_back({pos, n, face});
      current = face;
    } else {
      // The face equals current, so a segment has already been pushed. This relies on the caller
      // passing an empty list for each run.
      segments->back().length += n;
    }
    pos += n;
  }
}

// Shapes one segment with the whole text as context and appends its glyphs; returns the new pen position.
int shape_segment(const std::string& text, const Segment& seg, bool rtl, float px, bool bold, hb_buffer_t* buf,
                  int pen, std::vector<Glyph>* glyphs, int* ascender, int* descender) {
  Face& face = *seg.face;
  set_size(face, px);
  *ascender = std::max(*ascender, int(face.ft_face->size->metrics.ascender));
  *descender = std::max(*descender, -int(face.ft_face->size->metrics.descender));
  hb_buffer_clear_contents(buf);
  // The buffer gets the whole string but shapes only the segment's range. HarfBuzz sees the
  // characters on either side, so Arabic letters at a segment's edge still take their joined
  // forms.
  hb_buffer_add_utf8(buf, text.data(), int(text.size()), unsigned(seg.offset), int(seg.length));
  hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  // Fills in only what is unset, the script and language; the direction set above stays.
  hb_buffer_guess_segment_properties(buf);
  hb_shape(face.hb_font, buf, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
  // Thickening makes a glyph wider, so each such glyph also advances the pen by 64 units, one
  // whole pixel.
  bool fake_bold = bold && &face != g_bold.get();
  for (unsigned i = 0; i < count; ++i) {
    // After hb_shape, codepoint holds the glyph index in this face, no longer a character.
    glyphs->push_back({&face, info[i].codepoint, pen + pos[i].x_offset, pos[i].y_offset, fake_bold});
    pen += pos[i].x_advance + (fake_bold ? 64 : 0);
  }
  return pen;
}

// --- rasterising ---

// Adds one rendered glyph bitmap (8-bit grey, rows `pitch` bytes apart) into the line at (left, top).
void blit(const FT_Bitmap& src, int left, int top, int scale, Bitmap* out) {
  const unsigned char* row0 = src.buffer;
  // With a negative pitch the top row lies last in memory: for pitch -4 and 3 rows, row0 is buffer
  // + 8 and the rows are read at 8, 4 and 0.
  if (src.pitch < 0) row0 -= ptrdiff_t(src.pitch) * (int(src.rows) - 1);
  for (int r = 0; r < int(src.rows); ++r) {
    int y = top + r;
    if (y < 0 || y >= out->h) continue;
    const unsigned char* s = row0 + ptrdiff_t(r) * src.pitch;
    unsigned char* d = &out->alpha[size_t(y) * size_t(out->w)];
    for (int c = 0; c < int(src.width); ++c) {
      int x = left + c;
      if (x < 0 || x >= out->w) continue;
      // Neighbouring glyphs may overlap, so coverage adds up and stops at 255 (200 + 100 gives
      // 255) instead of wrapping round.
      d[x] = static_cast<unsigned char>(std::min(255, d[x] + s[c] * scale));
    }
  }
}

void draw_glyph(const Glyph& g, float px, int baseline, Bitmap* out) {
  Face& face = *g.face;
  // Shaping may have left this face at another size, for instance when one face was used for
  // different calls; at an unchanged size this costs only a comparison.
  set_size(face, px);
  // Embedded bitmap strikes of system fonts may be colour or 1-bit; outlines always render to 8-bit grey.
  FT_Int32 flags = FT_LOAD_TARGET_LIGHT | (face.is_system ? FT_LOAD_NO_BITMAP : 0);
  if (FT_Load_Glyph(face.ft_face, g.index, flags) != 0) return;
  FT_GlyphSlot slot = face.ft_face->glyph;
  // Works on the outline, so it has to come before rendering.
  if (g.fake_bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Embolden(slot);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
  int left = (g.x >> 6) + slot->bitmap_left;
  // Glyph offsets and bitmap_top count upwards while rows count downwards, hence both are
  // subtracted from the baseline.
  int top = baseline - (g.y >> 6) - slot->bitmap_top;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.num_grays == 256) {
    blit(bm, left, top, 1, out);
    return;
  }
  FT_Bitmap grey;
  FT_Bitmap_Init(&grey);
  // Converted to one byte per pixel, but with values from 0 to num_grays - 1. The scale stretches
  // them to 0..255: two levels give a factor of 255, four give 85.
  if (FT_Bitmap_Convert(g_lib, &bm, &grey, 1) == 0 && grey.num_grays > 1) {
    blit(grey, left, top, 255 / (grey.num_grays - 1), out);
  }
  FT_Bitmap_Done(g_lib, &grey);
}

// The caller must hold g_m. An empty string still gives a blank bitmap, 3 pixels wide and as high
// as the first face's line.
Bitmap render_locked(const std::string& str, float px, bool bold) {
  if (g_chain.empty()) return {};
  std::vector<Glyph> glyphs;
  int ascender = 0, descender = 0;
  int advance = shape(str, px, bold, &glyphs, &ascender, &descender);
  // The first face always counts towards the height, so lines set wholly in fallback faces are no
  // lower than ordinary ones.
  Face& first = *g_chain.front();
  set_size(first, px);
  ascender = std::max(ascender, int(first.ft_face->size->metrics.ascender));
  descender = std::max(descender, -int(first.ft_face->size->metrics.descender));
  Bitmap out;
  out.baseline = (ascender + 63) >> 6;
  out.h = out.baseline + ((descender + 63) >> 6);
  // Rounded up from 26.6: an advance of 641 gives 11 pixels, plus 3 makes 14. measure returns the
  // 11 alone.
  out.w = ((advance + 63) >> 6) + 3;  // room for ink that overhangs the advance
  if (out.w <= 0) out.w = 1;
  out.alpha.assign(size_t(out.w) * size_t(out.h), 0);
  for (const Glyph& g : glyphs) draw_glyph(g, px, out.baseline, &out);
  return out;
}

}  // namespace

// --- shaping (also used by the tests) ---

int shape(const std::string& str, float px, bool bold, std::vector<Glyph>* glyphs, int* ascender,
          int* descender) {
  *ascender = 0;
  *descender = 0;
  if (str.empty() || g_chain.empty()) return 0;
  SBCodepointSequence sequence = {SBStringEncodingUTF8, str.data(), str.size()};
  SBAlgorithmRef algorithm = SBAlgorithmCreate(&sequence);
  if (!algorithm) return 0;
  // The first strongly directional character sets the base direction, left to right if there is
  // none. A paragraph ends at its first separator, so the line takes its length from the
  // paragraph, not the string.
  SBParagraphRef paragraph = SBAlgorithmCreateParagraph(algorithm, 0, str.size(), SBLevelDefaultLTR);
  SBLineRef line = paragraph ? SBParagraphCreateLine(paragraph, 0, SBParagraphGetLength(paragraph)) : nullptr;
  int pen = 0;
  if (line) {
    hb_buffer_t* buf = hb_buffer_create();
    const SBRun* runs = SBLineGetRunsPtr(line);
    std::vector<Segment> segments;
    for (SBUInteger r = 0; r < SBLineGetRunCount(line); ++r) {
      // A run never reaches past the text, whatever the bytes in it are.
      size_t begin = std::min<size_t>(runs[r].offset, str.size());
      size_t end = std::min<size_t>(begin + runs[r].length, str.size());
      bool rtl = runs[r].level & 1;
      segments.clear();
      segment_run(str, begin, end, bold, &segments);
      // SheenBidi lists runs from left to right as displayed, and HarfBuzz returns right-to-left
      // glyphs in that order too. The segments were cut in reading order, so they are turned round
      // to let the pen move rightwards throughout.
      if (rtl) std::reverse(segments.begin(), segments.end());
      for (const Segment& seg : segments) {
        pen = shape_segment(str, seg, rtl, px, bold, buf, pen, glyphs, ascender, descender);
      }
    }
    hb_buffer_destroy(buf);
    SBLineRelease(line);
  }
  if (paragraph) SBParagraphRelease(paragraph);
  SBAlgorithmRelease(algorithm);
  return pen;
}

// --- start and end ---

bool init() {
  std::lock_guard<std::mutex> lock(g_m);
  // The library handle marks an earlier attempt, successful or not; only shutdown clears it and
  // lets the fonts be loaded anew.
  if (g_lib) return g_init_ok;
  if (FT_Init_FreeType(&g_lib) != 0) {
    g_lib = nullptr;
    return false;
  }
  g_init_ok = false;
  for (const char* name : kEmbedded) {
    FacePtr face = open_memory(name);
    // Leaves before build_chain, so the chain stays empty and render returns the empty bitmap.
    if (!face) return false;
    g_faces.push_back(std::move(face));
  }
  g_bold = open_memory(kBold);
  build_chain();
  g_init_ok = g_bold != nullptr;
  return g_init_ok;
}

// The order matters: the chain's borrowed pointers go first, then the faces, then the library,
// because FT_Done_FreeType destroys any face still open and a later FT_Done_Face would touch freed
// memory. The language is kept for the next init.
void shutdown() {
  std::lock_guard<std::mutex> lock(g_m);
  g_chain.clear();
  g_faces.clear();
  g_sys.clear();
  g_bold.reset();
  if (g_lib) FT_Done_FreeType(g_lib);
  g_lib = nullptr;
  g_init_ok = false;
}

void set_language(const std::string& code) {
  std::lock_guard<std::mutex> lock(g_m);
  g_lang = code;
  // Before init the code is only stored, and init builds the chain from it.
  if (g_lib) build_chain();
}

std::string language() {
  std::lock_guard<std::mutex> lock(g_m);
  return g_lang;
}

// --- lines ---

Bitmap render(const std::string& str, float px, bool bold) {
  std::lock_guard<std::mutex> lock(g_m);
  return render_locked(str, px, bold);
}

int measure(const std::string& str, float px, bool bold) {
  std::lock_guard<std::mutex> lock(g_m);
  if (g_chain.empty()) return 0;
  std::vector<Glyph> glyphs;
  int ascender = 0, descender = 0;
  return (shape(str, px, bold, &glyphs, &ascender, &descender) + 63) >> 6;
}

int line_height(float px) {
  std::lock_guard<std::mutex> lock(g_m);
  // Without fonts the height is estimated from the size alone: 16 px gives 22.
  if (g_chain.empty()) return int(px * 1.4f);
  Face& first = *g_chain.front();
  set_size(first, px);
  const FT_Size_Metrics& m = first.ft_face->size->metrics;
  // FreeType's descender is negative below the baseline, so subtracting it adds the depth.
  return int((m.ascender - m.descender + 63) >> 6);
}

void ink_rows(const std::string& str, float px, bool bold, int* top, int* bottom) {
  std::lock_guard<std::mutex> lock(g_m);
  Bitmap bm = render_locked(str, px, bold);
  *top = 0;
  *bottom = 0;
  bool found = false;
  for (int y = 0; y < bm.h; ++y) {
    const unsigned char* row = &bm.alpha[size_t(y) * size_t(bm.w)];
    if (std::any_of(row, row + bm.w, [](unsigned char c) { return c >= kInkThreshold; })) {
      if (!found) *top = y;
      *bottom = y + 1;
      found = true;
    }
  }
}

// Before init there is no face to ask, so the first visible character is reported as missing. When
// the result is true, `missing` is left untouched.
bool covers(const std::string& str, std::string* missing) {
  std::lock_guard<std::mutex> lock(g_m);
  for (size_t pos = 0; pos < str.size();) {
    // A lone lead byte at the very end holds no character.
    if (static_cast<unsigned char>(str[pos]) >= 0x80 && pos + 1 == str.size()) break;
    uint32_t cp = 0;
    pos += decode_utf8(str, pos, str.size(), &cp);
    if (needs_no_glyph(cp)) continue;
    bool covered = g_bold && has_glyph(*g_bold, cp);
    for (size_t i = 0; !covered && i < g_chain.size(); ++i) covered = has_glyph(*g_chain[i], cp);
    if (!covered) {
      if (missing) {
        // decode_utf8 yields at most 21 bits, so the longest text, "U+1FFFFF", fits with room to
        // spare.
        char buf[16];
        std::snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
        *missing = buf;
      }
      return false;
    }
  }
  return true;
}

}  // namespace text
