// Scratch folders and child processes for the tests.
#include "support/test_support.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// Gives tests throwaway folders, child processes and whole-file reading and writing. The map from
// `scratch_env` is meant for `run`, which forks, executes a program with exactly that environment
// and gathers both output streams through pipes until they close or time runs out. `in_child`
// forks too but executes nothing: it calls a closure in the copied process and sends the resulting
// string back through a pipe. Both read the pipes first and collect the child's status afterwards.
ScratchDir::ScratchDir() {
  std::string base = std::filesystem::temp_directory_path().string() + "/glimmer-test-XXXXXX";
  // `mkdtemp` overwrites the six X's in place, so it needs a writable, NUL-terminated buffer
  // rather than the string's `c_str()`.
  std::vector<char> buf(base.begin(), base.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path = buf.data();
}

ScratchDir::~ScratchDir() {
  // The `error_code` overload reports failure without throwing, which a destructor must not do.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

RunResult run(const std::string& program, const std::vector<std::string>& args,
              const std::map<std::string, std::string>& env, const std::string& cwd, double timeout_s) {
  int out_pipe[2], err_pipe[2];
  // `O_CLOEXEC` closes these descriptors at `execve`, while the `dup2` copies on 1 and 2 stay
  // open. The program thus holds no stray pipe end that would delay end of file.
  if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  // All strings are built before a pointer to one is taken, because growing the vector could move
  // them. The pointer arrays are also ready before the fork, which leaves the child only system
  // calls to make.
  std::vector<std::string> env_strings;
  for (const auto& [k, v] : env) env_strings.push_back(k + "=" + v);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out_pipe[1], 1);
    ::dup2(err_pipe[1], 2);
    int devnull = ::open("/dev/null", O_RDONLY);
    ::dup2(devnull, 0);
    // `_exit` skips the exit handlers and stdio buffers copied from the parent. A result of 126
    // means the folder could not be entered, 127 that the program could not be executed.
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);

  RunResult r;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  int open_fds = 2;
  // End of file can arrive only because the parent closed its own copies of the write ends above.
  while (open_fds > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The cast drops fractions, so less than one millisecond left already counts as expired. A
    // program killed here is reported as 128 + 9 = 137.
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      break;
    }
    if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      // A hangup is handled by reading too: buffered bytes come out first, and only a read of 0
      // closes the pipe.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[65536];
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        (i == 0 ? r.out : r.err).append(buf, static_cast<size_t>(n));
      } else {
        ::close(fds[i].fd);
        // `poll` ignores entries with a negative descriptor, so the finished stream can keep its
        // slot while the other is still read.
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) ::close(f.fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

std::string program() { return GLIMMERPINE_BIN; }

std::map<std::string, std::string> scratch_env(const std::string& home) {
  // Creates `home` itself as well if it is missing; folders that already exist are left as they
  // are.
  std::filesystem::create_directories(home + "/config");
  std::filesystem::create_directories(home + "/tmp");
  std::map<std::string, std::string> env{
      {"HOME", home},
      {"XDG_CONFIG_HOME", home + "/config"},
      {"TMPDIR", home + "/tmp"},
      {"PATH", "/usr/bin:/bin"},
      {"LANG", "C.UTF-8"},
      {"SDL_AUDIO_DRIVER", "dummy"},
      // GTK under test: no accessibility bus to wait for, no settings daemon to write to.
      {"NO_AT_BRIDGE", "1"},
      {"GSETTINGS_BACKEND", "memory"},
  };
  // The sanitizers' settings too, so that a sanitized program started by a test reads the same suppressions.
  for (const char* pass : {"DISPLAY", "XAUTHORITY", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* v = std::getenv(pass)) env[pass] = v;
  // Libraries that a sanitized program must keep loaded until its leak check (see scripts/test).
  if (const char* v = std::getenv("GLIMMERPINE_TEST_PRELOAD")) env["LD_PRELOAD"] = v;
  return env;
}

std::string in_child(const std::function<std::string()>& body) {
  int p[2];
  if (::pipe(p) != 0) return "pipe failed";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(p[0]);
    std::string failure = body();
    size_t off = 0;
    // `write` may accept only part of a long message, so the loop continues from the offset
    // reached.
    while (off < failure.size()) {
      ssize_t n = ::write(p[1], failure.data() + off, failure.size() - off);
      if (n <= 0) break;
      off += static_cast<size_t>(n);
    }
    ::_exit(failure.empty() ? 0 : 1);
  }
  ::close(p[1]);
  std::string failure;
  char buf[4096];
  // Reading to end of file comes before `waitpid`: a child whose message exceeds the pipe's
  // capacity would otherwise block in `write` while the parent waits for it to exit.
  for (ssize_t n; (n = ::read(p[0], buf, sizeof buf)) > 0;) failure.append(buf, static_cast<size_t>(n));
  ::close(p[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "child died: " + failure;
  // Covers a body that ended the process itself with a non-zero status and so sent no text.
  if (WEXITSTATUS(status) != 0 && failure.empty()) return "child failed";
  return failure;
}

std::string read_file(const std::string& path) {
  // A file that cannot be opened gives an empty string, the same result as an empty file.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace testing_support
