// The autostart entry in-process: its bytes for every kind of installation, hostile paths read back as a
// desktop reads them, the repair decisions, and failures of the file system.
#include "desktop/autostart.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/logger.h"
#include "desktop/desktop_entry_reader.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using testing_support::in_child;
using testing_support::read_file;
using testing_support::ScratchDir;
using testing_support::write_file;

namespace {

// Runs the autostart calls in child processes with a chosen environment, then compares the desktop
// file they leave in a scratch folder with expected bytes. A child answers with a string, empty
// for success, so that what went wrong inside it appears in the parent's comparison. The log is
// part of the result: its lines are joined into one text and compared whole, order included. The
// same expected text also serves as the old entry that the repair cases start from. The variables
// listed here are cleared before each case, because they decide the command, the icon and the
// folder.
constexpr const char* kVars[] = {"HOME", "SNAP", "SNAP_NAME", "SNAP_REAL_HOME", "FLATPAK_ID", "APPIMAGE",
                                 "XDG_CONFIG_HOME"};

// Runs `body` in a child whose package and home variables are exactly `vars`.
std::string with_env(const std::map<std::string, std::string>& vars, const std::function<std::string()>& body) {
  // Changing the environment inside the child leaves the test process as it was, so cases can't
  // influence each other. A variable that is not in kVars is still inherited from the test run.
  return in_child([&] {
    // Clearing comes before setting: a FLATPAK_ID or APPIMAGE inherited from the test's own start
    // would otherwise choose another rule than the case intends.
    for (const char* name : kVars) ::unsetenv(name);
    for (const auto& [k, v] : vars) ::setenv(k.c_str(), v.c_str(), 1);
    return body();
  });
}

// The texts of the log lines so far, without the time; error lines keep their tag.
std::vector<std::string> logged() {
  std::vector<std::string> texts;
  // An error line has its tag at offset 9 and is kept from there, giving "FEHLER Autostart ...".
  // In other lines the text starts at offset 15. A line shorter than its offset would make substr
  // or compare throw, so this depends on the logger's fixed line prefix.
  for (const std::string& line : logger::tail(500))
    texts.push_back(line.compare(9, 6, "FEHLER") == 0 ? line.substr(9) : line.substr(15));
  return texts;
}

// The brackets keep the line boundaries visible: two lines "a" and "b" give "[a][b]", which no
// single line "ab" can match. No lines give "", the value the tests use for "nothing was logged".
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "[" + l + "]";
  return s;
}

// Inserts both values as they are, so the caller passes them already quoted and escaped. The
// result has ten lines, each ended by a line feed, a count the quoting test relies on.
std::string entry(const std::string& exec, const std::string& icon) {
  return "[Desktop Entry]\nType=Application\nName=Glimmerpine\nComment=Animated Christmas tree for the desktop\n"
         "Exec=" + exec + "\nIcon=" + icon +
         "\nTerminal=false\nCategories=Utility;Amusement;\nX-GNOME-Autostart-Delay=3\n"
         "X-GNOME-Autostart-enabled=true\n";
}

// Read afresh on each call, because the kernel's link text changes once the running file is
// unlinked: it then ends in " (deleted)".
std::string own_path() { return fs::read_symlink("/proc/self/exe").string(); }

// Each round searches again from the start, so `to` must not contain `from`, or the loop would not
// end.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
  for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, from.size(), to);
  return s;
}

}  // namespace

// --- the entry's bytes ---

TEST(AutostartEntry, BytesForEachInstallation) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;  // "@" stands for the scratch folder
    // Passed to set() as its second argument; it lands unquoted after the command, separated by
    // one blank.
    std::string extra;
    std::string folder;  // where the entry must land, below the scratch folder
    // Both as they stand in the file, with the escapes already applied.
    std::string exec, icon;
  };
  // Quoted without escaping, so these rows hold only while the test program's own path has no
  // quote, dollar, backquote, backslash or percent in it.
  const std::string self = "\"" + own_path() + "\"";
  // Escaping happens in two layers, and the C++ literals add a third. For a\b the shell quoting
  // doubles the backslash and the key-file format doubles it again, which makes four in the file.
  // A dollar gets one backslash from the quoting, doubled to two by the key-file layer. A percent
  // is doubled because a single one starts a field code.
  const std::vector<Case> cases = {
      {"plain install: the running program, quoted", {{"HOME", "@/h"}}, "", "/h", self, "glimmerpine"},
      {"XDG_CONFIG_HOME plays no part", {{"HOME", "@/h"}, {"XDG_CONFIG_HOME", "@/x"}}, "", "/h", self,
       "glimmerpine"},
      {"extra text after a blank", {{"HOME", "@/h"}}, "--quiet", "/h", self + " --quiet", "glimmerpine"},
      {"snap: HOME, not SNAP_REAL_HOME; the snap's name and icon",
       {{"SNAP", "/snap/glimmerpine/12"}, {"SNAP_NAME", "glimmerpine"}, {"HOME", "@/snaphome"},
        {"SNAP_REAL_HOME", "@/real"}},
       "", "/snaphome", "glimmerpine", "/snap/glimmerpine/current/meta/gui/icon.png"},
      {"without SNAP, SNAP_REAL_HOME wins over HOME", {{"SNAP_REAL_HOME", "@/real"}, {"HOME", "@/h"}}, "", "/real",
       self, "glimmerpine"},
      {"flatpak: flatpak run and the id as icon", {{"FLATPAK_ID", "org.example.Glimmer_pine-1"}, {"HOME", "@/h"}},
       "", "/h", "flatpak run org.example.Glimmer_pine-1", "org.example.Glimmer_pine-1"},
      {"AppImage with a blank, a dollar and a percent",
       {{"APPIMAGE", "/opt/My Apps/Glim$mer 100%.AppImage"}, {"HOME", "@/h"}}, "", "/h",
       "\"/opt/My Apps/Glim\\\\$mer 100%%.AppImage\"", "glimmerpine"},
      {"a backslash is written as four", {{"APPIMAGE", "/opt/a\\b.AppImage"}, {"HOME", "@/h"}}, "", "/h",
       "\"/opt/a\\\\\\\\b.AppImage\"", "glimmerpine"},
      {"a snap name with a shell word is skipped for the next rule",
       {{"SNAP_NAME", "x;id"}, {"FLATPAK_ID", "org.example.App"}, {"HOME", "@/h"}}, "", "/h",
       "flatpak run org.example.App", "org.example.App"},
      {"a Flatpak id with a blank is skipped for the next rule",
       {{"FLATPAK_ID", "org.x --command=id"}, {"APPIMAGE", "/a.AppImage"}, {"HOME", "@/h"}}, "", "/h",
       "\"/a.AppImage\"", "glimmerpine"},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so an entry written by an earlier case can't pass for this
    // one's.
    ScratchDir tmp;
    std::map<std::string, std::string> env;
    for (const auto& [k, v] : c.env) env[k] = replaced(v, "@", tmp.path);
    // The three checks run in the child that called set(), since its log lives in that process.
    // Exactly one line is expected, so an extra warning fails the case too.
    EXPECT_EQ(with_env(env, [&]() -> std::string {
                if (!autostart::set(true, c.extra)) return "set failed";
                if (!autostart::enabled()) return "not enabled after set";
                if (joined(logged()) != "[Autostart enabled]") return "log: " + joined(logged());
                return "";
              }),
              "")
        << c.name;
    // The folder is checked along with the bytes: an entry written below the wrong home, or below
    // XDG_CONFIG_HOME, reads back differently from the expected text.
    EXPECT_EQ(read_file(tmp.path + c.folder + "/.config/autostart/Glimmerpine.desktop"), entry(c.exec, c.icon))
        << c.name;
  }
}

// Spelled out in full instead of through entry(), so a mistake shared by that helper and the other
// tests would show here. APPIMAGE supplies a fixed path, which makes the size independent of where
// the test program lies.
TEST(AutostartEntry, UsrBinEntryIsItsTwoHundredFortyFiveBytes) {
  ScratchDir tmp;
  ASSERT_EQ(with_env({{"HOME", tmp.path}, {"APPIMAGE", "/usr/bin/glimmerpine"}},
                     [] { return autostart::set(true, "") ? "" : "set failed"; }),
            "");
  const std::string bytes = read_file(tmp.path + "/.config/autostart/Glimmerpine.desktop");
  EXPECT_EQ(bytes.size(), 245u);
  EXPECT_EQ(bytes,
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Glimmerpine\n"
            "Comment=Animated Christmas tree for the desktop\n"
            "Exec=\"/usr/bin/glimmerpine\"\n"
            "Icon=glimmerpine\n"
            "Terminal=false\n"
            "Categories=Utility;Amusement;\n"
            "X-GNOME-Autostart-Delay=3\n"
            "X-GNOME-Autostart-enabled=true\n");
  // The mask keeps the nine read, write and execute bits, so the comparison is about 0644 alone.
  EXPECT_EQ(fs::status(tmp.path + "/.config/autostart/Glimmerpine.desktop").permissions() & fs::perms::all,
            fs::perms(0644));
}

// A program replaced while it runs (an upgrade) is named by its path, without the kernel's mark.
TEST(AutostartEntry, ReplacedProgramIsNamedWithoutDeletedMark) {
  // The test plays two parts. The parent copies its own program and starts the copy with a filter
  // for this same test and with this variable set; the copy then takes this branch.
  if (std::getenv("GLIMMER_AUTOSTART_DELETED_CHILD")) {
    // Linux keeps an unlinked program running, so only the link text changes. The path has to be
    // read before the unlink, while it still names the file; the next line reads it again to prove
    // that the mark is there.
    ASSERT_EQ(::unlink(own_path().c_str()), 0);
    ASSERT_NE(own_path().find(" (deleted)"), std::string::npos);
    ASSERT_TRUE(autostart::set(true, ""));
    // Keeps the copy out of the parent's part below, which would try to copy a file that is now
    // gone.
    return;
  }
  ScratchDir tmp;
  // A copy is unlinked, so the real test program stays in place for the other tests.
  const std::string copy = tmp.path + "/bin/test_desktop";
  fs::create_directories(tmp.path + "/bin");
  fs::copy_file(own_path(), copy);
  auto r = testing_support::run(
      copy, {"--gtest_filter=AutostartEntry.ReplacedProgramIsNamedWithoutDeletedMark"},
      {{"HOME", tmp.path}, {"GLIMMER_AUTOSTART_DELETED_CHILD", "1"}, {"PATH", "/usr/bin:/bin"}});
  // A failed assertion in the copy reaches this process as a non-zero exit code, with its output
  // as the message.
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(read_file(tmp.path + "/.config/autostart/Glimmerpine.desktop"), entry("\"" + copy + "\"", "glimmerpine"));
}

// --- quoting: hostile paths read back by a desktop and by the repair ---

TEST(AutostartQuoting, HostilePathsReadBackAsOnePath) {
  if (!entry_reader::glib()) GTEST_SKIP() << "libglib-2.0.so.0 is not installed";
  // Each name holds something that one of the layers treats specially. Written raw,
  // "line\nExec=id" would add a second Exec line, and "\s" would be read back as a blank. None
  // contains a slash, because each is also created as a real file name below.
  const std::vector<std::string> names = {
      "two  blanks", "dollar $HOME", "back`id`quote", "double \" quote", "back\\slash", "trailing\\",
      "percent %f %% %", "single ' quote", "semi;colon", "and & amp", "pipe | bar", "paren (sub) $(id)",
      "line\nfeed", "line\nExec=id", "carriage\rreturn", "tab\tstop", "Tännchen ✨ ёлка", "\\s not a blank",
      "all \"$`\\%'\n\r\t;&|()",
  };
  for (const std::string& name : names) {
    ScratchDir tmp;
    fs::create_directories(tmp.path + "/apps");
    const std::string path = tmp.path + "/apps/" + name + ".AppImage";
    const std::string file = tmp.path + "/.config/autostart/Glimmerpine.desktop";
    std::map<std::string, std::string> env{{"HOME", tmp.path}, {"APPIMAGE", path}};
    ASSERT_EQ(with_env(env, [] { return autostart::set(true, "") ? "" : "set failed"; }), "") << name;
    const std::string bytes = read_file(file);
    // Ten is the line count of an ordinary entry; a raw line feed from the path would raise it.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 10) << name;
    EXPECT_EQ(bytes.back(), '\n') << name;
    // Each match swaps six characters for one and so shortens the text by five. One Exec line
    // makes the sizes equal after adding 5; two would leave a difference of five.
    EXPECT_EQ(replaced(bytes, "\nExec=", "#").size() + 5, bytes.size()) << name;  // one Exec line
    std::string error;
    std::vector<std::string> words = entry_reader::exec_words(bytes, error);
    EXPECT_EQ(error, "") << name;
    // One word equal to the path shows that neither blanks nor shell characters split or changed
    // it.
    EXPECT_EQ(words, std::vector<std::string>{path}) << name;

    // The repair reads the same path back: it leaves the entry alone while that file exists, and names
    // exactly that path once it is gone.
    env["APPIMAGE"] = tmp.path + "/now-here.AppImage";
    // set() ran without this file being there; the repair looks for it, so it has to exist before
    // the first call and be gone before the second.
    write_file(path, "");
    EXPECT_EQ(with_env(env, [] { autostart::repair(); return joined(logged()); }), "") << name;
    fs::remove(path);
    // The rewrite logs "Autostart enabled" first and its own line after it. The path appears in
    // its raw form, so this also checks that the repair undid every escape.
    EXPECT_EQ(with_env(env, [] { autostart::repair(); return joined(logged()); }),
              "[Autostart enabled][Autostart rewritten, its program was gone: " + path + "]")
        << name;
  }
}

// --- repair: which entries are rewritten ---

TEST(AutostartRepair, RewritesOnlyAGoneAppImageWhileRunningFromOne) {
  struct Case {
    const char* name;
    std::string exec;      // "@" stands for the scratch folder
    bool appimage_start;   // APPIMAGE set for this start
    std::string old_program;  // logged as gone; "" when nothing may happen
  };
  // The long row traced: the file holds a\\\\b\sc\\$d%%. The key-file layer turns that into a\\b
  // c\$d%%, the shell quoting into a\b c$d%%, and the percent rule into a\b c$d%. The rows with ""
  // each miss one condition for a rewrite: a start from an AppImage, a program that looks like
  // one, a file that is gone, a path with a folder, or an Exec line at all.
  const std::vector<Case> cases = {
      {"quoted AppImage gone", "\"@/gone/Glimmerpine.AppImage\"", true, "@/gone/Glimmerpine.AppImage"},
      {"unquoted with arguments: the first word", "@/gone/G.appimage --x", true, "@/gone/G.appimage"},
      {"suffix compared without regard to case", "\"@/gone/G.APPIMAGE\"", true, "@/gone/G.APPIMAGE"},
      {"an AppImage's mount folder", "\"/tmp/.mount_Glimm0x/AppRun\"", true, "/tmp/.mount_Glimm0x/AppRun"},
      {"escapes undone before the words", "\"@/gone/a\\\\\\\\b\\sc\\\\$d%%.AppImage\"", true,
       "@/gone/a\\b c$d%.AppImage"},
      {"not started from an AppImage", "\"@/gone/Glimmerpine.AppImage\"", false, ""},
      {"a plain program that is gone", "\"@/gone/glimmerpine\"", true, ""},
      {"an AppImage that still exists", "\"@/here/Glimmerpine.AppImage\"", true, ""},
      {"no folder in the name", "Glimmerpine.AppImage", true, ""},
      {"no Exec line", "", true, ""},
  };
  for (const Case& c : cases) {
    ScratchDir tmp;
    fs::create_directories(tmp.path + "/.config/autostart");
    fs::create_directories(tmp.path + "/here");
    write_file(tmp.path + "/here/Glimmerpine.AppImage", "");
    const std::string file = tmp.path + "/.config/autostart/Glimmerpine.desktop";
    const std::string exec = replaced(c.exec, "@", tmp.path);
    // An empty exec stands for an entry that has no Exec line, not for one with an empty value.
    const std::string before = c.exec.empty() ? "[Desktop Entry]\nName=Other\n" : entry(exec, "glimmerpine");
    write_file(file, before);
    std::map<std::string, std::string> env{{"HOME", tmp.path}};
    const std::string running = tmp.path + "/here/Glimmerpine.AppImage";
    // Left unset otherwise, and with_env clears an inherited value, so the row for a start outside
    // an AppImage really has none.
    if (c.appimage_start) env["APPIMAGE"] = running;
    const std::string log = with_env(env, [] { autostart::repair(); return joined(logged()); });
    if (c.old_program.empty()) {
      EXPECT_EQ(log, "") << c.name;
      // The bytes are compared as well as the log, so a silent rewrite would be noticed.
      EXPECT_EQ(read_file(file), before) << c.name;
    } else {
      EXPECT_EQ(log, "[Autostart enabled][Autostart rewritten, its program was gone: " +
                         replaced(c.old_program, "@", tmp.path) + "]")
          << c.name;
      // The whole entry is written anew for the running AppImage; arguments of the old command,
      // such as "--x", are not carried over.
      EXPECT_EQ(read_file(file), entry("\"" + running + "\"", "glimmerpine")) << c.name;
    }
  }
}

TEST(AutostartCommand, FirstExecLineOrNothing) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string command;
  };
  // The command comes back as raw bytes: quotes and a trailing carriage return are kept, and
  // nothing is unescaped. "Exec=" counts only directly at the start of a line, so a leading blank
  // or "X-" rules a line out.
  const std::vector<Case> cases = {
      {"the first of two", "[Desktop Entry]\nExec=first\nExec=second\n", "first"},
      {"a last line without line feed", "[Desktop Entry]\nExec=\"/a b\" --x", "\"/a b\" --x"},
      {"a carriage return stays part of the line", "Exec=a\r\n", "a\r"},
      {"only at the start of a line", "X-Exec=no\n Exec=no\n", ""},
      {"empty file", "", ""},
  };
  for (const Case& c : cases) {
    ScratchDir tmp;
    fs::create_directories(tmp.path + "/.config/autostart");
    write_file(tmp.path + "/.config/autostart/Glimmerpine.desktop", c.bytes);
    EXPECT_EQ(with_env({{"HOME", tmp.path}}, [&]() -> std::string {
                std::string got = autostart::command();
                return got == c.command ? "" : "got [" + got + "]";
              }),
              "")
        << c.name;
  }
  // A FIFO in the entry's place is not waited for.
  ScratchDir tmp;
  fs::create_directories(tmp.path + "/.config/autostart");
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here. A
  // plain open in command() would hang the test.
  ASSERT_EQ(::mkfifo((tmp.path + "/.config/autostart/Glimmerpine.desktop").c_str(), 0600), 0);
  EXPECT_EQ(with_env({{"HOME", tmp.path}},
                     [] { return autostart::enabled() && autostart::command().empty() ? "" : "fifo"; }),
            "");
}

// --- removal and failures ---

TEST(AutostartFailures, ReportedAndNeverTakenForSuccess) {
  {
    SCOPED_TRACE("no home folder: false, nothing logged");
    // With HOME and SNAP_REAL_HOME both cleared there is no folder to work in. All three calls
    // must answer false, and migrate() must stay silent too.
    EXPECT_EQ(with_env({}, [] {
                bool quiet = !autostart::set(true, "") && !autostart::set(false, "") && !autostart::enabled();
                autostart::migrate();
                return quiet && logged().empty() ? "" : "log: " + joined(logged());
              }),
              "");
  }
  {
    SCOPED_TRACE("removing a missing entry is no error");
    ScratchDir tmp;
    // Success means that no entry is left, whether or not there was one, so the removal line is
    // logged here as well.
    EXPECT_EQ(with_env({{"HOME", tmp.path}},
                       [] { return autostart::set(false, "") ? joined(logged()) : "false"; }),
              "[Autostart removed]");
  }
  {
    SCOPED_TRACE("removing an entry");
    ScratchDir tmp;
    EXPECT_EQ(with_env({{"HOME", tmp.path}}, [] {
                bool ok = autostart::set(true, "") && autostart::enabled() && autostart::set(false, "") &&
                          !autostart::enabled();
                return ok ? joined(logged()) : "failed";
              }),
              "[Autostart enabled][Autostart removed]");
  }
  {
    SCOPED_TRACE("the autostart folder is a regular file");
    ScratchDir tmp;
    fs::create_directories(tmp.path + "/.config");
    // A file where the folder should be makes every path below it fail with "Not a directory", for
    // any user, which permission bits would not do for root.
    write_file(tmp.path + "/.config/autostart", "not a folder");
    const std::string path = tmp.path + "/.config/autostart/Glimmerpine.desktop";
    EXPECT_EQ(with_env({{"HOME", tmp.path}},
                       [] { return autostart::set(true, "") || autostart::enabled() ? "true" : joined(logged()); }),
              "[FEHLER Autostart not writable: " + path + ": Not a directory][Autostart NOT enabled]");
    EXPECT_EQ(read_file(tmp.path + "/.config/autostart"), "not a folder");
  }
  {
    SCOPED_TRACE("the entry's name is a non-empty folder");
    ScratchDir tmp;
    const std::string path = tmp.path + "/.config/autostart/Glimmerpine.desktop";
    fs::create_directories(path);
    // The file inside keeps the folder from being removed, so writing and removing both fail, each
    // with its own system error.
    write_file(path + "/keep", "x");
    EXPECT_EQ(with_env({{"HOME", tmp.path}}, [] {
                return autostart::set(true, "") || autostart::set(false, "") ? "true" : joined(logged());
              }),
              "[FEHLER Autostart not writable: " + path + ": Is a directory][Autostart NOT enabled]"
              "[FEHLER Autostart not removable: " + path + ": Directory not empty]");
    EXPECT_EQ(read_file(path + "/keep"), "x");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path + "/.config/autostart"), fs::directory_iterator()), 1);
    // A former entry stays while its replacement cannot be written, so the user keeps an autostart.
    const std::string former = tmp.path + "/.config/autostart/Frostbough.desktop";
    write_file(former, "[Desktop Entry]\n");
    // migrate() reports only the write error here; the "Autostart NOT enabled" line that set()
    // adds is absent.
    EXPECT_EQ(with_env({{"HOME", tmp.path}}, [] { autostart::migrate(); return joined(logged()); }),
              "[FEHLER Autostart not writable: " + path + ": Is a directory]");
    EXPECT_EQ(read_file(former), "[Desktop Entry]\n");
  }
  {
    SCOPED_TRACE("an empty folder of the entry's name is removed");
    ScratchDir tmp;
    fs::create_directories(tmp.path + "/.config/autostart/Glimmerpine.desktop");
    EXPECT_EQ(with_env({{"HOME", tmp.path}}, [] { return autostart::set(false, "") ? "" : "false"; }), "");
    EXPECT_FALSE(fs::exists(tmp.path + "/.config/autostart/Glimmerpine.desktop"));
  }
}

// On a full file system the write fails, is reported, and the entry that stood there stays whole.
TEST(AutostartFailures, FullFileSystemKeepsThePreviousEntry) {
  ScratchDir tmp;
  const std::string mnt = tmp.path + "/full";
  fs::create_directories(mnt);
  std::string result = in_child([&]() -> std::string {
    // A private mount namespace, so the small file system is seen by this child only.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0)
      return std::string("skip: ") + std::strerror(errno);
    // with_env is not used here because the home lies on the file system mounted just above, so
    // the variables are cleared by hand.
    for (const char* name : kVars) ::unsetenv(name);
    ::setenv("HOME", mnt.c_str(), 1);
    ::setenv("APPIMAGE", "/old/Glimmerpine.AppImage", 1);
    if (!autostart::set(true, "")) return "first write failed";
    const std::string file = mnt + "/.config/autostart/Glimmerpine.desktop";
    const std::string before = read_file(file);
    int fd = ::open((mnt + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
    std::string block(4096, 'x');
    // Writes until the system refuses another block. With 64 KiB in total, at most sixteen blocks
    // of 4096 bytes fit.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
    ::setenv("APPIMAGE", "/new/Glimmerpine.AppImage", 1);
    // APPIMAGE now names another path, so a write that did get through would change the bytes
    // compared next.
    if (autostart::set(true, "")) return "write on a full file system reported as success";
    if (read_file(file) != before) return "previous entry changed";
    std::vector<std::string> log = logged();
    if (log.size() != 3 || log[1] != "FEHLER Autostart not writable: " + file + ": No space left on device" ||
        log[2] != "Autostart NOT enabled")
      return "log: " + joined(log);
    // A repair that cannot write is not announced as done.
    autostart::repair();
    // The old AppImage doesn't exist, so the repair does try. Its failed write adds the same two
    // lines again, 3 + 2 = 5, and no "rewritten" line follows.
    if (logged().size() != 5 || logged().back() != "Autostart NOT enabled") return "repair: " + joined(logged());
    // The filler lies at the top of the mount, so the entry itself is the one name expected in
    // this folder.
    size_t left = std::distance(fs::directory_iterator(mnt + "/.config/autostart"), fs::directory_iterator());
    return left == 1 ? "" : "temporary file left behind";
  });
  // Mounting needs rights that many test environments lack; the system's reason is shown in the
  // skip message.
  if (result.rfind("skip: ", 0) == 0) GTEST_SKIP() << "no private tmpfs can be mounted here (" << result << ")";
  EXPECT_EQ(result, "");
}
