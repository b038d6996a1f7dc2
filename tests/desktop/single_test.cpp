// The instance lock and the request inbox, with real files and a second process holding the lock.
#include "desktop/single.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace fs = std::filesystem;
using testing_support::in_child;
using testing_support::read_file;
using testing_support::ScratchDir;
using testing_support::write_file;

namespace {

// Each case runs in a child whose configuration folder is <scratch>/cfg/Glimmerpine.
std::string run_case(const ScratchDir& tmp, const std::function<std::string(const std::string& cfg)>& body) {
  // The string a body returns is the verdict: empty means the case passed, any other text names
  // the check that failed, and the callers compare it with "". The variable is set inside the
  // lambda, before the body runs, so that the first call into single already sees the scratch
  // folder.
  return in_child([&]() -> std::string {
    ::setenv("XDG_CONFIG_HOME", (tmp.path + "/cfg").c_str(), 1);
    // The folder is only named here, not created. Bodies that need it or its inbox to exist make
    // it themselves, which lets others start with nothing on disk.
    return body(tmp.path + "/cfg/Glimmerpine");
  });
}

// Microseconds since the Unix epoch as decimal text, the form request file names start with.
// Present-day values have 16 digits. A negative offset gives a stamp in the past: -61'000'000 is
// 61 seconds ago.
std::string now_stamp(long long offset_us = 0) {
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::system_clock::now().time_since_epoch()).count();
  return std::to_string(us + offset_us);
}

// Beside the inbox rather than in it, so that emptying the inbox must leave this file in place.
std::string tmp_target(const std::string& cfg) { return cfg + "/outside-request"; }

}  // namespace

// The holder is forked directly instead of through run_case because it has to stay alive, lock in
// hand, while a second child tries to acquire. Killing it then shows that the lock ends with its
// process and that a file left on disk does not block the next start.
TEST(Single, LockIsHeldByTheFirstProcessOnly) {
  ScratchDir tmp;
  fs::create_directories(tmp.path + "/cfg/Glimmerpine");
  // A holder process takes the lock and waits until it is killed.
  int ready[2];
  // Made before the fork so that both processes share it.
  ASSERT_EQ(::pipe(ready), 0);
  pid_t holder = ::fork();
  if (holder == 0) {
    ::setenv("XDG_CONFIG_HOME", (tmp.path + "/cfg").c_str(), 1);
    // The holder cannot use the test macros usefully from its own process, so it sends its result
    // as one character and then sleeps in pause, keeping the lock.
    char ok = single::acquire() ? '1' : '0';
    (void)!::write(ready[1], &ok, 1);
    ::pause();
    ::_exit(0);
  }
  char ok = 0;
  // Blocks until the holder has finished its attempt. Without this wait the second child could get
  // to the lock first.
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  EXPECT_EQ(ok, '1');
  EXPECT_EQ(run_case(tmp, [](const std::string&) -> std::string {
              if (single::acquire()) return "acquired a lock another process holds";
              // The failed attempt closed its descriptor: no descriptor of ours refers to the lock file.
              for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
                // With an error code, an entry that cannot be read as a link gives an empty path
                // instead of an exception, and an empty path never matches the lock's name.
                std::error_code ec;
                if (fs::read_symlink(e.path(), ec).filename() == "instance.lock") return "descriptor left open";
              }
              return "";
            }),
            "");
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  // With the holder gone the lock is free again.
  EXPECT_EQ(run_case(tmp, [](const std::string&) -> std::string { return single::acquire() ? "" : "not free"; }),
            "");
}

// Failing to create the lock file is not the same as finding it held: acquire must return true
// here, or an unusable configuration folder would keep the program from starting.
TEST(Single, LockFileThatCannotBeCreatedLetsTheProgramRun) {
  ScratchDir tmp;
  // A regular file where the configuration folder should be: nothing can be created below it.
  fs::create_directories(tmp.path + "/cfg");
  // A file in the folder's place makes creation fail even for root, which permission bits would
  // not.
  write_file(tmp.path + "/cfg/Glimmerpine", "not a folder");
  EXPECT_EQ(run_case(tmp, [](const std::string&) -> std::string { return single::acquire() ? "" : "refused"; }),
            "");
}

TEST(Single, ForwardWritesOneFileNamedByStampAndPid) {
  ScratchDir tmp;
  EXPECT_EQ(run_case(tmp, [](const std::string& cfg) -> std::string {
              if (!single::forward({"show", {}})) return "forward failed";
              std::vector<fs::path> files;
              for (const auto& e : fs::directory_iterator(cfg + "/inbox")) files.push_back(e.path());
              // Counts every entry, so a temporary file left beside the request fails the case
              // too.
              if (files.size() != 1) return "inbox holds " + std::to_string(files.size()) + " files";
              std::string name = files[0].filename().string();
              // A name such as 1700000000000000-4242.req matches: 16 digits of stamp, then the
              // process id.
              std::regex kName("^(\\d{16})-(\\d+)\\.req$");
              std::smatch m;
              if (!std::regex_match(name, m, kName)) return "file name " + name;
              // The body runs in the same child that called forward, so its own id is the one
              // expected.
              if (m[2] != std::to_string(::getpid())) return "pid in the name";
              if (read_file(files[0]) != "show\n") return "content";
              return "";
            }),
            "");
}

TEST(Single, TakeReadsParsesOrdersAndDeletes) {
  ScratchDir tmp;
  EXPECT_EQ(run_case(tmp, [](const std::string& cfg) -> std::string {
              // A missing inbox counts as an empty one, and reading must not create it.
              if (!single::take().empty()) return "requests without an inbox";
              if (fs::exists(cfg + "/inbox")) return "take created the inbox";
              fs::create_directories(cfg + "/inbox");
              std::string in = cfg + "/inbox/";
              // One base stamp for all files, so the order rests on exact offsets of 1 and 2
              // microseconds and not on how fast the writes follow each other.
              std::string s = now_stamp();
              // Three fresh requests with 16-digit stamps, written out of order.
              write_file(in + std::to_string(std::stoll(s) + 2) + "-1.req", "third\n");
              write_file(in + s + "-1.req", "first\na\n\nc\n");          // empty middle argument skipped
              // The last line counts as an argument even without its line feed.
              write_file(in + std::to_string(std::stoll(s) + 1) + "-1.req", "second\nno line feed");
              // The file itself was just written, so only the stamp in its name can make it too
              // old. It is deleted without being returned.
              write_file(in + now_stamp(-61'000'000) + "-1.req", "stale\n");
              write_file(in + "nodigits.req", "undated\n");              // never aged
              // An empty first line means no name, so this request and the empty file after it are
              // dropped, yet still deleted.
              write_file(in + s + "-2.req", "\nargs of a nameless request\n");
              write_file(in + s + "-3.req", "");
              // Neither this suffix nor .txt marks a request. Both files are recent, so they must
              // still be there afterwards.
              write_file(in + s + "-4.tmp", "half\n");
              write_file(in + s + "-5.txt", "other\n");
              std::vector<single::Request> got = single::take();
              struct Want {
                const char* name;
                std::vector<std::string> args;
              };
              const Want want[] = {{"first", {"a", "c"}}, {"second", {"no line feed"}}, {"third", {}},
                                   {"undated", {}}};
              // Checked before the loop, which indexes both lists with the same i.
              if (got.size() != std::size(want)) return "got " + std::to_string(got.size()) + " requests";
              for (size_t i = 0; i < got.size(); ++i)
                if (got[i].name != want[i].name || got[i].args != want[i].args) return "request " + got[i].name;
              std::vector<std::string> left;
              for (const auto& e : fs::directory_iterator(cfg + "/inbox")) left.push_back(e.path().extension());
              // Directory iteration has no fixed order, so the list is sorted before it is
              // compared.
              std::sort(left.begin(), left.end());
              if (left != std::vector<std::string>{".tmp", ".txt"}) return "wrong files left in the inbox";
              return "";
            }),
            "");
}

TEST(Single, ForwardAndTakeRoundTripArguments) {
  ScratchDir tmp;
  EXPECT_EQ(run_case(tmp, [](const std::string&) -> std::string {
              // The empty argument does not survive the trip: x, "", z comes back as x, z.
              if (!single::forward({"show", {"x", "", "z"}})) return "forward failed";
              auto got = single::take();
              if (got.size() != 1 || got[0].name != "show") return "not taken";
              if (got[0].args != std::vector<std::string>{"x", "z"}) return "arguments";
              // The first take deleted the file, so a second one finds nothing.
              return single::take().empty() ? "" : "taken twice";
            }),
            "");
}

TEST(Single, EntriesThatAreNotRegularFilesAreDeletedUnread) {
  ScratchDir tmp;
  EXPECT_EQ(run_case(tmp, [](const std::string& cfg) -> std::string {
              fs::create_directories(cfg + "/inbox");
              std::string in = cfg + "/inbox/";
              std::string s = now_stamp();
              // Opening a pipe without a writer for plain reading would block, so reading this
              // entry could hang the case.
              if (::mkfifo((in + s + "-1.req").c_str(), 0600) != 0) return "mkfifo";
              // An endless source: following this link would never reach an end of file.
              fs::create_symlink("/dev/zero", in + s + "-2.req");
              // The target holds a valid request, so following the link to it would show up as a
              // second "show" in the result.
              write_file(tmp_target(cfg), "show\n");
              fs::create_symlink(tmp_target(cfg), in + s + "-3.req");
              // A request longer than 4 KiB is cut, not read without bound.
              write_file(in + s + "-4.req", "show\n" + std::string(1 << 20, 'x') + "\n");
              auto got = single::take();
              if (got.size() != 1 || got[0].name != "show") return "got " + std::to_string(got.size());
              if (got[0].args.size() != 1 || got[0].args[0].size() > 4096) return "long request not cut";
              if (!fs::is_empty(cfg + "/inbox")) return "entries left";
              // Deleting a link must remove the link alone.
              if (!fs::exists(tmp_target(cfg))) return "the target of a link was deleted";
              return "";
            }),
            "");
}

// The inbox stays clean: leftovers of failed hand-overs age out, a folder is left alone and never taken.
TEST(Single, StaleLeftoversAreRemovedAndFoldersIgnored) {
  ScratchDir tmp;
  EXPECT_EQ(run_case(tmp, [](const std::string& cfg) -> std::string {
              std::string in = cfg + "/inbox/";
              // A non-empty folder with the request suffix: the name alone must not get it read or
              // removed.
              fs::create_directories(in + "folder.req/inside");
              fs::create_directories(in + "folder");
              write_file(in + now_stamp(-120'000'000) + "-7.tmp", "show\n");
              write_file(in + "old.txt", "x");
              write_file(in + "fresh.tmp", "show\n");
              auto two_minutes_ago = fs::file_time_type::clock::now() - std::chrono::minutes(2);
              for (const auto& e : fs::directory_iterator(in))
                if (!fs::is_directory(e.path())) fs::last_write_time(e.path(), two_minutes_ago);
              // The loop above aged this file as well. Its time is set back to now so that one
              // leftover is recent and has to stay.
              fs::last_write_time(in + "fresh.tmp", fs::file_time_type::clock::now());
              // The second round shows that what the first one left behind is not picked up later
              // either.
              for (int round = 0; round < 2; ++round)
                if (!single::take().empty()) return "a folder or a leftover was taken as a request";
              std::vector<std::string> left;
              for (const auto& e : fs::directory_iterator(in)) left.push_back(e.path().filename());
              std::sort(left.begin(), left.end());
              if (left != std::vector<std::string>{"folder", "folder.req", "fresh.tmp"}) return "left: " + left[0];
              if (!fs::exists(in + "folder.req/inside")) return "the folder's content was touched";
              return "";
            }),
            "");
}

TEST(Single, ForwardLeavesNoTemporaryFileWhenItFails) {
  ScratchDir tmp;
  EXPECT_EQ(run_case(tmp, [](const std::string& cfg) -> std::string {
              const std::string in = cfg + "/inbox/";
              fs::create_directories(in);
              // No byte may be written: the temporary file is made, its write fails (even for root).
              ::signal(SIGXFSZ, SIG_IGN);
              // With a file size limit of zero, a write that would grow a regular file raises
              // SIGXFSZ, which kills the process by default. As it is ignored, the write fails
              // with an error that forward can handle.
              struct rlimit none {0, 0};
              if (::setrlimit(RLIMIT_FSIZE, &none) != 0) return "setrlimit";
              if (single::forward({"show", {}})) return "forward without a written byte succeeded";
              for (const auto& e : fs::directory_iterator(in))
                if (e.path().extension() == ".tmp") return "temporary file left: " + e.path().filename().string();
              return "";
            }),
            "");
}

// Each row pairs a raw name with its log form. Valid UTF-8 stays, while control characters and
// invalid bytes become \xNN, and a backslash is doubled so that it cannot be mistaken for an
// escape. Output stops at 120 bytes: after 119 x's a two-byte character would make 121, so it is
// dropped whole, and after 118 a four-character escape would make 122.
TEST(Single, RequestNamesForTheLog) {
  struct Row {
    std::string name, logged;
  } rows[] = {
      {"show", "show"},
      {"zeig \xc3\xbc\xe2\x80\x94 \xf0\x9f\x8e\x84", "zeig \xc3\xbc\xe2\x80\x94 \xf0\x9f\x8e\x84"},
      {"a\x1b[31mred\r\tb", "a\\x1b[31mred\\x0d\\x09b"},
      {"back\\slash", "back\\\\slash"},
      {"bad \xff\xc3 utf8 \xed\xa0\x80 \xc0\xaf", "bad \\xff\\xc3 utf8 \\xed\\xa0\\x80 \\xc0\\xaf"},
      {"c1 \xc2\x85 control", "c1 \\xc2\\x85 control"},
      {std::string(200, 'x'), std::string(120, 'x')},
      // never cut inside a character or an escape
      {std::string(119, 'x') + "\xc3\xbc", std::string(119, 'x')},
      {std::string(118, 'x') + "\x01", std::string(118, 'x')},
  };
  for (const Row& r : rows) EXPECT_EQ(single::printable(r.name), r.logged) << r.name;
}
