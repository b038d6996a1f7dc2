// The autostart entry from outside: the built program started without a display (it ends after the
// start-up steps that need none), with a scratch home holding former, current or stale entries.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "desktop/desktop_entry_reader.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::ScratchDir;
using testing_support::write_file;

namespace {

struct Home {
  ScratchDir dir;
  std::map<std::string, std::string> env = testing_support::scratch_env(dir.path);
  Home() {
    env.erase("DISPLAY");
    env.erase("XAUTHORITY");
    fs::create_directories(autostart());
  }
  std::string autostart() const { return dir.path + "/.config/autostart"; }
  std::string entry_file() const { return autostart() + "/Glimmerpine.desktop"; }
  std::string former_file() const { return autostart() + "/Frostbough.desktop"; }
  std::string log() const { return read_file(dir.path + "/config/Glimmerpine/Glimmerpine.log"); }
  // Starts `program` (the built one unless named) and returns its log.
  std::string start(const std::string& program = testing_support::program()) const {
    testing_support::run(program, {}, env, dir.path, 30);
    return log();
  }
};

std::string entry(const std::string& exec) {
  return "[Desktop Entry]\nType=Application\nName=Glimmerpine\nComment=Animated Christmas tree for the desktop\n"
         "Exec=" + exec + "\nIcon=glimmerpine\nTerminal=false\nCategories=Utility;Amusement;\n"
         "X-GNOME-Autostart-Delay=3\nX-GNOME-Autostart-enabled=true\n";
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(AutostartProgram, FormerEntryIsReplacedAtStart) {
  for (bool current_too : {false, true}) {
    SCOPED_TRACE(current_too ? "both entries present" : "only the former entry");
    Home home;
    write_file(home.former_file(), "[Desktop Entry]\nExec=frostbough\n");
    if (current_too) write_file(home.entry_file(), "[Desktop Entry]\nExec=stale\n");
    const std::string log = home.start();
    EXPECT_TRUE(has(log, "INFO  Autostart: alter Eintrag ersetzt")) << log;
    EXPECT_FALSE(has(log, "Autostart enabled")) << log;
    EXPECT_FALSE(fs::exists(home.former_file()));
    EXPECT_EQ(read_file(home.entry_file()), entry("\"" + testing_support::program() + "\""));
  }
}

TEST(AutostartProgram, GoneAppImageEntryIsRepairedOnce) {
  Home home;
  const std::string stale = entry("\"/gone/Glimmerpine-1.0.0.AppImage\"");
  write_file(home.entry_file(), stale);
  {
    SCOPED_TRACE("not started from an AppImage: nothing changes");
    const std::string log = home.start();
    EXPECT_FALSE(has(log, "Autostart")) << log;
    EXPECT_EQ(read_file(home.entry_file()), stale);
  }
  const std::string appimage = home.dir.path + "/My Apps/Glimmerpine 100%.AppImage";
  fs::create_directories(home.dir.path + "/My Apps");
  write_file(appimage, "");
  home.env["APPIMAGE"] = appimage;
  home.env["APPDIR"] = "/tmp/.mount_Glimmer";
  {
    SCOPED_TRACE("started from an AppImage: rewritten with the running one");
    const std::string log = home.start();
    EXPECT_TRUE(has(log, "INFO  Autostart rewritten, its program was gone: /gone/Glimmerpine-1.0.0.AppImage"))
        << log;
    EXPECT_EQ(read_file(home.entry_file()), entry("\"" + home.dir.path + "/My Apps/Glimmerpine 100%%.AppImage\""));
  }
  {
    SCOPED_TRACE("the next start finds its own AppImage and leaves the entry alone");
    const std::string before = read_file(home.entry_file());
    const std::string log = home.start();
    EXPECT_FALSE(has(log, "Autostart")) << log;
    EXPECT_EQ(read_file(home.entry_file()), before);
  }
}

// A program in a folder whose name holds a line feed and a second Exec line gets an entry of exactly ten
// lines whose one command is the program itself.
TEST(AutostartProgram, LineFeedInTheProgramsPathStaysInsideTheCommand) {
  Home home;
  const std::string folder = home.dir.path + "/x\nExec=/bin/sh -c id";
  fs::create_directories(folder);
  const std::string program = folder + "/glimmerpine";
  fs::copy_file(testing_support::program(), program);
  write_file(home.former_file(), "[Desktop Entry]\n");
  const std::string log = home.start(program);
  ASSERT_TRUE(has(log, "Autostart: alter Eintrag ersetzt")) << log;
  const std::string bytes = read_file(home.entry_file());
  EXPECT_EQ(bytes, entry("\"" + home.dir.path + "/x\\nExec=/bin/sh -c id/glimmerpine\""));
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 10);
  if (!entry_reader::glib()) GTEST_SKIP() << "libglib-2.0.so.0 is not installed";
  std::string error;
  EXPECT_EQ(entry_reader::exec_words(bytes, error), std::vector<std::string>{program}) << error;
}

// A program whose own path is longer than the kernel hands out is named by its bare name.
TEST(AutostartProgram, UnreadableOwnPathFallsBackToTheName) {
  Home home;
  write_file(home.former_file(), "[Desktop Entry]\n");
  std::vector<std::string> strings;
  for (const auto& [k, v] : home.env) strings.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (std::string& s : strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  const std::string source = testing_support::program(), deep = home.dir.path + "/deep";
  fs::create_directories(deep);
  pid_t pid = ::fork();
  if (pid == 0) {
    // Twenty folders of 250 characters: more than 4096 bytes from the root, reached one step at a time.
    if (::chdir(deep.c_str()) != 0) ::_exit(126);
    const std::string step(250, 'd');
    for (int i = 0; i < 20; ++i)
      if (::mkdir(step.c_str(), 0755) != 0 || ::chdir(step.c_str()) != 0) ::_exit(126);
    std::error_code ec;
    if (!fs::copy_file(source, "glimmerpine", ec)) ::_exit(126);
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0), ::dup2(null, 1), ::dup2(null, 2);
    char* argv[] = {const_cast<char*>("./glimmerpine"), nullptr};
    ::execve("./glimmerpine", argv, envp.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 126) << status;
  EXPECT_TRUE(has(home.log(), "Autostart: alter Eintrag ersetzt")) << home.log();
  EXPECT_EQ(read_file(home.entry_file()), entry("Glimmerpine"));
  // The file system's own tools walk a tree deeper than a path can name.
  EXPECT_EQ(std::system(("rm -rf '" + deep + "'").c_str()), 0);
}
