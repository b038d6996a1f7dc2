// The self-test runner: its own temporary configuration folder, the result lines and the checks of fonts,
// text, the tree picture, settings, profiles and the seal; the festival and band checks follow elsewhere.
#include "selftest/selftest.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/con.h"
#include "core/i18n.h"
#include "core/paths.h"
#include "core/save_crypt.h"
#include "core/settings.h"
#include "i18n_data.h"
#include "render/text.h"
#include "scene/festdays.h"
#include "scene/tree/tree.h"
#include "scene/tree/tree_draw.h"
#include "selftest/selftest_internal.h"

namespace {

// Runs the program's checks one after another, prints a line for each and turns the number of
// failures into the exit code. selftest_main first points the configuration at a temporary folder,
// then runs the text, picture, settings and festival checks and the greeting sweep. Results go
// through selftest::check, which adds to the shared g_fail. The picture checks also share the
// scene's global state, so they set seed, options and decorations anew before they compare.
// text_checks loads the fonts and has to come before other work with text; the folder is removed
// only when nothing failed.
constexpr int kPictureW = 160;
// At 160 by 200 pixels without a band one scene unit is 181.8 pixels, and the scene box covers x
// 12.7 to 147.3. The sample points in picture_checks are fixed pixels, so a change of size means
// choosing them again.
constexpr int kPictureH = 200;
// A folder below a device can never be made, so a run without a folder of its own writes nowhere.
constexpr const char* kNoFolder = "/dev/null/frostling-selftest";

int g_fail = 0;

// --- the temporary folder ---

struct Folder {
  std::string path;  // the run's own folder, or the name it would have had
  // True only when both the folder and its config subfolder were made.
  bool made = false;
  std::string error;  // why it was not made
};

// A fresh folder only this user can enter, with a name nobody can choose in advance; it never reuses a
// folder that exists, so removing it at the end removes only what the run made.
Folder make_folder() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  Folder folder;
  std::string name = "frostling-selftest-" + std::to_string(::getpid()) + "-XXXXXX";
  // Without a temporary directory nothing is created; the path, still ending in the X pattern,
  // serves only for messages.
  if (ec) {
    const char* tmpdir = std::getenv("TMPDIR");
    folder.path = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/" + name;
    folder.error = "kein temporaerer Ordner (" + ec.message() + ")";
    return folder;
  }
  std::string path = (base / name).string();
  // mkdtemp writes the final name over the X characters, so it needs a writable, zero-terminated
  // copy.
  std::vector<char> buffer(path.begin(), path.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) {
    folder.path = path;
    folder.error = path + " nicht anlegbar (" + std::strerror(errno) + ")";
    return folder;
  }
  folder.path = buffer.data();
  // If this step fails the outer folder already exists, yet made stays false and the caller uses
  // kNoFolder instead.
  folder.made = ::mkdir((folder.path + "/config").c_str(), 0700) == 0;
  if (!folder.made) folder.error = folder.path + "/config nicht anlegbar (" + std::strerror(errno) + ")";
  return folder;
}

// A file that cannot be opened gives an empty string, the same as an empty file, so callers must
// compare with content they expect.
std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a symbolic link with a missing target still counts as
  // existing.
  return ::lstat(path.c_str(), &st) == 0;
}

// --- fonts and text ---

int non_zero(const std::vector<unsigned char>& bytes) {
  int n = 0;
  for (unsigned char b : bytes) n += b != 0;
  return n;
}

// The first uncovered character of any language's native name or text, described for the label.
std::string first_uncovered_language() {
  // Position of the English texts, used as fallback below; it stays 0 if no language has the code
  // "en".
  int english = 0;
  for (int i = 0; i < i18n_data::kLangCount; ++i)
    if (std::strcmp(i18n_data::LANGS[i].code, "en") == 0) english = i;
  std::string first;
  for (const i18n_data::Lang& lang : i18n_data::LANGS) {
    text::set_language(lang.code);
    std::string missing;
    if (!text::covers(lang.native, &missing) && first.empty()) first = std::string(lang.code) + " Name " + missing;
    for (int k = 0; k < i18n_data::kKeyCount; ++k) {
      // A text the language lacks is shown in English.
      const char* value = lang.values[k] ? lang.values[k] : i18n_data::LANGS[english].values[k];
      // Skips texts that are missing in English too, covered texts, and everything after the first
      // find. The loops still go on through the other languages, but the label keeps only that
      // first entry.
      if (!value || text::covers(value, &missing) || !first.empty()) continue;
      first = std::string(lang.code) + " " + i18n_data::KEYS[k] + " " + missing;
    }
  }
  // The loop leaves the last language selected, so the text module goes back to English for the
  // checks that follow.
  text::set_language("en");
  return first;
}

void text_checks() {
  selftest::check(text::init(), "eingebettete Schriften laden");

  text::Bitmap word = text::render("Weihnachtsbaum \xC3\xA4\xC3\xB6\xC3\xBC", 20, false);
  // Width alone would accept a blank bitmap, so the check also wants more than 100 pixels with
  // some ink.
  selftest::check(word.w > 50 && non_zero(word.alpha) > 100, "Text rastern (Breite " + std::to_string(word.w) + ")");

  text::Bitmap mixed = text::render("abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", 20, false);
  selftest::check(mixed.w > 30, "gemischte Richtung setzen (Bidi)");

  std::string uncovered = first_uncovered_language();
  selftest::check(uncovered.empty(), "Schriften decken alle 83 Sprachen und Sprachnamen" +
                                         (uncovered.empty() ? "" : " \xE2\x80\x94 fehlt: " + uncovered));

  // A covers that always said yes would pass the language check above. This text holds a character
  // the fonts are expected to lack, so here the answer must be no.
  std::string missing;
  bool covered = text::covers("Baum \xE1\x9A\xA0", &missing);
  selftest::check(!covered, "Gegenprobe: fehlendes Zeichen wird erkannt (" + missing + ")");

  missing.clear();
  covered = text::covers("\xC2\xA9 \xC2\xB7 \xE2\x80\xA6 \xE2\x80\xBA", &missing);
  selftest::check(covered,
                  "Schrift hat die Sonderzeichen der Oberflaeche" + (covered ? "" : " \xE2\x80\x94 fehlt: " + missing));
}

// --- the tree picture ---

int alpha_at(const std::vector<uint8_t>& picture, int w, int x, int y) {
  // Four bytes per pixel with alpha last: (80, 35) at width 160 is byte 4 * (35 * 160 + 80) + 3 =
  // 22723. Past the end of the picture the result is 0, but an x beyond the width would read from
  // the next row.
  size_t at = 4 * (static_cast<size_t>(y) * w + x) + 3;
  return at < picture.size() ? picture[at] : 0;
}

// The band is asked for, yet it appears only while the festival has a greeting.
std::vector<uint8_t> picture() { return tree::render_rgba(kPictureW, kPictureH, false, true); }

// An empty picture has no alpha to count, so every "nothing there" check asks for a whole one first.
bool whole(const std::vector<uint8_t>& p) { return p.size() == 4u * kPictureW * kPictureH; }

// The scene as the checks start it: the default options with snow and presents as given.
void start_scene(unsigned seed, bool snow, bool presents) {
  // Seed first, then options; fields other than these two keep the defaults of Options, so options
  // from an earlier check do not carry over.
  tree::init(seed);
  tree::Options options;
  options.snow = snow;
  options.presents = presents;
  tree::set_options(options);
}

// Counts pixels with any alpha in the left 40 columns of the top 90 rows, a corner beside the
// upper tree. An empty picture also gives 0, so callers ask whole() as well.
int opaque_top_left(const std::vector<uint8_t>& p) {
  int n = 0;
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 40; ++x) n += alpha_at(p, kPictureW, x, y) != 0;
  return n;
}

// The fewest ornaments that fit on a fresh tree over the first 40 seeds, counting up to 10.
int fewest_free_spots() {
  // Starts above the cap of 10, so the first seed always replaces it.
  int fewest = 99;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    // Ornaments hung for the previous seed must be gone first, or later seeds would start with
    // less room.
    tree::reset_decor();
    start_scene(seed, true, true);
    int added = 0;
    while (added < 10 && tree::add_bauble()) ++added;
    fewest = std::min(fewest, added);
  }
  return fewest;
}

void picture_checks() {
  start_scene(4242, true, true);
  std::vector<uint8_t> a = picture();
  selftest::check(whole(a), "Bild des Baums gerechnet");
  selftest::check(alpha_at(a, kPictureW, 80, 35) > 200, "Stern deckend");
  // Sums the alpha of the top two rows; a halo cut off by the upper edge would leave some there.
  int top_rows = 0;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < kPictureW; ++x) top_rows += alpha_at(a, kPictureW, x, y);
  selftest::check(whole(a) && top_rows == 0, "Schein des Sterns rund (oberste Zeilen frei)");
  selftest::check(alpha_at(a, kPictureW, 80, 110) > 200, "Baum deckend");
  // Pixels 2 and 157 lie left and right of the scene box, so nothing may be painted there.
  selftest::check(whole(a) && alpha_at(a, kPictureW, 2, 2) == 0 && alpha_at(a, kPictureW, 157, 80) == 0,
                  "Ecken und Seiten durchsichtig (nichts ausser dem Baum)");

  // The second picture is taken without touching the scene, so equality shows that painting leaves
  // no trace in it; after that only init runs, with another seed.
  std::vector<uint8_t> a2 = picture();
  tree::init(777);
  std::vector<uint8_t> b = picture();
  selftest::check(a2 == a && b != a, "Saatwert bestimmt die Anordnung (gleich bleibt gleich, anders wird anders)");

  start_scene(4242, true, false);
  std::vector<uint8_t> n = picture();
  int changed = 0;
  // Compares the red byte of each pixel from row 160 down, about scene y 0.78 and below, where the
  // presents stand. Pictures of different size leave changed at 0 and fail the check.
  if (a.size() == n.size())
    for (size_t at = 4 * 160 * kPictureW; at < a.size(); at += 4) changed += a[at] != n[at];
  selftest::check(changed > 200, "Geschenke abschaltbar (" + std::to_string(changed) + " Pixel anders)");

  for (bool snow : {true, false}) {
    start_scene(4242, snow, true);
    std::vector<uint8_t> d = picture();
    int opaque = opaque_top_left(d);
    selftest::check(whole(d) && opaque == 0, std::string("links oben frei, Schnee ") + (snow ? "an" : "aus") + " (" +
                                                 std::to_string(opaque) + " Pixel)");
  }

  int fewest = fewest_free_spots();
  // Even the worst seed must take at least three more ornaments.
  selftest::check(fewest > 2,
                  "Kugel aufhaengen findet Platz (schlechteste Saat: " + std::to_string(fewest) + " von 10)");

  // The last seed above leaves its added ornaments behind, so the decorations are reset before the
  // next comparison.
  tree::reset_decor();
  start_scene(4242, true, true);
  std::vector<uint8_t> e = picture();
  tree::clear_ornaments();
  std::vector<uint8_t> f = picture();
  bool kept = false;
  // Removing the ornaments has to change the picture, or the comparison after the reload would
  // prove nothing. serialize_baubles writes an empty list as ";", and the bare tree must come back
  // from the stored state instead of a fresh set of ornaments.
  if (e != f) {
    tree::set_baubles_state(tree::baubles_state());
    tree::reload();
    kept = picture() == f;
  }
  selftest::check(kept, "alle Kugeln abgenommen: bleibt nach dem Laden so");

  tree::reset_decor();
  tree::init(4242);
  tree::Fest christmas;
  christmas.kind = festdays::christmas;
  christmas.greeting = "Frohe Weihnachten";
  tree::set_fest(christmas);
  std::vector<uint8_t> h = tree::render_rgba(300, 400, false, true);
  std::vector<uint8_t> i = tree::render_rgba(300, 400, false, false);
  // The greeting has to go again, or the band would take height from later pictures.
  tree::set_fest(tree::Fest{});
  // Row 397 is the third from the bottom, inside the opaque band. The size comparison matters for
  // the second picture, as alpha_at would report 0 for an empty one too.
  selftest::check(alpha_at(h, 300, 150, 397) == 255 && i.size() == h.size() && alpha_at(i, 300, 150, 397) == 0,
                  "Grussband in der Eingabe-Form, Ueber-Bild ohne Band");
}

// --- settings, profiles and the seal ---

Settings test_record() {
  Settings s;
  // tree_y is negative on purpose of the round trip: a reader that drops the sign would fail it.
  s.tree_x = 1700, s.tree_y = -9, s.tree_scale = 9, s.on_top = true;
  s.lights = 2, s.blink = 3, s.speed = 8, s.snow = false, s.presents = false, s.sound = false;
  s.festdays = true, s.topper = 0, s.motif = 0, s.menorah = 0, s.candles = 0;
  s.fw = 2, s.metal = 2, s.flick = 1, s.embers = false, s.cloth = 1, s.rangoli = 2, s.diyas = 0;
  s.kandil = false, s.kcol = 1, s.garland = false, s.rlan = 2, s.glass = 1, s.crescent = false;
  s.string = true, s.llan = 0, s.lcol = 2, s.blossom = 1;
  s.dlg_x = 333, s.dlg_y = 44, s.dlg_tab = 3, s.night = 6, s.snow_level = 77;
  s.shoot = s.petals = s.oranges = s.coins = s.dreidel = s.squirrel = true;
  s.squirrel_freq = 2;
  s.baubles.clear(), s.presents_layout.clear(), s.profiles.clear();
  // The seed is above 2147483647, so it would not survive being read as a signed 32-bit number.
  s.profile = 0, s.seed = 4000000000u, s.snap_hint_off = true, s.language = "zh_TW";
  return s;
}

Settings profile_record() {
  Settings p;
  p.lights = 3;
  // Both texts have exactly the form serialize_baubles and serialize_presents write, four decimals
  // for positions and three for the phase, so they can be compared as strings after loading.
  p.baubles = "0.3000,0.4000,0.0210,0,0,1.000,2;";
  p.presents_layout = "0.2000,0.1100,0.1000,0.9500,1,0,2,3;";
  settings::ensure_profiles(&p);
  // The first profile stores the look with 3 lights. The fields set below, after the switch to
  // profile 1, belong to the second, which starts with an empty look.
  p.profiles[0].look = settings::look_of(p);
  p.profiles.push_back(Profile{"Mein Baum | mit Strich", ""});
  p.profile = 1, p.lights = 8, p.motif = 2, p.menorah = 1;
  return p;
}

std::string long_name() {
  std::string name;
  // Four bytes, 40 times: 160 bytes, meant to exceed settings::kMaxNameBytes.
  for (int i = 0; i < 40; ++i) name += "\xF0\x9F\x8E\x84";
  return name;
}

Settings long_name_record() {
  Settings l;
  settings::ensure_profiles(&l);
  l.profiles.push_back(Profile{long_name(), settings::look_of(l)});
  // A profile after the long name, and the active one, shows whether the shortened name shifts
  // what follows it.
  l.profiles.push_back(Profile{"Danach", settings::look_of(l)});
  l.profile = 2;
  return l;
}

Settings loaded() {
  Settings s;
  settings::load(&s);
  return s;
}

void settings_checks(const std::string& config) {
  selftest::check(settings::save(test_record()), "Einstellungen speichern");
  // Kept until the end of this function, because later saves overwrite the file and the seal check
  // needs these bytes.
  const std::string sealed = read_bytes(config + "/settings.dat");
  // No field name may be readable in the file; tree_x stands for the rest.
  selftest::check(savecrypt::looks_sealed(sealed) && sealed.find("tree_x") == std::string::npos,
                  "Einstellungen nicht im Klartext");

  const Settings r = loaded();
  selftest::check(r.tree_x == 1700 && r.tree_y == -9 && r.tree_scale == 9 && r.on_top && r.lights == 2 &&
                      r.blink == 3 && r.speed == 8 && !r.snow && !r.presents && !r.sound && r.seed == 4000000000u &&
                      r.snap_hint_off && r.language == "zh_TW",
                  "Einstellungen Rundreise (alle Felder)");
  selftest::check(r.metal == 2 && r.flick == 1 && !r.embers && r.cloth == 1 && r.rangoli == 2 && !r.kandil &&
                      r.kcol == 1 && !r.garland && r.fw == 2 && r.rlan == 2 && r.glass == 1 && !r.crescent &&
                      r.string && r.diyas == 0 && r.llan == 0 && r.lcol == 2 && r.blossom == 1,
                  "Motiv-Optionen Rundreise");
  selftest::check(r.dlg_x == 333 && r.dlg_y == 44 && r.dlg_tab == 3 && r.night == 6 && r.snow_level == 77,
                  "Dialoglage, Abend und Schnee gemerkt");

  const Settings p = profile_record();
  selftest::check(settings::save(p), "Profile speichern");
  const Settings q = loaded();
  // The separator in the name comes back as a space, hence three spaces in a row.
  selftest::check(q.profiles.size() == 2 && q.profile == 1 && q.lights == 8 && q.motif == 2 && q.menorah == 1 &&
                      q.profiles[1].name == "Mein Baum   mit Strich",
                  "Profile Rundreise (aktives Profil, Name ohne Trennzeichen)");
  bool switched = false;
  if (!q.profiles.empty()) {
    Settings copy = q;
    // Applying the first look must undo the second profile's values: lights go from 8 back to 3
    // and motif from 2 to 0.
    settings::apply_look(&copy, q.profiles[0].look);
    switched =
        copy.lights == 3 && copy.baubles == p.baubles && copy.presents_layout == p.presents_layout && copy.motif == 0;
  }
  selftest::check(switched, "Profil wechseln bringt Schmuck, Geschenke und Lichter zurueck");

  const Settings l = long_name_record();
  const bool saved = settings::save(l);
  const Settings u = loaded();
  // The expected name is cut by bytes, not characters, so loading has to give exactly the first
  // kMaxNameBytes bytes.
  selftest::check(saved && u.profiles.size() == 3 && u.profile == 2 && u.profiles[2].name == "Danach" &&
                      u.profiles[1].name == l.profiles[1].name.substr(0, settings::kMaxNameBytes),
                  "langer Profilname gekuerzt, kein Profil verrutscht");

  Settings ranged;
  settings::parse("tree_scale=11\nlights=11\nspeed=0\nblink=-1\n", &ranged);
  // Values out of range are dropped, not clamped: a scale of 9 passes the round trip above, so
  // clamping 11 would give at least 9 and not 4.
  selftest::check(ranged.tree_scale == 4 && ranged.speed == 5 && ranged.lights == 0 && ranged.blink == 0,
                  "Werte ausserhalb des Bereichs verworfen");
  selftest::check(!Settings{}.on_top, "Standard: nicht ueber allen Fenstern");

  // Comes last here because it replaces settings.dat with a damaged copy.
  selftest::check(selftest::seal_set_aside(config, sealed), "gebrochenes Siegel beiseitegelegt");
}

// Writes bytes as a file, replacing what was there; false when not all of them are in place.
bool write_bytes(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // A short write counts as a failure. The file is closed in either case, and an error on closing
  // also makes the result false.
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return ::close(fd) == 0 && ok;
}

}  // namespace

namespace selftest {

void check(bool ok, const std::string& label) {
  con::printf("  %s  %s\n", ok ? "ok  " : "FEHL", label.c_str());
  // Labels are printed for passes too, but only failures are counted; there is no early stop, so
  // one run reports them all.
  if (!ok) ++g_fail;
}

int failures() { return g_fail; }
void reset_failures() { g_fail = 0; }

bool seal_set_aside(const std::string& config, const std::string& sealed) {
  // Empty when the earlier save failed or there is no folder; this also keeps the index counted
  // from the end below within the text.
  if (sealed.size() < savecrypt::kHeaderBytes) return false;
  const std::string file = config + "/settings.dat";
  const std::string aside = file + ".manipuliert";
  // A file left from before could make the final comparison pass without load having done
  // anything.
  if (exists(aside)) return false;
  std::string broken = sealed;
  // Flips one bit near the end and keeps the length, so the damage shows only when the content is
  // checked.
  broken[broken.size() - 3] = static_cast<char>(broken[broken.size() - 3] ^ 1);
  if (!write_bytes(file, broken)) return false;
  Settings s;
  settings::load(&s);
  // Loading must have moved the damaged file aside with its bytes unchanged.
  return read_bytes(aside) == broken;
}

}  // namespace selftest

int selftest_main() {
  selftest::reset_failures();
  const Folder folder = make_folder();
  const std::string config = folder.made ? folder.path + "/config" : kNoFolder;
  // Must come before the first load or save, so that the checks work on this folder and not on the
  // user's own settings.
  paths::set_config_dir_for_selftest(config);
  i18n::set_language("en");
  con::printf("Selbsttest in %s\n", folder.path.c_str());
  // Every check that needs the folder fails then; the rest still run.
  if (!folder.error.empty()) con::eprintf("Selbsttest: %s\n", folder.error.c_str());

  text_checks();
  picture_checks();
  settings_checks(config);
  con::printf("Festtage\n");
  selftest::festival_checks();
  con::printf("Grussband in allen Sprachen\n");
  selftest::report_sweep(selftest::sweep_greetings());

  // Only after the greeting sweep, the last check of the run.
  text::shutdown();
  // After a failure the folder stays on disk under the path printed at the start. An error while
  // removing it is reported but does not change the result.
  if (g_fail == 0) {
    std::error_code ec;
    std::filesystem::remove_all(folder.path, ec);
    if (ec) con::eprintf("Selbsttest: %s nicht entfernt (%s)\n", folder.path.c_str(), ec.message().c_str());
  }
  con::printf("%s (%d Fehler)\n", g_fail == 0 ? "Selbsttest bestanden" : "SELBSTTEST FEHLGESCHLAGEN", g_fail);
  return g_fail == 0 ? 0 : 1;
}
