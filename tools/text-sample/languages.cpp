// The languages sheet: every language's native name and one catalog sentence in each script of the
// catalog, each under its own language.
#include <cstring>
#include <iterator>
#include <string>

#include "canvas.h"
#include "core/i18n.h"
#include "render/text.h"

namespace sample {

namespace {

constexpr int kWidth = 1280;
constexpr int kMargin = 24;
constexpr int kColumns = 4;
constexpr float kNameSize = 22;
constexpr float kSentenceSize = 22;
constexpr float kLabelSize = 13;
constexpr float kHeadingSize = 17;
constexpr const char* kSentenceKey = "about.tagline";

constexpr Rgb kPaper = {250, 248, 242};
constexpr Rgb kInk = {24, 32, 40};
constexpr Rgb kMuted = {120, 128, 136};
constexpr Rgb kHeading = {150, 40, 40};

// One language per script of the catalog, with the script's name.
struct Script {
  const char* name;
  const char* code;
};
constexpr Script kScripts[] = {
    {"Latin", "en"},          {"Greek", "el"},     {"Cyrillic", "ru"},    {"Armenian", "hy"},
    {"Georgian", "ka"},       {"Hebrew", "he"},    {"Arabic", "ar"},      {"Devanagari", "hi"},
    {"Bengali", "bn"},        {"Gurmukhi", "pa"},  {"Gujarati", "gu"},    {"Tamil", "ta"},
    {"Telugu", "te"},         {"Kannada", "kn"},   {"Malayalam", "ml"},   {"Sinhala", "si"},
    {"Thai", "th"},           {"Lao", "lo"},       {"Khmer", "km"},       {"Myanmar", "my"},
    {"Ethiopic", "am"},       {"Japanese", "ja"},  {"Han, simplified", "zh"},
    {"Han, traditional", "zh_TW"}, {"Hangul", "ko"},
};

// The language's own sentence, or English marked as such while the language has no translation of it.
std::string sentence(const char* code, bool* translated) {
  i18n::set_language("en");
  std::string english = i18n::T(kSentenceKey);
  i18n::set_language(code);
  std::string own = i18n::T(kSentenceKey);
  *translated = own != english || std::strcmp(code, "en") == 0;
  return own;
}

}  // namespace

Canvas languages_sheet() {
  // Rows leave room for the tallest scripts (Myanmar, Khmer, Arabic), which reach far above Latin.
  const int label_h = text::line_height(kLabelSize);
  const int name_rows = (i18n::count() + kColumns - 1) / kColumns;
  const int name_step = label_h + text::line_height(kNameSize) * 2;
  const int sentence_step = text::line_height(kSentenceSize) * 2;
  const int heading_step = text::line_height(kHeadingSize) * 2;

  Canvas c = make_canvas(kWidth, 3 * kMargin + 2 * heading_step + name_rows * name_step +
                                     int(std::size(kScripts)) * sentence_step,
                         kPaper);

  // y runs along the baselines.
  int y = kMargin + heading_step / 2;
  text::set_language("en");
  draw(&c, "Native names of the " + std::to_string(i18n::count()) + " languages", kHeadingSize, true, kMargin, y,
       kHeading);
  y += heading_step / 2;
  const int column_w = (kWidth - 2 * kMargin) / kColumns;
  for (int i = 0; i < i18n::count(); ++i) {
    int x = kMargin + (i / name_rows) * column_w;
    int row = y + (i % name_rows) * name_step;
    text::set_language(i18n::code_at(i));
    draw(&c, i18n::code_at(i), kLabelSize, false, x, row + label_h, kMuted);
    draw(&c, i18n::native_at(i), kNameSize, false, x, row + label_h + text::line_height(kNameSize) * 5 / 4, kInk);
  }
  y += name_rows * name_step + kMargin + heading_step / 2;

  text::set_language("en");
  draw(&c, std::string("One sentence in each script (") + kSentenceKey + ")", kHeadingSize, true, kMargin, y,
       kHeading);
  y += heading_step / 2;
  for (const Script& script : kScripts) {
    bool translated = false;
    std::string s = sentence(script.code, &translated);
    int baseline = y + sentence_step * 2 / 3;
    text::set_language(script.code);
    draw(&c, script.name, kLabelSize, true, kMargin, baseline - label_h, kMuted);
    draw(&c, translated ? script.code : std::string(script.code) + ": not translated yet", kLabelSize, false,
         kMargin, baseline, kMuted);
    draw(&c, s, kSentenceSize, false, kMargin + 220, baseline, translated ? kInk : kMuted);
    y += sentence_step;
  }
  i18n::set_language("en");
  text::set_language("en");
  return c;
}

}  // namespace sample
