// The XDG autostart entry: the folder choice, the ten-line entry with this installation's command, its
// atomic write, removal, and the replacement and repair done at start.
#include "desktop/autostart.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/logger.h"

namespace {

constexpr const char* kEntryName = "/Glimmerpine.desktop";
constexpr const char* kFormerEntryName = "/Frostbough.desktop";
constexpr size_t kMaxOwnPath = 4095;          // the longest path the kernel hands out for a link
constexpr size_t kMaxEntryBytes = 64 * 1024;  // an entry is a few hundred bytes; a larger file is not ours
constexpr const char* kDeletedSuffix = " (deleted)";  // the kernel's mark on a replaced program

// A variable counts only when it is set and not empty.
const char* counting(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// Snap names and Flatpak ids hold only these; anything else would reach the Exec line unquoted.
bool plain_id(const char* v) {
  for (const char* p = v; *p; ++p) {
    char c = *p;
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

const char* snap_name() {
  const char* v = counting("SNAP_NAME");
  return v && plain_id(v) ? v : nullptr;
}

const char* flatpak_id() {
  const char* v = counting("FLATPAK_ID");
  return v && plain_id(v) ? v : nullptr;
}

std::string autostart_dir() {
  const char* home = counting("SNAP") ? counting("HOME") : nullptr;
  if (!counting("SNAP")) {
    home = counting("SNAP_REAL_HOME");
    if (!home) home = counting("HOME");
  }
  return home ? std::string(home) + "/.config/autostart" : std::string();
}

// A quoted Exec argument with the key file's string escapes on top. LF, CR and TAB become escapes, so
// no byte of the path can end the Exec line.
std::string quoted(const std::string& path) {
  std::string out = "\"";
  for (char c : path) {
    switch (c) {
      case '\\': out += "\\\\\\\\"; break;
      case '"':
      case '$':
      case '`': out += "\\\\"; out += c; break;
      case '%': out += "%%"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

// The running program's path; "" when the link cannot be read whole.
std::string own_path() {
  char buf[kMaxOwnPath + 1];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
  if (n <= 0 || static_cast<size_t>(n) > kMaxOwnPath) return "";
  std::string path(buf, static_cast<size_t>(n));
  const size_t suffix = std::strlen(kDeletedSuffix);
  if (path.size() > suffix && path.compare(path.size() - suffix, suffix, kDeletedSuffix) == 0)
    path.resize(path.size() - suffix);
  return path;
}

std::string launch_command() {
  if (const char* snap = snap_name()) return snap;
  if (const char* id = flatpak_id()) return std::string("flatpak run ") + id;
  if (const char* appimage = counting("APPIMAGE")) return quoted(appimage);
  std::string self = own_path();
  return self.empty() ? "Glimmerpine" : quoted(self);
}

std::string icon() {
  if (const char* snap = snap_name()) return std::string("/snap/") + snap + "/current/meta/gui/icon.png";
  if (const char* id = flatpak_id()) return id;
  return "glimmerpine";
}

std::string entry_text(const std::string& extra) {
  std::string exec = launch_command();
  if (!extra.empty()) exec += " " + extra;
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Glimmerpine\n"
         "Comment=Animated Christmas tree for the desktop\n"
         "Exec=" + exec + "\n"
         "Icon=" + icon() + "\n"
         "Terminal=false\n"
         "Categories=Utility;Amusement;\n"
         "X-GNOME-Autostart-Delay=3\n"
         "X-GNOME-Autostart-enabled=true\n";
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

void make_dirs(const std::string& dir) {
  for (size_t i = 2; i <= dir.size(); ++i)
    if (i == dir.size() || dir[i] == '/') ::mkdir(dir.substr(0, i).c_str(), 0755);
}

bool write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The entry goes to a temporary file beside it and is renamed into place only when every byte reached
// the disk, so a full disk never leaves a cut entry behind and a failure is never taken for success.
bool write_desktop(const std::string& dir, const std::string& extra) {
  if (dir.empty()) return false;
  make_dirs(dir);
  const std::string path = dir + kEntryName;
  std::string tmp = dir + "/.Glimmerpine.desktop.XXXXXX";
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  bool ok = fd >= 0;
  if (ok) {
    ok = ::fchmod(fd, 0644) == 0 && write_all(fd, entry_text(extra)) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
  }
  if (!ok) {
    const int err = errno;
    if (fd >= 0) ::unlink(tmp.c_str());
    logger::error("Autostart not writable: " + path + ": " + std::strerror(err));
  }
  return ok;
}

// The entry's Exec text with the key file's escapes undone.
std::string unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
  }
  return out;
}

// The program named by an unescaped Exec text: the quoted first word, or the text up to the first blank.
std::string program_of(const std::string& exec) {
  std::string word;
  if (!exec.empty() && exec[0] == '"') {
    for (size_t i = 1; i < exec.size() && exec[i] != '"'; ++i) {
      if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
      word += exec[i];
    }
  } else {
    word = exec.substr(0, exec.find(' '));
  }
  std::string out;
  for (size_t i = 0; i < word.size(); ++i) {
    out += word[i];
    if (word[i] == '%' && i + 1 < word.size() && word[i + 1] == '%') ++i;
  }
  return out;
}

bool looks_like_appimage(const std::string& program) {
  if (program.find("/.mount_") != std::string::npos) return true;
  if (program.size() < 9) return false;
  return ::strncasecmp(program.c_str() + program.size() - 9, ".appimage", 9) == 0;
}

// The bytes of a regular file of at most kMaxEntryBytes; false for anything else. O_NONBLOCK keeps a FIFO
// in the entry's place from hanging the start.
bool read_entry(const std::string& path, std::string& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= static_cast<off_t>(kMaxEntryBytes);
  char buf[4096];
  while (ok && bytes.size() <= kMaxEntryBytes) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return ok && bytes.size() <= kMaxEntryBytes;
}

}  // namespace

namespace autostart {

bool enabled() {
  const std::string dir = autostart_dir();
  return !dir.empty() && exists(dir + kEntryName);
}

bool set(bool on, const std::string& extra) {
  const std::string dir = autostart_dir();
  if (dir.empty()) return false;
  if (on) {
    bool ok = write_desktop(dir, extra);
    logger::info(ok ? "Autostart enabled" : "Autostart NOT enabled");
    return ok;
  }
  const std::string path = dir + kEntryName;
  // remove() also takes an empty folder of that name; a non-empty one stays and is reported.
  if (::remove(path.c_str()) != 0 && errno != ENOENT) {
    logger::error("Autostart not removable: " + path + ": " + std::strerror(errno));
    return false;
  }
  logger::info("Autostart removed");
  return true;
}

std::string command() {
  const std::string dir = autostart_dir();
  std::string bytes;
  if (dir.empty() || !read_entry(dir + kEntryName, bytes)) return "";
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    if (bytes.compare(at, 5, "Exec=") == 0) return bytes.substr(at + 5, end - at - 5);
    at = end + 1;
  }
  return "";
}

void repair() {
  if (!enabled() || !counting("APPIMAGE")) return;
  const std::string program = program_of(unescaped(command()));
  struct stat st {};
  if (!looks_like_appimage(program) || program.find('/') == std::string::npos ||
      ::stat(program.c_str(), &st) == 0)
    return;
  // A rewrite that failed has logged why and is not announced as done.
  if (set(true, "")) logger::info("Autostart rewritten, its program was gone: " + program);
}

void migrate() {
  const std::string dir = autostart_dir();
  if (!dir.empty() && exists(dir + kFormerEntryName)) {
    // The former entry goes only once its replacement stands, so a failed write keeps the user's autostart.
    if (write_desktop(dir, "")) {
      ::remove((dir + kFormerEntryName).c_str());
      logger::info("Autostart: alter Eintrag ersetzt");
    }
  }
  repair();
}

}  // namespace autostart
