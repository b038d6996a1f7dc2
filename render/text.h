// The text engine: built-in fonts with a fallback chain per language, bidirectional ordering, shaping and
// rasterising of one line into an 8-bit coverage bitmap. Every call holds the engine's one mutex.
#pragma once

#include <string>
#include <vector>

namespace text {

// A rendered line: w × h coverage bytes (0..255), rows from the top; baseline is a row counted from the top.
// The empty bitmap has w = h = baseline = 0 and no bytes.
struct Bitmap {
  int w = 0;
  int h = 0;
  int baseline = 0;
  std::vector<unsigned char> alpha;
};

// Start and end. init loads the built-in fonts once and builds the chain for the language set so far; false
// when a built-in font is missing or unreadable (the failure is logged) or FreeType cannot start, and it
// stays false until shutdown. shutdown releases every face; init may run again afterwards.
bool init();
void shutdown();

// The interface language ("en", "ja", "zh_TW", ...) that orders the fallback chain; may be set before init.
void set_language(const std::string& code);
std::string language();

// Sizes are pixel sizes. render shapes and rasterises one line (the empty bitmap before init); measure is
// the advance width in whole pixels, rounded up; line_height the height of a line at that size.
Bitmap render(const std::string& text, float px, bool bold);
int measure(const std::string& text, float px, bool bold);
int line_height(float px);
// The first row holding a coverage of 25 or more and one past the last such row; both 0 when none does.
void ink_rows(const std::string& text, float px, bool bold, int* top, int* bottom);

// Whether the bold face or a chain face has a glyph for every visible character of the text (system fonts
// are not asked). On false `missing` (when given) receives the first uncovered code point as "U+%04X".
bool covers(const std::string& text, std::string* missing);

}  // namespace text
