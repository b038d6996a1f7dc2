// The settings record in its two text forms (settings text, look string) and in the sealed settings file.
#include "core/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <span>
#include <string_view>
#include <variant>

#include "core/logger.h"
#include "core/paths.h"
#include "core/save_crypt.h"

namespace {

constexpr std::string_view kDecorChars = "0123456789.,;-";
constexpr std::string_view kOrnamentsSection = "|orn:";
constexpr std::string_view kPresentsSection = "|pres:";
constexpr uint32_t kMaxSeed = 4294967295u;
constexpr const char* kFileName = "/settings.dat";

// --- where each stored value lives and what it accepts ---

struct Number {
  int Settings::*field;
  int lo;
  int hi;
};
struct Flag {
  bool Settings::*field;
};
struct Seed {};
struct Decor {
  std::string Settings::*field;
};
struct Language {};
using Slot = std::variant<Number, Flag, Seed, Decor, Language>;

struct Item {
  std::string_view key;
  Slot slot;
};

// Fields stored under both forms share one range.
constexpr Number kLights{&Settings::lights, 0, 10};
constexpr Number kBlink{&Settings::blink, 0, 3};
constexpr Number kSpeed{&Settings::speed, 1, 10};
constexpr Number kTopper{&Settings::topper, 0, 4};
constexpr Number kMotif{&Settings::motif, 0, 4};
constexpr Number kSquirrelFreq{&Settings::squirrel_freq, 1, 3};

// In the order of the settings text.
const Item kFileItems[] = {
    {"tree_x", Number{&Settings::tree_x, -100000, 100000}},
    {"tree_y", Number{&Settings::tree_y, -100000, 100000}},
    {"tree_scale", Number{&Settings::tree_scale, 1, 10}},
    {"on_top", Flag{&Settings::on_top}},
    {"lights", kLights},
    {"blink", kBlink},
    {"speed", kSpeed},
    {"snow", Flag{&Settings::snow}},
    {"presents", Flag{&Settings::presents}},
    {"sound", Flag{&Settings::sound}},
    {"festdays", Flag{&Settings::festdays}},
    {"seed", Seed{}},
    {"topper", kTopper},
    {"motif", kMotif},
    {"squirrel", Flag{&Settings::squirrel}},
    {"squirrel_freq", kSquirrelFreq},
    {"baubles", Decor{&Settings::baubles}},
    {"presents_layout", Decor{&Settings::presents_layout}},
    {"snap_hint_off", Flag{&Settings::snap_hint_off}},
    {"language", Language{}},
    {"dlg_x", Number{&Settings::dlg_x, -100000, 100000}},
    {"dlg_y", Number{&Settings::dlg_y, -100000, 100000}},
    {"dlg_tab", Number{&Settings::dlg_tab, -1, 5}},
    {"night", Number{&Settings::night, 1, 8}},
    {"snow_level", Number{&Settings::snow_level, 0, 100}},
};
// Read with the items above; written after them, clamped to the list.
const Item kProfileIndex{"profile", Number{&Settings::profile, 0, static_cast<int>(settings::kMaxProfiles) - 1}};

// In the order of the look string.
const Item kLookItems[] = {
    {"lights", kLights},
    {"blink", kBlink},
    {"speed", kSpeed},
    {"topper", kTopper},
    {"motif", kMotif},
    {"snow", Flag{&Settings::snow}},
    {"presents", Flag{&Settings::presents}},
    {"squirrel", Flag{&Settings::squirrel}},
    {"sqf", kSquirrelFreq},
    {"menorah", Number{&Settings::menorah, 0, 1}},
    {"candles", Number{&Settings::candles, 0, 2}},
    {"fw", Number{&Settings::fw, 0, 2}},
    {"shoot", Flag{&Settings::shoot}},
    {"metal", Number{&Settings::metal, 0, 2}},
    {"flick", Number{&Settings::flick, 0, 1}},
    {"embers", Flag{&Settings::embers}},
    {"cloth", Number{&Settings::cloth, 0, 2}},
    {"rangoli", Number{&Settings::rangoli, 0, 2}},
    {"diyas", Number{&Settings::diyas, 0, 1}},
    {"kandil", Flag{&Settings::kandil}},
    {"kcol", Number{&Settings::kcol, 0, 2}},
    {"garland", Flag{&Settings::garland}},
    {"rlan", Number{&Settings::rlan, 0, 2}},
    {"glass", Number{&Settings::glass, 0, 2}},
    {"crescent", Flag{&Settings::crescent}},
    {"string", Flag{&Settings::string}},
    {"llan", Number{&Settings::llan, 0, 2}},
    {"lcol", Number{&Settings::lcol, 0, 2}},
    {"blossom", Number{&Settings::blossom, 0, 2}},
    {"petals", Flag{&Settings::petals}},
    {"oranges", Flag{&Settings::oranges}},
    {"coins", Flag{&Settings::coins}},
    {"dreidel", Flag{&Settings::dreidel}},
};
static_assert(std::size(kFileItems) == 25 && std::size(kLookItems) == 33);

template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// --- reading and writing one value ---

// `convert` (strtol or strtoul, base 10) over the whole text: no overflow, at least one digit, nothing after.
template <class T>
bool read_decimal(const std::string& text, T (*convert)(const char*, char**, int), T* out) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  T v = convert(begin, &end, 10);
  if (errno != 0 || end == begin || end != begin + text.size()) return false;
  *out = v;
  return true;
}

bool valid_decor(std::string_view text) {
  return text.size() <= settings::kMaxDecorBytes && text.find_first_not_of(kDecorChars) == std::string_view::npos;
}

// Stores `value` in the slot's field when it passes; a value that does not pass leaves the field as it was.
void read_value(const Slot& slot, const std::string& value, Settings* s) {
  std::visit(Overloaded{
                 [&](const Number& n) {
                   long v = 0;
                   if (read_decimal(value, std::strtol, &v) && v >= n.lo && v <= n.hi)
                     s->*n.field = static_cast<int>(v);
                 },
                 [&](const Flag& f) {
                   if (value == "0" || value == "1") s->*f.field = value == "1";
                 },
                 [&](const Seed&) {
                   // A negative text wraps to a huge number and is refused.
                   unsigned long v = 0;
                   if (read_decimal(value, std::strtoul, &v) && v <= kMaxSeed) s->seed = static_cast<uint32_t>(v);
                 },
                 [&](const Decor& d) {
                   if (valid_decor(value)) s->*d.field = value;
                 },
                 [&](const Language&) {
                   if (value.size() <= settings::kMaxLanguageBytes) s->language = value;
                 },
             },
             slot);
}

void write_value(const Slot& slot, const Settings& s, std::string* out) {
  std::visit(Overloaded{
                 [&](const Number& n) { *out += std::to_string(s.*n.field); },
                 [&](const Flag& f) { *out += s.*f.field ? '1' : '0'; },
                 [&](const Seed&) { *out += std::to_string(s.seed); },
                 [&](const Decor& d) { *out += s.*d.field; },
                 [&](const Language&) { *out += s.language; },
             },
             slot);
}

const Item* find_item(const Item* begin, const Item* end, std::string_view key) {
  const Item* it = std::find_if(begin, end, [&](const Item& item) { return item.key == key; });
  return it == end ? nullptr : it;
}

// --- profiles ---

std::string cut_name(const std::string& name) {
  if (name.size() <= settings::kMaxNameBytes) return name;
  size_t pos = settings::kMaxNameBytes;
  while (pos > 0 && (static_cast<unsigned char>(name[pos]) & 0xC0) == 0x80) --pos;
  return name.substr(0, pos);
}

// The name as written: cut, and without the characters that end the name or the line.
std::string stored_name(const std::string& name) {
  std::string out = cut_name(name);
  std::replace_if(
      out.begin(), out.end(), [](char c) { return c == '|' || c == '\n' || c == '\r'; }, ' ');
  return out;
}

int clamped_profile(int index, size_t count) { return std::clamp(index, 0, static_cast<int>(count) - 1); }

void parse_line(std::string_view line, Settings* s) {
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return;
  std::string_view key = line.substr(0, eq);
  std::string value(line.substr(eq + 1));
  if (key == "prof") {
    size_t bar = value.find('|');
    if (s->profiles.size() >= settings::kMaxProfiles || bar == std::string::npos) return;
    s->profiles.push_back(Profile{cut_name(value.substr(0, bar)), value.substr(bar + 1)});
    return;
  }
  if (key == kProfileIndex.key) {
    read_value(kProfileIndex.slot, value, s);
    return;
  }
  if (const Item* item = find_item(std::begin(kFileItems), std::end(kFileItems), key)) read_value(item->slot, value, s);
}

// --- the settings file ---

// The whole of a regular file; false when it cannot be read or is longer than the file limit.
bool read_limited(const std::string& path, std::string* out) {
  // Non-blocking, so that a FIFO put in its place cannot hang the start; it is refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  out->clear();
  if (ok) out->reserve(std::min(static_cast<size_t>(st.st_size), settings::kMaxFileBytes + 1));
  char buf[65536];
  while (ok) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    out->append(buf, static_cast<size_t>(n));
    ok = out->size() <= settings::kMaxFileBytes;
  }
  ::close(fd);
  return ok;
}

// Writes `bytes` to a fresh private file and flushes it to disk; 0, or the error, with nothing left behind.
int write_synced(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  ssize_t n = ::write(fd, bytes.data(), bytes.size());
  int err = n < 0 ? errno : n != static_cast<ssize_t>(bytes.size()) ? ENOSPC : ::fsync(fd) != 0 ? errno : 0;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) ::unlink(path.c_str());
  return err;
}

// Makes the backup a second name of the current file. The old backup is replaced only once the new link
// exists: after a load from the backup there is no current file, and the backup is the last good copy.
// Only a regular file is kept: a link, a device or a FIFO in the file's place must not replace a good backup.
void keep_backup(const std::string& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  std::string backup = file + ".bak";
  std::string next = backup + ".tmp";
  ::unlink(next.c_str());
  if (::link(file.c_str(), next.c_str()) != 0) return;
  ::rename(next.c_str(), backup.c_str());
  // rename does nothing when both names already lead to one file (a backup left by a failed final rename).
  ::unlink(next.c_str());
}

bool failed(std::string* why, const std::string& path, const std::string& reason) {
  if (why) *why = path + ": " + reason;
  return false;
}

void sync_folder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

namespace settings {

// --- settings text and look strings ---

std::string serialize(const Settings& s) {
  size_t count = std::max<size_t>(s.profiles.size(), 1);
  int active = clamped_profile(s.profile, count);
  std::string look = look_of(s);
  std::string out = "v=1\n";
  out.reserve(512 + count * (look.size() + 16));
  for (const Item& item : kFileItems) {
    out += item.key;
    out += '=';
    write_value(item.slot, s, &out);
    out += '\n';
  }
  out += "profile=" + std::to_string(active) + "\n";
  for (size_t i = 0; i < count; ++i) {
    out += "prof=";
    if (i < s.profiles.size()) out += stored_name(s.profiles[i].name);
    out += '|';
    out += static_cast<int>(i) == active ? look : s.profiles[i].look;
    out += '\n';
  }
  return out;
}

void parse(const std::string& text, Settings* s) {
  std::string_view rest = text;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    parse_line(rest.substr(0, end), s);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
}

int clamped(int Settings::*field, int value) {
  auto range_in = [field](std::span<const Item> items) -> const Number* {
    for (const Item& it : items)
      if (const Number* n = std::get_if<Number>(&it.slot); n && n->field == field) return n;
    return nullptr;
  };
  const Number* n = range_in(kFileItems);
  if (!n) n = range_in(kLookItems);
  if (!n) n = range_in({&kProfileIndex, 1});
  return n ? std::clamp(value, n->lo, n->hi) : value;
}

std::string look_of(const Settings& s) {
  std::string out;
  out.reserve(320 + s.baubles.size() + s.presents_layout.size());
  for (const Item& item : kLookItems) {
    if (&item != kLookItems) out += ',';
    out += item.key;
    out += ':';
    write_value(item.slot, s, &out);
  }
  out += kOrnamentsSection;
  out += s.baubles;
  out += kPresentsSection;
  out += s.presents_layout;
  return out;
}

void apply_look(Settings* s, const std::string& look) {
  std::string_view all = look;
  size_t orn = all.find(kOrnamentsSection);
  size_t pres = all.find(kPresentsSection);
  std::string_view items = all.substr(0, orn);
  while (!items.empty()) {
    size_t comma = items.find(',');
    std::string_view item = items.substr(0, comma);
    items = comma == std::string_view::npos ? std::string_view() : items.substr(comma + 1);
    size_t colon = item.find(':');
    if (colon == std::string_view::npos) continue;
    if (const Item* known = find_item(std::begin(kLookItems), std::end(kLookItems), item.substr(0, colon)))
      read_value(known->slot, std::string(item.substr(colon + 1)), s);
  }
  // A section that is there but broken clears its text rather than keeping one that no longer belongs.
  if (orn != std::string_view::npos) {
    size_t begin = orn + kOrnamentsSection.size();
    std::string_view section = all.substr(begin, all.find(kPresentsSection, begin) - begin);
    s->baubles = valid_decor(section) ? std::string(section) : std::string();
  }
  if (pres != std::string_view::npos) {
    std::string_view section = all.substr(pres + kPresentsSection.size());
    s->presents_layout = valid_decor(section) ? std::string(section) : std::string();
  }
}

void ensure_profiles(Settings* s) {
  if (s->profiles.empty()) s->profiles.push_back(Profile{"", look_of(*s)});
  s->profile = clamped_profile(s->profile, s->profiles.size());
}

// --- the settings file ---

void load(Settings* s) {
  const std::string file = paths::config_dir() + kFileName;
  for (const std::string& candidate : {file, file + ".bak"}) {
    std::string sealed;
    if (!read_limited(candidate, &sealed)) continue;
    std::string text;
    int result = savecrypt::decrypt(sealed, &text);
    if (result == savecrypt::kEmpty) continue;
    if (result == savecrypt::kBroken) {
      // Numbered like the unread-file copies, so that an earlier set-aside copy is never replaced.
      const std::string aside = paths::unused_name(candidate + ".manipuliert");
      if (!aside.empty()) ::rename(candidate.c_str(), aside.c_str());
      logger::warn(candidate + ": Siegel gebrochen, beiseitegelegt");
      continue;
    }
    parse(text, s);
    if (!s->profiles.empty()) {
      s->profile = clamped_profile(s->profile, s->profiles.size());
      apply_look(s, s->profiles[static_cast<size_t>(s->profile)].look);
    }
    if (candidate != file) logger::warn("settings.dat unlesbar, Sicherung geladen");
    return;
  }
}

bool save(const Settings& s, std::string* why) {
  std::string sealed = savecrypt::encrypt(serialize(s));
  const std::string folder = paths::config_dir();
  const std::string file = folder + kFileName;
  // A larger file would be skipped by load, and the settings lost at the next start.
  if (sealed.size() > kMaxFileBytes)
    return failed(why, file, "mehr als " + std::to_string(kMaxFileBytes) + " Bytes");
  const std::string temporary = file + ".tmp";
  if (int err = write_synced(temporary, sealed); err != 0) return failed(why, temporary, std::strerror(err));
  keep_backup(file);
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    int err = errno;
    ::unlink(temporary.c_str());
    return failed(why, file, std::strerror(err));
  }
  sync_folder(folder);
  return true;
}

}  // namespace settings
