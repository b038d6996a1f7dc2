// One interactive instance per configuration folder: the instance lock and the inbox of request files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace single {

struct Request {
  std::string name;               // the program only ever sends "show"
  std::vector<std::string> args;
};

// True when this process may run as the instance: it holds the lock, the lock file cannot be opened at
// all, or locking failed for a reason other than another holder. False while another instance runs.
bool acquire();
// Drops `request` into the inbox; true when the file stands there under its ".req" name.
bool forward(const Request& request);
// The waiting requests, oldest first; every file taken is deleted, and one older than 60 s unread. Other
// files older than a minute (left by a failed hand-over) are removed; folders are left alone.
std::vector<Request> take();
// A request's name for the log: printable text only, anything else escaped as \xNN (a backslash as two),
// at most 120 bytes, never cut inside a character or an escape.
std::string printable(std::string_view name);

}  // namespace single
