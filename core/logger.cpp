// The log file and its in-memory tail, both under one mutex so lines from threads never interleave.
#include "core/logger.h"

#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>

namespace {

// Messages get a local-time stamp, go into a bounded deque and, while a file is open, are written
// to it as well. info, warn and error differ only in the tag they hand to write_line. The file
// half alone depends on init, so lines logged before it or after shutdown still reach the tail.
constexpr size_t kTailLines = 500;

std::mutex g_m;
std::string g_path;
FILE* g_f = nullptr;
std::deque<std::string> g_tail;

void write_line(const char* tag, const std::string& text) {
  std::lock_guard<std::mutex> lock(g_m);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  std::string line = std::string(stamp) + " " + tag + " " + text;
  g_tail.push_back(line);
  if (g_tail.size() > kTailLines) g_tail.pop_front();
  if (g_f) {
    std::fwrite(line.data(), 1, line.size(), g_f);
    std::fputc('\n', g_f);
    std::fflush(g_f);
  }
}

}  // namespace

namespace logger {

void init(const std::string& folder, const std::string& name) {
  std::lock_guard<std::mutex> lock(g_m);
  if (g_f) return;
  g_path = folder + "/" + name + ".log";
  // The "e" in the mode sets close-on-exec, so a program started later does not inherit the log
  // file.
  g_f = std::fopen(g_path.c_str(), "we");
}

void shutdown() {
  std::lock_guard<std::mutex> lock(g_m);
  if (g_f) std::fclose(g_f);
  g_f = nullptr;
}

void info(const std::string& text) { write_line("INFO ", text); }
void warn(const std::string& text) { write_line("WARN ", text); }
void error(const std::string& text) { write_line("FEHLER", text); }

std::string file_path() {
  std::lock_guard<std::mutex> lock(g_m);
  return g_path;
}

std::vector<std::string> tail(size_t n) {
  std::lock_guard<std::mutex> lock(g_m);
  // Capping at the held count keeps the start iterator inside the deque: with 3 lines held,
  // tail(10) returns those 3.
  size_t take = n < g_tail.size() ? n : g_tail.size();
  return std::vector<std::string>(g_tail.end() - static_cast<std::ptrdiff_t>(take), g_tail.end());
}

}  // namespace logger
