// The settings text, look strings and profiles: exact form, number rule, ranges, sections and name cutting.
#include "core/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds small texts to the settings functions and compares what comes back, usually through tables
// of input and expected value. Parse and apply_look change a record; serialize and look_of turn it
// back into text, from which value_in picks a single value. A refused input therefore shows up as
// the value the record held before, and the tests preset fields where that would look like some
// other outcome. The settings text embeds looks in its prof lines, so the default look below
// serves both as a look and as the end of the default settings text.
const std::string kDefaultLook =
    "lights:0,blink:0,speed:5,topper:0,motif:0,snow:1,presents:1,squirrel:1,sqf:2,menorah:0,candles:0,fw:1,"
    "shoot:1,metal:0,flick:0,embers:1,cloth:0,rangoli:0,diyas:1,kandil:1,kcol:0,garland:1,rlan:1,glass:0,"
    "crescent:1,string:0,llan:1,lcol:0,blossom:0,petals:1,oranges:1,coins:1,dreidel:1|orn:|pres:";

// The value after "key=" in a settings text, or after "key:" in a look string; "<none>" when absent.
std::string value_in(const std::string& text, const std::string& key, char sep, char end) {
  // The separator belongs to the needle so that a key does not match a longer one: "snow=" passes
  // over "snow_level=45", and "squirrel=" over "squirrel_freq=2".
  std::string needle = key + sep;
  // Only the start of each item is compared, so the same letters inside a value or a profile's
  // look are not taken for a key.
  for (size_t at = 0; at < text.size();) {
    size_t stop = text.find(end, at);
    // The last item may have no end character. Its end is then the end of the text, and the step
    // to stop + 1 goes past the size and finishes the loop.
    if (stop == std::string::npos) stop = text.size();
    // For "sqf:2," the item is 5 characters and the needle 4, which leaves the one character "2".
    // The subtraction cannot go below zero as long as the key does not contain the end character.
    if (text.compare(at, needle.size(), needle) == 0) return text.substr(at + needle.size(), stop - at - needle.size());
    at = stop + 1;
  }
  return "<none>";
}
std::string file_value(const Settings& s, const std::string& key) {
  return value_in(settings::serialize(s), key, '=', '\n');
}
std::string look_value(const Settings& s, const std::string& key) {
  std::string look = settings::look_of(s);
  // Everything from the first bar on is cut off, because the orn and pres texts may contain commas
  // and would otherwise be split up as if they were items.
  return value_in(look.substr(0, look.find('|')), key, ':', ',');
}

// A record with a stored value in every field that differs from its default.
Settings changed_record() {
  Settings s;
  s.tree_x = 1700, s.tree_y = -9, s.tree_scale = 9, s.on_top = true, s.lights = 2, s.blink = 3, s.speed = 8;
  s.snow = false, s.presents = false, s.sound = false, s.festdays = false, s.topper = 4, s.motif = 2;
  s.menorah = 1, s.candles = 2, s.fw = 2, s.metal = 1, s.flick = 1, s.embers = false, s.cloth = 2;
  s.rangoli = 1, s.diyas = 0, s.kandil = false, s.kcol = 2, s.garland = false, s.rlan = 2, s.glass = 1;
  s.crescent = false, s.string = true, s.llan = 0, s.lcol = 1, s.blossom = 2, s.dlg_x = 30, s.dlg_y = 40;
  s.dlg_tab = 5, s.night = 8, s.snow_level = 0, s.shoot = false, s.petals = false, s.oranges = false;
  s.coins = false, s.dreidel = false, s.squirrel = false, s.squirrel_freq = 3, s.baubles = "1.5,2,-3;4,5,6;";
  // The seed is above 2147483647, so a round trip through a signed 32-bit number would not bring
  // it back.
  s.presents_layout = "0,1;", s.seed = 4000000000u, s.snap_hint_off = true, s.language = "zh_TW";
  // The two looks differ on purpose: the first is a short one that must survive as it stands, the
  // second is empty and belongs to the active profile, so serialize has to fill it with the
  // current look.
  s.profiles = {{"Erster", "lights:5|orn:|pres:"}, {"Zweiter", ""}};
  s.profile = 1;
  return s;
}

// What load does after unsealing: parse, then take the active profile's look.
Settings read_back(const std::string& text) {
  Settings s;
  settings::parse(text, &s);
  // This has to come before the look is taken: parse may leave an empty list or an index beyond
  // its end, and the subscript in the next statement needs at least one profile and an index
  // inside the list.
  settings::ensure_profiles(&s);
  // Fields without a line in the settings text, such as menorah or cloth, still have their
  // defaults after parse and get their stored values only here.
  settings::apply_look(&s, s.profiles[static_cast<size_t>(s.profile)].look);
  return s;
}

}  // namespace

TEST(SettingsText, DefaultRecordIsWrittenExactly) {
  Settings s;
  EXPECT_EQ(settings::look_of(s), kDefaultLook);
  // Order of keys, line feeds and the final line feed are all part of the expected text. With no
  // profiles in the record, a single prof line with an empty name and the current look is still
  // written.
  EXPECT_EQ(settings::serialize(s),
            "v=1\ntree_x=-1\ntree_y=-1\ntree_scale=4\non_top=0\nlights=0\nblink=0\nspeed=5\nsnow=1\npresents=1\n"
            "sound=1\nfestdays=1\nseed=0\ntopper=0\nmotif=0\nsquirrel=1\nsquirrel_freq=2\nbaubles=\n"
            "presents_layout=\nsnap_hint_off=0\nlanguage=\ndlg_x=-1\ndlg_y=-1\ndlg_tab=-1\nnight=1\nsnow_level=45\n"
            "profile=0\nprof=|" +
                kDefaultLook + "\n");
  EXPECT_TRUE(s.profiles.empty()) << "serialize changed the record";
}

TEST(SettingsText, RoundTrips) {
  Settings fresh;
  settings::parse(settings::serialize(Settings()), &fresh);
  ASSERT_EQ(fresh.profiles.size(), 1u);
  EXPECT_EQ(fresh.profiles[0].name, "");
  EXPECT_EQ(fresh.profiles[0].look, kDefaultLook);
  // The reread record now holds one real profile where the first had none, yet both must give the
  // same text.
  EXPECT_EQ(settings::serialize(fresh), settings::serialize(Settings()));

  Settings all = changed_record();
  Settings back = read_back(settings::serialize(all));
  // Records are compared as text, so a field that neither serialize nor look_of writes would not
  // be noticed here.
  EXPECT_EQ(settings::serialize(back), settings::serialize(all));
  EXPECT_EQ(settings::look_of(back), settings::look_of(all));
  ASSERT_EQ(back.profiles.size(), 2u);
  // The look of an inactive profile is passed on unchanged, without being completed to the full
  // list of items.
  EXPECT_EQ(back.profiles[0].look, "lights:5|orn:|pres:");
  EXPECT_EQ(back.profiles[1].look, settings::look_of(all));

  // The look alone carries every look field, the decoration texts included.
  Settings looked;
  settings::apply_look(&looked, settings::look_of(all));
  EXPECT_EQ(settings::look_of(looked), settings::look_of(all));
  EXPECT_EQ(file_value(looked, "tree_scale"), "4") << "a field without a look key was touched";
}

TEST(SettingsText, EachLineAgainstItsRule) {
  const std::string long_decor(8192, '1');
  struct Row {
    // A std::string and not a character pointer, because one row has a zero byte after the 7: 12
    // visible characters plus the zero make the 13 given there. A C string would lose it and the
    // row would test a valid line.
    std::string line;
    // The key to read back, which need not be the one in the line: rows with an unknown or
    // misspelt key look at tree_scale to see that it kept its 4.
    const char* key;
    std::string value;  // as written afterwards
  } rows[] = {
      // the number rule: strtol with nothing after the number, then the range
      {"tree_scale=7", "tree_scale", "7"},
      {"tree_scale= 7", "tree_scale", "7"},
      {"tree_scale=+7", "tree_scale", "7"},
      {"tree_scale=0", "tree_scale", "4"},
      {"tree_scale=11", "tree_scale", "4"},
      {"tree_scale=5x", "tree_scale", "4"},
      {"tree_scale=", "tree_scale", "4"},
      {"tree_scale=7 ", "tree_scale", "4"},
      {"tree_scale=7\r", "tree_scale", "4"},
      {"tree_scale=7,5", "tree_scale", "4"},
      {"tree_scale=7.0", "tree_scale", "4"},
      {"tree_scale=0x7", "tree_scale", "4"},
      {"tree_scale=-", "tree_scale", "4"},
      {std::string("tree_scale=7\0", 13), "tree_scale", "4"},
      {"tree_scale 7", "tree_scale", "4"},
      {" tree_scale=7", "tree_scale", "4"},
      {"tree_x=-100000", "tree_x", "-100000"},
      {"tree_x=100000", "tree_x", "100000"},
      {"tree_x=-100001", "tree_x", "-1"},
      {"tree_y=100001", "tree_y", "-1"},
      {"tree_x=99999999999999999999", "tree_x", "-1"},
      {"tree_x=4294967296", "tree_x", "-1"},
      {"lights=10", "lights", "10"},
      {"lights=11", "lights", "0"},
      {"blink=3", "blink", "3"},
      {"blink=4", "blink", "0"},
      {"speed=1", "speed", "1"},
      {"speed=0", "speed", "5"},
      {"topper=4", "topper", "4"},
      {"topper=5", "topper", "0"},
      {"motif=4", "motif", "4"},
      {"motif=-1", "motif", "0"},
      {"squirrel_freq=3", "squirrel_freq", "3"},
      {"squirrel_freq=0", "squirrel_freq", "2"},
      {"dlg_x=-100000", "dlg_x", "-100000"},
      {"dlg_y=100001", "dlg_y", "-1"},
      {"dlg_tab=5", "dlg_tab", "5"},
      {"dlg_tab=6", "dlg_tab", "-1"},
      {"dlg_tab=-2", "dlg_tab", "-1"},
      {"night=8", "night", "8"},
      {"night=0", "night", "1"},
      {"snow_level=0", "snow_level", "0"},
      {"snow_level=101", "snow_level", "45"},
      // the seed, read unsigned
      {"seed=4294967295", "seed", "4294967295"},
      {"seed=4294967296", "seed", "0"},
      {"seed=-1", "seed", "0"},
      {"seed= 12", "seed", "12"},
      {"seed=12a", "seed", "0"},
      // bools: exactly 0 or 1
      {"on_top=1", "on_top", "1"},
      {"snow=0", "snow", "0"},
      {"snow=2", "snow", "1"},
      {"snow=-1", "snow", "1"},
      {"snow=", "snow", "1"},
      {"sound= 0", "sound", "1"},
      {"festdays=00", "festdays", "1"},
      {"squirrel=0", "squirrel", "0"},
      {"snap_hint_off=1", "snap_hint_off", "1"},
      // decoration texts: the character set and at most 8192 bytes, else unchanged
      {"baubles=1.5,2;-3;", "baubles", "1.5,2;-3;"},
      {"baubles=", "baubles", ""},
      {"baubles=1,2;x", "baubles", "7;"},
      {"baubles=1,2; 3;", "baubles", "7;"},
      {"baubles=" + long_decor, "baubles", long_decor},
      {"baubles=" + long_decor + "1", "baubles", "7;"},
      {"presents_layout=0,1;", "presents_layout", "0,1;"},
      {"presents_layout=0,1;\r", "presents_layout", "8;"},
      // the language: at most 16 bytes, nothing else tested
      {"language=zh_TW", "language", "zh_TW"},
      {"language=", "language", ""},
      {"language=" + std::string(16, 'a'), "language", std::string(16, 'a')},
      {"language=" + std::string(17, 'a'), "language", "de"},
      // keys that are not stored in the settings text
      {"menorah=1", "tree_scale", "4"},
      {"v=2", "tree_scale", "4"},
      {"Tree_scale=7", "tree_scale", "4"},
      // several lines: the last accepted value wins, a last line without a line feed counts
      {"speed=3\nspeed=4", "speed", "4"},
      {"speed=3\nspeed=99\n", "speed", "3"},
      {"speed=3\r\nlights=2\n", "speed", "5"},
      {"\n\nspeed=3\n\n", "speed", "3"},
  };
  for (const Row& row : rows) {
    Settings s;
    // These presets tell a refused text from a cleared one: "baubles=1,2;x" must leave "7;", while
    // "baubles=" must give an empty text. With the default empty baubles both would look alike.
    s.baubles = "7;", s.presents_layout = "8;", s.language = "de";
    settings::parse(row.line, &s);
    // Number rows fall back to the default when refused. The row with tree_x=4294967296 must end
    // at -1: cut down to 32 bits the number would be 0, which is in range, so the range has to be
    // tested before narrowing.
    EXPECT_EQ(file_value(s, row.key), row.value) << "line \"" << row.line << "\"";
  }
}

TEST(SettingsText, ActiveProfileIndex) {
  struct Row {
    const char* text;
    int stored;  // in the record after parse
  } rows[] = {
      {"profile=0", 0}, {"profile=99", 99}, {"profile=100", 3}, {"profile=-1", 3}, {"profile=1x", 3},
  };
  for (const Row& row : rows) {
    Settings s;
    // No accepted row stores 3, so finding 3 afterwards means the line was refused.
    s.profile = 3;
    settings::parse(row.text, &s);
    // The field is read directly because serialize would clamp it to the list. Parse tests only
    // the range 0 to 99 and keeps 99 even though this record has no profiles.
    EXPECT_EQ(s.profile, row.stored) << row.text;
  }

  // serialize clamps to the list and writes the current look into the active profile only.
  struct Clamp {
    int profile;
    size_t count;
    const char* line;
  } clamps[] = {{7, 3, "profile=2"}, {-3, 3, "profile=0"}, {1, 3, "profile=1"}, {5, 0, "profile=0"}};
  for (const Clamp& c : clamps) {
    Settings s = changed_record();
    // Every profile starts with the look "old", so exactly the one that serialize overwrites can
    // be told apart.
    s.profiles.assign(c.count, Profile{"p", "old"});
    s.profile = c.profile;
    std::string text = settings::serialize(s);
    // The line feeds on both sides demand a whole line; without them "profile=2" would also be
    // found in "profile=25".
    EXPECT_NE(text.find(std::string("\n") + c.line + "\n"), std::string::npos) << c.line;
    Settings back;
    settings::parse(text, &back);
    // A count of 0 comes back as 1, since serialize writes a profile for an empty list.
    ASSERT_EQ(back.profiles.size(), std::max<size_t>(c.count, 1)) << c.line;
    for (size_t i = 0; i < back.profiles.size(); ++i) {
      // The index read back is the clamped one: 7 with three profiles was written as 2, so the
      // third profile must hold the current look and the first two "old".
      bool active = static_cast<int>(i) == back.profile;
      EXPECT_EQ(back.profiles[i].look, active ? settings::look_of(s) : "old") << c.line << ", profile " << i;
    }
  }
}

TEST(SettingsText, ProfileLines) {
  std::string two = "\xc3\xa9";  // one character of two bytes
  // The value splits at its first bar, so "a|b|c" is the name "a" and the look "b|c"; without a
  // bar the line adds no profile. Names end at 120 bytes, or earlier where that would split a
  // UTF-8 character: 119 letters and a two-byte character give 119, but 118 letters and the same
  // character fit exactly. A name made only of continuation bytes shrinks to nothing.
  struct Row {
    std::string value;  // after "prof="
    size_t count;       // profiles read
    std::string name;
    std::string look;
  } rows[] = {
      {"Baum|lights:2", 1, "Baum", "lights:2"},
      {"|", 1, "", ""},
      {"a|b|c", 1, "a", "b|c"},
      {"no bar", 0, "", ""},
      {std::string(120, 'n') + "|x", 1, std::string(120, 'n'), "x"},
      {std::string(121, 'n') + "|x", 1, std::string(120, 'n'), "x"},
      // bytes 120 and 121 are one character: the name ends before it
      {std::string(119, 'n') + two + std::string(9, 'n') + "|x", 1, std::string(119, 'n'), "x"},
      {std::string(118, 'n') + two + std::string(10, 'n') + "|x", 1, std::string(118, 'n') + two, "x"},
      {std::string(130, '\x80') + "|x", 1, "", "x"},
  };
  for (const Row& row : rows) {
    Settings s;
    settings::parse("prof=" + row.value, &s);
    ASSERT_EQ(s.profiles.size(), row.count) << row.value;
    if (row.count == 0) continue;
    EXPECT_EQ(s.profiles[0].name, row.name) << row.value;
    // Parse stores the look without checking it, so even "x" is kept; items are judged only when
    // apply_look reads them.
    EXPECT_EQ(s.profiles[0].look, row.look) << row.value;
  }
}

TEST(SettingsText, ProfileNamesAreWrittenSafely) {
  // Bars and line breaks in a name each become one space on writing. Left in, a bar would end the
  // name early and push its rest into the look, and a line feed would end the prof line.
  struct Row {
    std::string name;
    std::string read;
  } rows[] = {
      {"Mein Baum | mit Strich", "Mein Baum   mit Strich"},
      {"zwei\nZeilen\r", "zwei Zeilen "},
      {std::string(119, 'n') + "\xc3\xa9" + std::string(9, 'n'), std::string(119, 'n')},
      {std::string(120, 'n') + "|", std::string(120, 'n')},
  };
  for (const Row& row : rows) {
    Settings s;
    // The second profile is there to show damage: if the first name spilled into another line,
    // "Danach" would be lost or move to another place.
    s.profiles = {{row.name, ""}, {"Danach", ""}};
    Settings back;
    settings::parse(settings::serialize(s), &back);
    ASSERT_EQ(back.profiles.size(), 2u) << row.name;
    EXPECT_EQ(back.profiles[0].name, row.read);
    EXPECT_EQ(back.profiles[1].name, "Danach") << "a profile shifted after " << row.name;
  }
}

TEST(SettingsText, AtMostOneHundredProfilesAreRead) {
  Settings many;
  for (int i = 0; i < 102; ++i) many.profiles.push_back({"p" + std::to_string(i), "lights:1"});
  std::string text = settings::serialize(many);
  size_t lines = 0;
  // The leading line feed and the equals sign keep the count to real prof lines; "profile=" does
  // not match.
  for (size_t at = text.find("\nprof="); at != std::string::npos; at = text.find("\nprof=", at + 1)) ++lines;
  EXPECT_EQ(lines, 102u) << "a record with more profiles is written in full";
  Settings back;
  settings::parse(text, &back);
  ASSERT_EQ(back.profiles.size(), 100u);
  // The first hundred are kept, p0 to p99, and the later p100 and p101 are dropped.
  EXPECT_EQ(back.profiles.back().name, "p99");

  // Lines are appended to the list already held, within the same limit.
  Settings held;
  held.profiles.assign(99, Profile{"old", ""});
  settings::parse("prof=a|\nprof=b|\n", &held);
  ASSERT_EQ(held.profiles.size(), 100u);
  // With 99 held, "a" takes the last place and "b" finds the list full.
  EXPECT_EQ(held.profiles.back().name, "a");
}

TEST(SettingsText, EnsureProfiles) {
  struct Row {
    size_t count;
    int profile;
    size_t count_after;
    int profile_after;
  } rows[] = {{0, 0, 1, 0}, {0, 4, 1, 0}, {2, 5, 2, 1}, {2, -1, 2, 0}, {3, 1, 3, 1}};
  for (const Row& row : rows) {
    // The record's look differs from the default, so a new profile filled with default values
    // instead of the current ones would fail the comparison below.
    Settings s = changed_record();
    s.profiles.assign(row.count, Profile{"p", "kept"});
    s.profile = row.profile;
    settings::ensure_profiles(&s);
    ASSERT_EQ(s.profiles.size(), row.count_after) << row.count << " profiles, index " << row.profile;
    EXPECT_EQ(s.profile, row.profile_after) << row.count << " profiles, index " << row.profile;
    // Only a newly made profile takes the current look. Profiles already in the list keep theirs,
    // even when the index had to be moved, as from 5 to 1 with two profiles.
    EXPECT_EQ(s.profiles[0].look, row.count == 0 ? settings::look_of(s) : "kept");
    if (row.count == 0) {
      EXPECT_EQ(s.profiles[0].name, "");
    }
  }
}

TEST(LookString, ItemsAndSections) {
  // A section begins only at its full marker. In "lights:2|or" there is none, so the number reads
  // "2|or" and is refused, leaving lights at 0. In "lights:2|orn:1;2;|pr" the orn text runs to the
  // end and includes "|pr", whose characters are not allowed, so it is cleared, while the absent
  // pres keeps "8;".
  struct Row {
    std::string look;
    const char* key;    // a look key, or "orn" / "pres" for the sections, or a file key with "="
    std::string value;  // afterwards
  } rows[] = {
      // items: the number rule and the ranges of the file keys; refused or unknown items change nothing
      {"lights:99", "lights", "0"},
      {"lights:10", "lights", "10"},
      {"sqf:3", "sqf", "3"},
      {"sqf:4", "sqf", "2"},
      {"speed: 7", "speed", "7"},
      {"speed:7x", "speed", "5"},
      {"speed:", "speed", "5"},
      {"speed", "speed", "5"},
      {"lights:3,bogus:1,speed,blink:2", "blink", "2"},
      {"lights:3,bogus:1,speed,blink:2", "lights", "3"},
      {"speed:2:3", "speed", "5"},
      {",,speed:3,,", "speed", "3"},
      {"snow:0", "snow", "0"},
      {"snow:2", "snow", "1"},
      {"motif:4", "motif", "4"},
      {"motif:5", "motif", "0"},
      {"string:1", "string", "1"},
      {"dreidel:0,dreidel:1", "dreidel", "1"},
      // fields without a look key are never touched
      {"tree_scale:9,seed:5,language:x,night:3", "tree_scale=", "4"},
      {"tree_scale:9,seed:5,language:x,night:3", "seed=", "0"},
      {"tree_scale:9,seed:5,language:x,night:3", "night=", "1"},
      // sections: absent leaves the text, valid sets it, present but broken clears it
      {"lights:1", "orn", "7;"},
      {"lights:1", "pres", "8;"},
      {"|orn:1,2;|pres:", "orn", "1,2;"},
      {"|orn:1,2;|pres:", "pres", ""},
      {"|orn:5;", "orn", "5;"},
      {"|orn:5;", "pres", "8;"},
      {"|pres:5;", "orn", "7;"},
      {"|pres:5;", "pres", "5;"},
      {"lights:3|orn:1,2;x|pres:4;", "orn", ""},
      {"lights:3|orn:1,2;x|pres:4;", "pres", "4;"},
      {"lights:3|orn:1,2;x|pres:4;", "lights", "3"},
      {"|orn:1;|pres:2;x", "pres", ""},
      {"|orn:1;|pres:2;x", "orn", "1;"},
      {"|orn:" + std::string(8193, '1') + "|pres:", "orn", ""},
      {"|orn:" + std::string(8192, '1') + "|pres:", "orn", std::string(8192, '1')},
      // a look string cut inside a section marker
      {"lights:2|orn:1;2;|pr", "orn", ""},
      {"lights:2|orn:1;2;|pr", "pres", "8;"},
      {"lights:2|orn:1;2;|pr", "lights", "2"},
      {"lights:2|or", "orn", "7;"},
      {"lights:2|or", "lights", "0"},
  };
  for (const Row& row : rows) {
    Settings s;
    // Texts that are neither empty nor used by a row let a section left alone be told from one
    // that was cleared.
    s.baubles = "7;", s.presents_layout = "8;";
    settings::apply_look(&s, row.look);
    // The form of the key chooses the source: the sections come straight from the record, because
    // look_value cuts them off, and a key ending in "=" is looked up in the settings text after
    // that sign is removed, since file_value adds its own.
    std::string key = row.key, got;
    if (key == "orn")
      got = s.baubles;
    else if (key == "pres")
      got = s.presents_layout;
    else if (key.back() == '=')
      got = file_value(s, key.substr(0, key.size() - 1));
    else
      got = look_value(s, key);
    EXPECT_EQ(got, row.value) << "look \"" << row.look.substr(0, 80) << "\", " << row.key;
  }
}

TEST(LookString, RangeOfEveryItem) {
  struct Row {
    const char* key;
    int lo, hi;
  } rows[] = {
      {"lights", 0, 10}, {"blink", 0, 3},    {"speed", 1, 10},   {"topper", 0, 4},  {"motif", 0, 4},
      {"snow", 0, 1},    {"presents", 0, 1}, {"squirrel", 0, 1}, {"sqf", 1, 3},     {"menorah", 0, 1},
      {"candles", 0, 2}, {"fw", 0, 2},       {"shoot", 0, 1},    {"metal", 0, 2},   {"flick", 0, 1},
      {"embers", 0, 1},  {"cloth", 0, 2},    {"rangoli", 0, 2},  {"diyas", 0, 1},   {"kandil", 0, 1},
      {"kcol", 0, 2},    {"garland", 0, 1},  {"rlan", 0, 2},     {"glass", 0, 2},   {"crescent", 0, 1},
      {"string", 0, 1},  {"llan", 0, 2},     {"lcol", 0, 2},     {"blossom", 0, 2}, {"petals", 0, 1},
      {"oranges", 0, 1}, {"coins", 0, 1},    {"dreidel", 0, 1},
  };
  // The same number of items as in kDefaultLook. The table does not find new look keys by itself:
  // one that is added needs a row here and a higher count.
  ASSERT_EQ(std::size(rows), 33u);
  for (const Row& row : rows) {
    std::string key = row.key, before = look_value(Settings(), key);
    for (int v : {row.lo, row.hi}) {
      // A fresh record for each value, so that the result of the lower end cannot pass for that of
      // the upper.
      Settings s;
      settings::apply_look(&s, key + ":" + std::to_string(v));
      EXPECT_EQ(look_value(s, key), std::to_string(v)) << key << " " << v;
    }
    for (int v : {row.lo - 1, row.hi + 1}) {
      Settings s;
      settings::apply_look(&s, key + ":" + std::to_string(v));
      // One step outside the range must be refused, not clamped: speed:11 leaves the default 5 and
      // does not become 10.
      EXPECT_EQ(look_value(s, key), before) << key << " " << v << " accepted";
    }
  }
}

// The clamp the shell applies to a changed value is the range the stored form accepts.
TEST(SettingsRanges, ClampedAgreesWithWhatLoadAccepts) {
  struct Row {
    // A pointer to member names the field, and clamped finds the range from it, so a row needs no
    // range of its own.
    int Settings::*field;
    int value, expected;
  } rows[] = {
      {&Settings::lights, 11, 10},    {&Settings::lights, -1, 0},     {&Settings::speed, 0, 1},
      {&Settings::tree_scale, 12, 10}, {&Settings::dlg_tab, -7, -1},   {&Settings::night, 9, 8},
      {&Settings::menorah, 2, 1},     {&Settings::blossom, 3, 2},     {&Settings::profile, 250, 99},
      {&Settings::tree_x, 200000, 100000}, {&Settings::candles, 1, 1},
  };
  // Unlike parse, which ignores speed=0 and keeps the old value, clamped moves 0 to the nearest
  // end, 1. For profile the end is 99, the highest index parse accepts, whatever the length of the
  // list.
  for (const Row& r : rows) EXPECT_EQ(settings::clamped(r.field, r.value), r.expected) << r.value;
}
