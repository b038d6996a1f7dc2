// The settings file: load order and fallbacks, set-aside broken seals, size limits, the backup and crash safety.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/logger.h"
#include "core/paths.h"
#include "core/save_crypt.h"
#include "core/settings.h"
#include "support/test_support.h"

using testing_support::in_child;
using testing_support::read_file;
using testing_support::ScratchDir;
using testing_support::write_file;

namespace {

// Follows links, so a dangling link counts as absent.
bool exists(const std::string& path) { return std::filesystem::exists(path); }

// Runs `body` in a child whose configuration folder is `dir`; "" when it passed.
std::string in_folder(const std::string& dir, const std::function<std::string(const std::string&)>& body) {
  // The redirection has to come before the body, because settings::load and settings::save take no
  // path and find their folder through paths. It is set in the child and so ends with it.
  return in_child([&] {
    paths::set_config_dir_for_selftest(dir);
    return body(dir + "/settings.dat");
  });
}

std::vector<std::string> warnings() {
  std::vector<std::string> out;
  // A line reads "12:34:56 WARN  text": the tag starts at 9 and the text at 15. The tail is kept
  // without an open log file, so no test here needs logger::init.
  for (const std::string& line : logger::tail(100))
    if (line.compare(9, 6, "WARN  ") == 0) out.push_back(line.substr(15));
  return out;
}

// The brackets show where one warning ends and the next begins in a failure text.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "[" + l + "]";
  return out;
}

// The records in these tests are told apart by their speed. The baubles add a second field that
// has to survive the round trip.
Settings with_speed(int speed) {
  Settings s;
  s.speed = speed;
  s.baubles = "1,2,3;";
  return s;
}

// Speed is 1 before the load, so a result of 1 means that no file supplied a value; the files in
// these tests use other speeds. Calling this also has the effects of a load: broken files are
// renamed and warnings are logged.
int speed_loaded() {
  Settings s;
  s.speed = 1;
  settings::load(&s);
  return s.speed;
}

// A sealed text of exactly `bytes` bytes that sets speed 7.
std::string sealed_of_size(size_t bytes) {
  std::string text = "speed=7\n";
  // "speed=7\n" takes 8 bytes, so the padding is `bytes` less the header less 8. `bytes` must be
  // at least that sum, or the unsigned subtraction wraps round. The padding is one long line
  // without "=", and the tests expect load to pass over it.
  text += std::string(bytes - savecrypt::kHeaderBytes - text.size(), 'x');
  return savecrypt::encrypt(text);
}

}  // namespace

TEST(SettingsFile, SaveWritesASealedPrivateFileAndKeepsTheBackup) {
  ScratchDir tmp;
  EXPECT_EQ(in_folder(tmp.path,
                      [](const std::string& file) -> std::string {
                        if (!settings::save(with_speed(3))) return "first save failed";
                        // The first save finds no earlier file, so there is nothing to back up.
                        if (exists(file + ".bak")) return "a backup after the first save";
                        if (!settings::save(with_speed(4))) return "second save failed";
                        std::string text;
                        if (savecrypt::decrypt(read_file(file + ".bak"), &text) != 0) return "backup does not unseal";
                        // The unsealed texts are compared because each seal takes a fresh nonce;
                        // sealing the same record again would give other bytes.
                        if (text != settings::serialize(with_speed(3))) return "backup is not the first text";
                        std::string bytes = read_file(file);
                        if (!savecrypt::looks_sealed(bytes)) return "saved file does not look sealed";
                        if (savecrypt::decrypt(bytes, &text) != 0 || text != settings::serialize(with_speed(4)))
                          return "file is not the second text";
                        struct stat st {};
                        // Read and write for the owner, nothing for group and others.
                        if (::stat(file.c_str(), &st) != 0 || (st.st_mode & 0777) != 0600) return "file is not 0600";
                        // Both names are used while a save is running and must be gone when it
                        // returns.
                        for (const char* left : {".tmp", ".bak.tmp"})
                          if (exists(file + left)) return std::string("left behind: ") + left;
                        if (speed_loaded() != 4) return "load did not give the saved record";
                        // Loading an intact file logs no warning, so an empty list shows that the
                        // backup was not needed.
                        if (!warnings().empty()) return "warnings: " + joined(warnings());
                        return "";
                      }),
            "");
}

TEST(SettingsFile, LoadFallsBackAndSetsAsideBrokenSeals) {
  // Good files carry speed 3 or 5 and files built by sealed_of_size carry 7. Those made from a
  // full record but meant to be refused carry 9, so a 9 after load would mean that one of them was
  // accepted.
  enum Content { kAbsent, kGood3, kGood5, kEmptyFile, kFlippedLast, kShort44, kPlain, kOtherVersion, kHuge, kLimit };
  auto bytes_of = [](Content c) -> std::string {
    switch (c) {
      case kGood3:
        return savecrypt::encrypt(settings::serialize(with_speed(3)));
      case kGood5:
        return savecrypt::encrypt(settings::serialize(with_speed(5)));
      case kEmptyFile:
        return "";
      case kFlippedLast: {
        std::string s = savecrypt::encrypt(settings::serialize(with_speed(9)));
        // The last byte belongs to the ciphertext. Changing one bit of it leaves magic, version
        // and length intact, so only the tag check can notice.
        s.back() = static_cast<char>(s.back() ^ 0x01);
        return s;
      }
      case kShort44:
        // 4 bytes of magic and 40 more: one byte short of a full header.
        return "ZORV" + std::string(40, '\x01');
      case kPlain:
        // Valid settings text without a seal. Load has to treat it like a broken seal and not read
        // it.
        return settings::serialize(with_speed(9));
      case kOtherVersion: {
        std::string s = savecrypt::encrypt(settings::serialize(with_speed(9)));
        s[4] = 2;
        return s;
      }
      case kHuge:
        // The seal itself is good, so the size alone is the reason to skip this file. One byte
        // less, as in kLimit, is accepted.
        return sealed_of_size(settings::kMaxFileBytes + 1);
      case kLimit:
        return sealed_of_size(settings::kMaxFileBytes);
      case kAbsent:
        break;
    }
    return "";
  };
  // Three outcomes are kept apart. A broken seal is set aside under a new name, while an empty or
  // oversized file is passed over and stays where it is. The backup warning appears only when the
  // backup was really loaded, so a row where both fail expects none.
  struct Row {
    const char* what;
    Content file, backup;
    int speed;            // after load; 1 when nothing was loaded
    bool file_set_aside;  // renamed to ".manipuliert-2" (an earlier copy holds ".manipuliert")
    bool backup_set_aside;
    bool backup_warning;
  } rows[] = {
      {"nothing there", kAbsent, kAbsent, 1, false, false, false},
      {"the file", kGood3, kGood5, 3, false, false, false},
      {"only a backup", kAbsent, kGood5, 5, false, false, true},
      {"last byte changed", kFlippedLast, kGood5, 5, true, false, true},
      {"44 bytes with the magic", kShort44, kAbsent, 1, true, false, false},
      {"never sealed", kPlain, kGood5, 5, true, false, true},
      {"other version", kOtherVersion, kAbsent, 1, true, false, false},
      {"both broken", kFlippedLast, kShort44, 1, true, true, false},
      {"empty file", kEmptyFile, kGood5, 5, false, false, true},
      {"empty file, no backup", kEmptyFile, kAbsent, 1, false, false, false},
      {"file over 1 MiB", kHuge, kGood5, 5, false, false, true},
      {"file and backup over 1 MiB", kHuge, kHuge, 1, false, false, false},
      {"file of exactly 1 MiB", kLimit, kGood5, 7, false, false, false},
      {"backup of exactly 1 MiB", kAbsent, kLimit, 7, false, false, true},
  };
  for (const Row& row : rows) {
    ScratchDir tmp;
    std::string failure = in_folder(tmp.path, [&](const std::string& file) -> std::string {
      // Built once and kept: a second call to bytes_of would seal with another nonce, and the
      // later comparison with the file would fail.
      std::string file_bytes = bytes_of(row.file), backup_bytes = bytes_of(row.backup);
      // kAbsent and kEmptyFile both give "", so the kind decides whether a file is written, not
      // its bytes.
      if (row.file != kAbsent) write_file(file, file_bytes);
      if (row.backup != kAbsent) write_file(file + ".bak", backup_bytes);
      // Takes the first set-aside name in advance, so the file has to move on to ".manipuliert-2".
      // The backup has names of its own, starting at settings.dat.bak.manipuliert.
      write_file(file + ".manipuliert", "an older set-aside file");
      int speed = speed_loaded();
      if (speed != row.speed) return "speed " + std::to_string(speed);

      // Filled in the order in which load has to log: the file's seal, the backup's seal, then the
      // note that the backup was loaded. The vectors are compared as a whole, so the order counts
      // as well as the text.
      std::vector<std::string> expected;
      // Checks what load did to one path: set aside with all its bytes, or left in place
      // unchanged. It also appends the expected warning, so it has to run for the file before it
      // runs for the backup.
      auto check = [&](const std::string& path, Content c, bool set_aside) -> std::string {
        if (c == kAbsent) return "";
        std::string was = c == kAbsent ? "" : (path == file ? file_bytes : backup_bytes);
        if (set_aside) {
          expected.push_back(path + ": Siegel gebrochen, beiseitegelegt");
          if (exists(path)) return path + " still in place";
          // The earlier copy of the file keeps its name; the new one takes the next number.
          const std::string aside = path == file ? path + ".manipuliert-2" : path + ".manipuliert";
          if (read_file(aside) != was) return path + " not set aside whole";
        } else if (read_file(path) != was) {
          return path + " was touched";
        }
        return "";
      };
      if (std::string f = check(file, row.file, row.file_set_aside); !f.empty()) return f;
      if (std::string f = check(file + ".bak", row.backup, row.backup_set_aside); !f.empty()) return f;
      if (read_file(file + ".manipuliert") != "an older set-aside file") return "older set-aside file touched";
      if (row.backup_warning) expected.push_back("settings.dat unlesbar, Sicherung geladen");
      if (warnings() != expected) return "warnings " + joined(warnings());
      return "";
    });
    EXPECT_EQ(failure, "") << row.what;
  }
}

TEST(SettingsFile, SealedEmptyTextChangesNothing) {
  ScratchDir tmp;
  EXPECT_EQ(in_folder(tmp.path,
                      [](const std::string& file) -> std::string {
                        std::string sealed = savecrypt::encrypt("");
                        if (sealed.size() != 45) return "sealed empty text of " + std::to_string(sealed.size());
                        write_file(file, sealed);
                        // The record holds a speed of its own before the load, so a load that
                        // reset it to defaults would be noticed.
                        Settings s = with_speed(8);
                        std::string before = settings::serialize(s);
                        settings::load(&s);
                        if (settings::serialize(s) != before) return "record changed";
                        // An empty text under a valid seal is not a broken seal, so the file must
                        // not be renamed.
                        if (read_file(file) != sealed) return "file touched";
                        if (!warnings().empty()) return "warnings " + joined(warnings());
                        return "";
                      }),
            "");
}

TEST(SettingsFile, LoadAppliesTheActiveProfilesLook) {
  // Two profiles are in the file. Index 7 lies beyond them and is brought back to 1, the last one,
  // whose look then applies.
  struct Row {
    int profile;
    int lights;  // from that profile's look
    int index;   // afterwards
  } rows[] = {{0, 4, 0}, {1, 6, 1}, {7, 6, 1}};
  for (const Row& row : rows) {
    ScratchDir tmp;
    std::string failure = in_folder(tmp.path, [&](const std::string& file) -> std::string {
      // The top-level lights=2 differs from the 4 and the 6 in the two looks, so finding 2
      // afterwards would mean that no look was applied.
      std::string text = "v=1\nlights=2\nprofile=" + std::to_string(row.profile) +
                         "\nprof=a|lights:4,menorah:1|orn:1;|pres:\nprof=b|lights:6,fw:2|orn:|pres:2;\n";
      write_file(file, savecrypt::encrypt(text));
      Settings s;
      settings::load(&s);
      if (s.lights != row.lights || s.profile != row.index) return "lights " + std::to_string(s.lights);
      // Each look leaves out one field that the other one names. Without a menorah entry the value
      // has to become 0, without an fw entry 1, and must not be carried over from elsewhere.
      bool second = row.index == 1;
      if (s.menorah != (second ? 0 : 1) || s.fw != (second ? 2 : 1)) return "look-only fields not restored";
      // The orn part of a look ends up in baubles and the pres part in presents_layout. An empty
      // part clears its field.
      if (s.baubles != (second ? "" : "1;") || s.presents_layout != (second ? "2;" : "")) return "sections";
      return "";
    });
    EXPECT_EQ(failure, "") << "profile=" << row.profile;
  }
}

// Load skips a file over the limit, so a save that large would lose the settings at the next start.
TEST(SettingsFile, SaveRefusesAFileThatLoadWouldSkip) {
  struct Row {
    size_t extra;  // bytes over the limit
    bool saved;
  } rows[] = {{0, true}, {1, false}};
  for (const Row& row : rows) {
    ScratchDir tmp;
    std::string failure = in_folder(tmp.path, [&](const std::string& file) -> std::string {
      // Two saves, so that both the file and its backup exist and can be compared after the
      // refused save.
      if (!settings::save(with_speed(3)) || !settings::save(with_speed(4))) return "setup saves failed";
      std::string file_before = read_file(file), backup_before = read_file(file + ".bak");
      Settings big = with_speed(6);
      big.profiles = {{"a", ""}, {"b", ""}};
      // Measured while both looks are still empty. Each "1" added to a look then adds one byte to
      // the text.
      size_t text = settings::serialize(big).size();
      // With a limit L, a header H and a text of T bytes, the look gets L - H - T + extra
      // characters. The sealed file then has H + T + (L - H - T + extra) = L + extra bytes.
      big.profiles[1].look.assign(settings::kMaxFileBytes - savecrypt::kHeaderBytes - text + row.extra, '1');
      if (settings::save(big) != row.saved) return "save gave " + std::to_string(!row.saved);
      if (row.saved) {
        // A file of exactly the limit is allowed on both sides: save writes it and load takes it.
        if (read_file(file).size() != settings::kMaxFileBytes) return "size " + std::to_string(read_file(file).size());
        if (speed_loaded() != 6) return "the saved file does not load";
        return "";
      }
      // The refusal has to come before the backup step; otherwise the older backup would be lost
      // for a save that never happens.
      if (read_file(file) != file_before || read_file(file + ".bak") != backup_before) return "files touched";
      if (exists(file + ".tmp") || exists(file + ".bak.tmp")) return "temporary file left";
      return "";
    });
    EXPECT_EQ(failure, "") << "over the limit by " << row.extra;
  }
}

// After the file was set aside and the backup loaded, the backup is the only good copy left.
TEST(SettingsFile, BackupSurvivesSavesAfterALoadFromIt) {
  ScratchDir tmp;
  EXPECT_EQ(in_folder(tmp.path,
                      [](const std::string& file) -> std::string {
                        if (!settings::save(with_speed(3)) || !settings::save(with_speed(4)))
                          return "setup saves failed";
                        // After two saves the backup holds speed 3 and the file speed 4.
                        std::string good = read_file(file + ".bak");
                        std::string broken = read_file(file);
                        broken.back() = static_cast<char>(broken.back() ^ 0x80);
                        write_file(file, broken);
                        // Besides giving speed 3, this load moves the broken file out of the way.
                        // The name settings.dat is free afterwards, which the next step needs.
                        if (speed_loaded() != 3) return "backup not loaded";

                        // A save that fails at its final step: a folder stands where the file goes.
                        std::filesystem::create_directories(file + "/in-the-way");
                        // A file cannot be renamed over a folder, so this save gets as far as its
                        // last step and fails there.
                        if (settings::save(with_speed(5))) return "save into a folder succeeded";
                        if (read_file(file + ".bak") != good) return "backup lost by a failing save";
                        if (exists(file + ".tmp")) return "temporary file left by the failed rename";
                        // Now nothing stands at settings.dat, and the backup is still the one with
                        // speed 3.
                        std::filesystem::remove_all(file);

                        if (!settings::save(with_speed(6))) return "save failed";
                        // With no file to copy from, the save must leave the backup alone. It
                        // still holds speed 3 while the new file holds speed 6.
                        if (read_file(file + ".bak") != good) return "backup replaced while there was no file";
                        if (speed_loaded() != 6) return "new file not loaded";
                        // This time a good file exists, so the one with speed 6 becomes the backup
                        // and the copy with speed 3 is replaced.
                        if (!settings::save(with_speed(7))) return "save failed";
                        std::string text;
                        if (savecrypt::decrypt(read_file(file + ".bak"), &text) != 0 ||
                            text != settings::serialize(with_speed(6)))
                          return "backup is not the previous file";
                        if (exists(file + ".bak.tmp")) return "temporary backup name left";
                        return "";
                      }),
            "");
}

TEST(SettingsFile, EverySetAsideCopyIsKept) {
  ScratchDir tmp;
  EXPECT_EQ(in_folder(tmp.path,
                      [](const std::string& file) -> std::string {
                        // Each round puts a new broken file in the place that the round before
                        // left free. The load is called for its renaming; its result is not used.
                        for (int n = 1; n <= 3; ++n) {
                          write_file(file, "broken " + std::to_string(n));
                          speed_loaded();
                        }
                        // The first copy has no number and the second gets -2, so the copy of
                        // round n is at index n - 1.
                        const char* names[] = {".manipuliert", ".manipuliert-2", ".manipuliert-3"};
                        for (int n = 1; n <= 3; ++n)
                          if (read_file(file + names[n - 1]) != "broken " + std::to_string(n))
                            return std::string("copy ") + names[n - 1] + " lost";
                        return "";
                      }),
            "");
}

// Whatever stands at "settings.dat", only a regular file becomes the backup.
TEST(SettingsFile, BackupIsMadeOnlyFromARegularFile) {
  // Each `put` leaves something at the path that is not a regular file itself. Reading the device
  // gives no bytes, the dangling link has no target, and a plain blocking open of the FIFO for
  // reading would wait for a writer.
  struct Row {
    const char* what;
    std::function<void(const std::string& file)> put;
  } rows[] = {
      {"a link to a device", [](const std::string& f) { std::filesystem::create_symlink("/dev/null", f); }},
      {"a dangling link", [](const std::string& f) { std::filesystem::create_symlink(f + ".nowhere", f); }},
      {"a FIFO", [](const std::string& f) { ::mkfifo(f.c_str(), 0600); }},
  };
  for (const Row& row : rows) {
    ScratchDir tmp;
    EXPECT_EQ(in_folder(tmp.path,
                        [&](const std::string& file) -> std::string {
                          if (!settings::save(with_speed(3)) || !settings::save(with_speed(4))) return "setup";
                          // The file with speed 4 replaces the backup with speed 3 and leaves
                          // settings.dat free for the odd entry.
                          std::filesystem::rename(file, file + ".bak");  // a good backup, no file
                          row.put(file);
                          const std::string before = read_file(file + ".bak");
                          if (!settings::save(with_speed(5))) return "save failed";
                          struct stat st {};
                          // lstat looks at the entry itself. stat would follow a link and report
                          // the type of its target.
                          if (::lstat((file + ".bak").c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                            return "the backup is no regular file";
                          if (read_file(file + ".bak") != before) return "backup replaced";
                          // The save has to replace the odd entry with a real file, not write
                          // through the link or into the FIFO.
                          if (speed_loaded() != 5) return "new file not loaded";
                          return "";
                        }),
              "")
        << row.what;
  }
}

// A failed save names the path and the reason, and leaves no temporary file behind.
TEST(SettingsFile, FailedSavesSayWhyAndLeaveNoTemporaryFile) {
  // The entry x inside the folder makes it non-empty. `named` differs between the rows because the
  // failing step differs: the final rename in the first, creating the temporary file in the
  // second.
  struct Row {
    const char* what;
    const char* folder;  // made in the way, relative to the folder
    const char* named;   // the path the reason names
    const char* reason;
  } rows[] = {
      {"a folder in place of the file", "settings.dat/x", "settings.dat", "Is a directory"},
      {"a folder in place of the temporary file", "settings.dat.tmp/x", "settings.dat.tmp", "Is a directory"},
  };
  for (const Row& row : rows) {
    ScratchDir tmp;
    EXPECT_EQ(in_folder(tmp.path,
                        [&](const std::string& file) -> std::string {
                          const std::string dir = file.substr(0, file.rfind('/'));
                          std::filesystem::create_directories(dir + "/" + row.folder);
                          std::string why;
                          if (settings::save(with_speed(3), &why)) return "save succeeded";
                          // The reason has to start with the full path and a colon; the system's
                          // error text may follow anywhere after that.
                          const std::string want = dir + "/" + row.named + ": ";
                          if (why.compare(0, want.size(), want) != 0 || why.find(row.reason) == std::string::npos)
                            return "reason: " + why;
                          // The two permitted names cover the folder put in the way in either row.
                          // That lets a leftover settings.dat.tmp through in the first row, so the
                          // check after the loop asks whether it is a regular file.
                          for (const auto& e : std::filesystem::directory_iterator(dir))
                            if (e.path().filename() != "settings.dat" && e.path().filename() != "settings.dat.tmp")
                              return "left behind: " + e.path().filename().string();
                          if (std::filesystem::is_regular_file(file + ".tmp")) return "temporary file left";
                          return "";
                        }),
              "")
        << row.what;
  }
  ScratchDir tmp;
  EXPECT_EQ(in_folder(tmp.path,
                      [](const std::string& file) -> std::string {
                        Settings big;
                        // 100 looks of 16000 characters make 1,600,000 bytes, well over the limit
                        // of 1,048,576 even before the names.
                        big.profiles.assign(100, Profile{std::string(120, 'n'), std::string(16000, '1')});
                        std::string why;
                        if (settings::save(big, &why)) return "an oversized file was saved";
                        // A record that is too large is reported under the name of the final file,
                        // with the limit in bytes as the reason.
                        if (why != file + ": mehr als 1048576 Bytes") return "reason: " + why;
                        return "";
                      }),
            "");
}

TEST(SettingsFile, SaveFailuresLeaveTheFileAlone) {
  ScratchDir tmp;
  EXPECT_EQ(in_folder(tmp.path,
                      [](const std::string& file) -> std::string {
                        if (!settings::save(with_speed(3))) return "setup save failed";
                        std::string before = read_file(file);
                        // A folder takes the name of the temporary file, so the save fails before
                        // it gets to settings.dat.
                        std::filesystem::create_directories(file + ".tmp");  // the temporary file cannot be made
                        if (settings::save(with_speed(4))) return "save succeeded";
                        if (read_file(file) != before) return "file changed";
                        // An unchanged file must also still load as speed 3, without help from a
                        // backup, since a single save made none.
                        if (speed_loaded() != 3) return "file no longer loads";
                        return "";
                      }),
            "");
}

// A process killed at any moment of a save leaves the previous or the new file, never a broken or no file.
TEST(SettingsFile, KillDuringSaveKeepsACompleteFile) {
  ScratchDir tmp;
  EXPECT_EQ(
      in_folder(
          tmp.path,
          [](const std::string& file) -> std::string {
            Settings base;
            base.profiles = {{"eins", ""}, {"zwei", ""}, {"drei", ""}};
            // The long sections make each save write more, so that more of the kills land in the
            // middle of one.
            base.baubles = std::string(8000, '1');
            base.presents_layout = std::string(8000, '2');
            // Load applies the look of the active profile to the record. The looks have to match
            // the base, or a correctly loaded record would differ from the one saved.
            for (Profile& p : base.profiles) p.look = settings::look_of(base);
            // Records differ in the seed alone, so the full expected text can be rebuilt from the
            // seed that was loaded.
            auto record = [&](uint32_t n) {
              Settings s = base;
              s.seed = n;
              return settings::serialize(s);
            };
            Settings first = base;
            // Matches the starting value of `done` below, so a kill before the first save of round
            // 0 has finished is also judged correctly.
            first.seed = 1;
            if (!settings::save(first)) return "first save failed";

            // Kill moments spread over a few saves' time.
            auto t0 = std::chrono::steady_clock::now();
            // Saves once more just to measure the time. A file exists by now, so the backup step
            // is included, as it is in the saves to come.
            settings::save(first);
            // At least 50 microseconds, which also keeps the divisor for the random delay from
            // becoming 0. The kill falls anywhere from 0 to just under three times this value.
            long save_us = std::max<long>(
                50,
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
            // A fixed seed gives the same sequence of draws in each run; the delays still vary
            // with the measured time.
            std::mt19937 gen(20261219);
            // Ends the test after about 40 seconds on a slow disk, even if fewer than 300 rounds
            // were done.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
            // The highest seed known to be in place. It carries over from round to round, so the
            // seeds keep rising.
            uint32_t done = 1;
            int rounds = 0;
            for (; rounds < 300 && std::chrono::steady_clock::now() < deadline; ++rounds) {
              int p[2];
              if (::pipe(p) != 0) return "pipe failed";
              pid_t pid = ::fork();
              if (pid == 0) {
                ::close(p[0]);
                // The saver has no end of its own: it saves rising seeds until the parent kills
                // it. The exit codes 3 and 4 mark a failed save and a failed report.
                for (uint32_t n = done + 1;; ++n) {
                  Settings s = base;
                  s.seed = n;
                  if (!settings::save(s)) ::_exit(3);
                  // The number is sent after save has returned, so each number the parent reads
                  // stands for a finished save.
                  if (::write(p[1], &n, sizeof n) != sizeof n) ::_exit(4);
                }
              }
              ::close(p[1]);
              ::usleep(static_cast<useconds_t>(gen() % static_cast<uint32_t>(3 * save_us)));
              ::kill(pid, SIGKILL);
              int status = 0;
              ::waitpid(pid, &status, 0);
              // An ordinary exit means that a save or a report failed. The raw status is printed,
              // so exit code 3 appears as 768.
              if (!WIFSIGNALED(status)) return "saver ended by itself, status " + std::to_string(status);
              // Reads up to the end of the pipe, which comes because the child is dead and the
              // parent has closed its own writing end. The last number stays in `done`; if the
              // child was killed before its first report, `done` keeps its old value.
              for (uint32_t n; ::read(p[0], &n, sizeof n) == sizeof n;) done = n;
              ::close(p[0]);

              Settings loaded;
              settings::load(&loaded);
              // The save that was running may or may not have renamed its file into place.
              if (loaded.seed == done + 1) done = loaded.seed;
              // If 7 was the last number reported, the file may hold 7, or 8 when the kill came
              // between the rename and the report. Any other seed means a lost or broken file.
              if (loaded.seed != done)
                return "round " + std::to_string(rounds) + ": loaded seed " + std::to_string(loaded.seed) +
                       ", last completed " + std::to_string(done);
              // The right seed alone would not reveal damage elsewhere in the record, so the whole
              // text is compared.
              if (settings::serialize(loaded) != record(done))
                return "round " + std::to_string(rounds) + ": record differs";
              // Loading from the backup would log a warning. This check therefore also fails when
              // settings.dat was missing or broken and the backup filled in for it.
              if (exists(file + ".manipuliert") || !warnings().empty()) return "a file was set aside";
            }
            return "";
          }),
      "");
}
