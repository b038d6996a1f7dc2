// The program's log: one timestamped line per event, in the log file and in a tail of the newest lines.
#pragma once

#include <string>
#include <vector>

namespace logger {

// Opens (truncates) folder + "/" + name + ".log"; does nothing while a log file is open.
// A file that cannot be opened is not reported: lines then go to the tail only.
void init(const std::string& folder, const std::string& name);
void shutdown();

// One line each, from any thread; every line is flushed before the call returns.
void info(const std::string& text);
void warn(const std::string& text);
void error(const std::string& text);

std::string file_path();                   // "" before init
std::vector<std::string> tail(size_t n);  // the newest min(n, held) lines, oldest first

}  // namespace logger
