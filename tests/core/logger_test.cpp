// The log: line format, truncation at start, flush per line, the 500-line tail and logging from threads.
#include "core/logger.h"

#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"

using testing_support::in_child;
using testing_support::read_file;
using testing_support::ScratchDir;

namespace {

// std::getline drops the line feeds, so "eins\n" gives one element, an empty text gives none, and
// a final line feed adds no empty element. A last line without a line feed is counted too.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

}  // namespace

TEST(Logger, LineFormatTagsAndFileLifecycle) {
  ScratchDir tmp;
  // Without old content in place, the empty file found after init would not prove that init
  // truncates.
  testing_support::write_file(tmp.path + "/Glimmerpine.log", "old content of an earlier run\n");
  std::string failure = in_child([&]() -> std::string {
    // No file is open yet, so this line goes to the in-memory tail alone. It is the first of the
    // five entries checked at the end.
    logger::info("before init");
    if (logger::file_path() != "") return "path set before init";
    logger::init(tmp.path, "Glimmerpine");
    if (logger::file_path() != tmp.path + "/Glimmerpine.log") return "path " + logger::file_path();
    if (read_file(logger::file_path()) != "") return "not truncated at start";
    logger::info("eins");
    // Flushed per line: the file holds the line before anything else happens.
    if (lines_of(read_file(logger::file_path())).size() != 1) return "line not flushed";
    logger::warn("zwei");
    logger::error("drei\nvier");
    logger::init(tmp.path + "/elsewhere", "Other");  // ignored while open
    if (logger::file_path() != tmp.path + "/Glimmerpine.log") return "second init changed the path";
    logger::shutdown();
    logger::info("after shutdown");

    std::vector<std::string> file = lines_of(read_file(tmp.path + "/Glimmerpine.log"));
    // The time and its space take 9 characters, which is why the checks below cut with substr(9).
    // The tags include their padding: 6 characters for INFO and WARN, 7 for FEHLER.
    const std::regex kLine(R"(^\d\d:\d\d:\d\d (INFO  |WARN  |FEHLER )(.*)$)");
    const char* const expected[][2] = {{"INFO  ", "eins"}, {"WARN  ", "zwei"}, {"FEHLER ", "drei"}, {"", "vier"}};
    // The count also guards the indexing below. Four lines means that neither "before init" nor
    // "after shutdown" reached the file, while "drei\nvier" takes up two lines.
    if (file.size() != 4) return "file has " + std::to_string(file.size()) + " lines";
    for (int i = 0; i < 3; ++i) {
      std::smatch m;
      if (!std::regex_match(file[i], m, kLine)) return "bad line: " + file[i];
      if (m[1] != expected[i][0] || m[2] != expected[i][1]) return "wrong line: " + file[i];
    }
    if (file[3] != "vier") return "embedded line feed not kept";

    // The tail counts messages, not file lines: "before init", "eins", "zwei", "drei\nvier" and
    // "after shutdown" make five, with the two-line message whole at index 3.
    std::vector<std::string> tail = logger::tail(100);
    if (tail.size() != 5) return "tail holds " + std::to_string(tail.size());
    if (tail.front().substr(9) != "INFO  before init") return "tail starts with " + tail.front();
    if (tail.back().substr(9) != "INFO  after shutdown") return "tail ends with " + tail.back();
    if (tail[3].find("drei\nvier") == std::string::npos) return "line feed split the tail line";
    return "";
  });
  EXPECT_EQ(failure, "");
}

TEST(Logger, TailKeepsTheNewest500Lines) {
  std::string failure = in_child([]() -> std::string {
    for (int i = 0; i < 501; ++i) logger::info("line " + std::to_string(i));
    std::vector<std::string> all = logger::tail(10000);
    if (all.size() != 500) return "holds " + std::to_string(all.size());
    if (all.front().substr(9) != "INFO  line 1") return "oldest is " + all.front();
    if (all.back().substr(9) != "INFO  line 500") return "newest is " + all.back();
    if (!logger::tail(0).empty()) return "tail(0) not empty";
    std::vector<std::string> two = logger::tail(2);
    if (two.size() != 2 || two[0].substr(9) != "INFO  line 499") return "tail(2) wrong";
    return "";
  });
  EXPECT_EQ(failure, "");
}

TEST(Logger, LinesFromManyThreadsNeverInterleave) {
  ScratchDir tmp;
  std::string failure = in_child([&]() -> std::string {
    logger::init(tmp.path, "t");
    // 8 times 400 gives 3200 lines. Thread numbers stay at one digit, as the pattern below
    // expects.
    constexpr int kThreads = 8, kLines = 400;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([t] {
        for (int i = 0; i < kLines; ++i) logger::info("thread " + std::to_string(t) + " line " + std::to_string(i));
      });
    // Lines logged after shutdown do not reach the file, so each thread has to finish first.
    for (auto& th : threads) th.join();
    logger::shutdown();
    std::vector<std::string> file = lines_of(read_file(tmp.path + "/t.log"));
    if (file.size() != kThreads * kLines) return "file has " + std::to_string(file.size()) + " lines";
    const std::regex kLine(R"(^\d\d:\d\d:\d\d INFO  thread \d line \d+$)");
    std::set<std::string> seen;
    for (const auto& l : file) {
      if (!std::regex_match(l, kLine)) return "mangled line: " + l;
      // Without the time, each logged text is unique. 3200 lines with 3200 different texts
      // therefore leave no room for a doubled or missing one.
      seen.insert(l.substr(9));
    }
    if (seen.size() != kThreads * kLines) return "lines lost or doubled";
    // The tail holds the same newest lines as the file, in the same order.
    std::vector<std::string> tail = logger::tail(500);
    if (!std::equal(tail.begin(), tail.end(), file.end() - 500)) return "tail and file disagree";
    return "";
  });
  EXPECT_EQ(failure, "");
}
