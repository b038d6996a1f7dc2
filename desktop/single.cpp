// The instance lock (an advisory lock held for the life of the process) and the inbox of request files.
#include "desktop/single.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/con.h"
#include "core/paths.h"
#include "core/version.h"

namespace fs = std::filesystem;

namespace {

constexpr long long kMaxAgeUs = 60'000'000;   // an older request is stale: nobody waits for it
constexpr size_t kMaxRequestBytes = 4096;     // a request is a name and a few words

fs::path inbox() { return fs::path(paths::config_dir()) / "inbox"; }

long long now_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The leading decimal integer of a file name: blanks and a sign allowed, 0 when there are no digits.
long long stamp_of(const std::string& file_name) {
  errno = 0;
  long long v = std::strtoll(file_name.c_str(), nullptr, 10);
  return errno == ERANGE ? 0 : v;
}

// The bytes of a request file, or false when it is not a regular file that can be read.
// O_NOFOLLOW and O_NONBLOCK keep a link or a FIFO in the inbox from hanging the main loop.
bool read_request_file(const fs::path& path, std::string& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    char buf[kMaxRequestBytes];
    size_t got = 0;
    for (ssize_t n; got < sizeof buf && (n = ::read(fd, buf + got, sizeof buf - got)) != 0;) {
      if (n < 0) {
        if (errno == EINTR) continue;
        ok = false;
        break;
      }
      got += static_cast<size_t>(n);
    }
    bytes.assign(buf, got);
  }
  ::close(fd);
  return ok;
}

single::Request parse_request(const std::string& bytes) {
  single::Request r;
  size_t pos = 0;
  bool first = true;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(pos, end - pos);
    if (first)
      r.name = line;
    else if (!line.empty())
      r.args.push_back(line);
    first = false;
    pos = end + 1;
  }
  return r;
}

}  // namespace

namespace single {

bool acquire() {
  std::string path = paths::config_dir() + "/instance.lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // the descriptor stays open: the lock lives with us
  int err = errno;
  ::close(fd);
  if (err == EWOULDBLOCK) return false;
  // The log is not open yet at this point of the start, so the warning goes to standard error.
  con::eprintf("%s: Instanzsperre nicht moeglich (%s), laeuft ohne Sperre\n", kProductName, std::strerror(err));
  return true;
}

bool forward(const Request& request) {
  std::error_code ec;
  fs::create_directories(inbox(), ec);
  std::string stem = std::to_string(now_us()) + "-" + std::to_string(::getpid());
  fs::path tmp = inbox() / (stem + ".tmp");
  fs::path req = inbox() / (stem + ".req");
  FILE* f = std::fopen(tmp.c_str(), "wbe");
  if (!f) return false;
  std::string bytes = request.name + "\n";
  for (const std::string& a : request.args) bytes += a + "\n";
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) return false;
  fs::rename(tmp, req, ec);
  return !ec;
}

std::vector<Request> take() {
  std::vector<Request> result;
  std::error_code ec;
  fs::path dir = inbox();
  if (!fs::is_directory(dir, ec)) return result;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".req") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  long long now = now_us();
  for (const fs::path& path : files) {
    long long stamp = stamp_of(path.filename().string());
    std::string bytes;
    bool fresh = !(stamp > 0 && now - stamp > kMaxAgeUs);
    bool readable = fresh && read_request_file(path, bytes);
    fs::remove(path, ec);
    if (!readable) continue;
    Request r = parse_request(bytes);
    if (!r.name.empty()) result.push_back(std::move(r));
  }
  return result;
}

}  // namespace single
