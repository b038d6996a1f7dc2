// The instance lock (an advisory lock held for the life of the process) and the inbox of request files.
#include "desktop/single.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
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
constexpr size_t kMaxLoggedBytes = 120;       // of a request's name in the log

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

// Anything but a request left in the inbox for more than a minute: a temporary file of a hand-over that
// failed half-way. Aged by its modification time, since its name need not carry a stamp.
bool stale_leftover(const fs::path& path, long long now) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  long long modified = static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000 + st.st_mtim.tv_nsec / 1000;
  return now - modified > kMaxAgeUs;
}

// The length of the UTF-8 sequence at `s` when it is one printable character (no C1 control, no surrogate,
// not overlong), else 0.
size_t printable_sequence(std::string_view s) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  size_t n = b(0) >= 0xF0 && b(0) <= 0xF4 ? 4 : b(0) >= 0xE0 ? 3 : b(0) >= 0xC2 && b(0) < 0xE0 ? 2 : 0;
  if (n == 0 || s.size() < n) return 0;
  uint32_t cp = b(0) & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  const uint32_t least[] = {0, 0, 0xA0, 0x800, 0x10000};
  if (cp < least[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return n;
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
  if (ok) fs::rename(tmp, req, ec);
  if (ok && !ec) return true;
  // Nobody would ever take a half-written hand-over.
  fs::remove(tmp, ec);
  return false;
}

std::vector<Request> take() {
  std::vector<Request> result;
  std::error_code ec;
  fs::path dir = inbox();
  if (!fs::is_directory(dir, ec)) return result;
  std::vector<fs::path> files;
  long long now = now_us();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    // A folder is never a request and cannot be taken away like one: it is left alone, not offered again.
    if (fs::is_directory(it->symlink_status(kind)) || kind) continue;
    std::error_code gone;
    if (it->path().extension() == ".req")
      files.push_back(it->path());
    else if (stale_leftover(it->path(), now))
      fs::remove(it->path(), gone);
  }
  std::sort(files.begin(), files.end());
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

std::string printable(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size();) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    size_t n = c >= 0x80 ? printable_sequence(name.substr(i)) : 1;
    std::string piece;
    if (c == '\\') {
      piece = "\\\\";
    } else if (n > 1 || (c >= 0x20 && c < 0x7F)) {
      piece = std::string(name.substr(i, n));
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      piece = hex;
      n = 1;
    }
    if (out.size() + piece.size() > kMaxLoggedBytes) break;
    out += piece;
    i += n;
  }
  return out;
}

}  // namespace single
