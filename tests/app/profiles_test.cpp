// The profile panel in the running program, with the real GTK questions: a new profile, switching back,
// renaming and deleting; the active profile chosen again saves nothing; a delete question answered after a
// profile switch deletes nothing; and a hundred profiles all within reach on two screen sizes.
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "app/menu_support.h"

using menu_test::App;
using menu_test::Geometry;
using menu_test::MenuPlace;

namespace {

constexpr int kProfileRow = 2;  // of the menu

// Settings with `n` profiles (the first unnamed, then "P1", "P2", ...) and the tree near the left edge.
Settings with_profiles(int n, int active) {
  Settings s = menu_test::left_tree();
  for (int i = 0; i < n; ++i) s.profiles.push_back({i ? "P" + std::to_string(i) : "", settings::look_of(s)});
  s.profile = active;
  return s;
}

// Where the profile panel opens for `s` beside the menu at `m`, and its rows, as the program lays it out.
struct Panel {
  int x = 0, y = 0;
  app::ProfLayout layout;
};

Panel panel_for(const Settings& s, const Geometry& g, const MenuPlace& m, const SDL_Rect& area) {
  menu_test::Measure measure;
  measure.state.settings = s;
  Panel p;
  p.layout = app::prof_layout(area);
  const int row_top = static_cast<int>(6 + 2 * app::menu_row_h(false));
  int dx = 0, dy = 0;
  app::place_panel(&dx, &dy, static_cast<int>(std::ceil(p.layout.w - 1e-4f)),
                   static_cast<int>(std::ceil(p.layout.h - 1e-4f)), g.x + m.x, g.y + m.y, m.w, row_top, area, true);
  p.x = g.x + m.x + dx;
  p.y = g.y + m.y + dy;
  return p;
}

// The middle of a row of the panel in screen pixels: a profile's index, or an action code.
void row_point(const Panel& p, int code, int* x, int* y) {
  const app::ProfLayout& l = p.layout;
  if (code >= 0) {
    *x = p.x + static_cast<int>(static_cast<float>(code / l.rows) * l.cw + 40);
    *y = p.y + static_cast<int>(6 + (static_cast<float>(code % l.rows) + 0.5f) * l.rh);
  } else {
    *x = p.x + 40;
    *y = p.y + static_cast<int>(6 + static_cast<float>(l.rows) * l.rh + l.sep + (static_cast<float>(-1 - code) + 0.5f) * l.rh);
  }
}

// In one xdotool run (between runs the test server moves the pointer back to the screen's middle): rest on
// the menu's profile row, which opens the panel, then click the panel's row.
void choose(const Geometry& g, const MenuPlace& m, const Panel& p, int code) {
  menu_test::Measure measure;
  const int mx = g.x + m.x + 60, my = g.y + m.y + measure.row_middle(kProfileRow);
  int x = 0, y = 0;
  row_point(p, code, &x, &y);
  shell_test::sh("xdotool mousemove " + std::to_string(mx) + " " + std::to_string(my) + " sleep 0.3 mousemove " +
                 std::to_string(m.w + g.x + m.x + 5) + " " + std::to_string(my) + " sleep 0.1 mousemove " +
                 std::to_string(x) + " " + std::to_string(y) + " sleep 0.2 mousedown 1 sleep 0.1 mouseup 1 sleep 0.2");
}

// Reopens the menu with a right click on the tree; its new place.
MenuPlace reopen(App& app, const Geometry& g) {
  const size_t opened = app.log().rfind("Menue offen bei ");
  int x = 0, y = 0;
  menu_test::tree_point(g, &x, &y);
  menu_test::click_at(x, y, 3);
  shell_test::wait_for([&] { return app.log().rfind("Menue offen bei ") != opened; }, 5);
  return menu_test::last_menu(app);
}

std::string visible_window(const std::string& title, const std::string& besides = "") {
  std::string found;
  shell_test::wait_for([&] {
    std::istringstream ids(shell_test::sh("xdotool search --onlyvisible --name '^" + title + "$'"));
    for (std::string id; std::getline(ids, id);)
      if (!id.empty() && id != besides) found = id;
    return !found.empty();
  }, 5);
  return found;
}

// Answers the text question with `text` (replacing what it holds).
bool answer_text(const std::string& text) {
  const std::string id = visible_window("Name of the profile");
  if (id.empty()) return false;
  shell_test::sh("xdotool windowfocus --sync " + id + " sleep 0.2 key ctrl+a type '" + text + "'");
  shell_test::sh("xdotool windowfocus --sync " + id + " sleep 0.1 key Return");
  return true;
}

// Confirms the question (titled like the tree window): the answer button follows Cancel, which has the focus.
bool confirm(const std::string& tree_id) {
  const std::string id = visible_window("Glimmerpine", tree_id);
  if (id.empty()) return false;
  shell_test::sh("xdotool windowfocus --sync " + id + " sleep 0.2 key Tab sleep 0.1 key space");
  return true;
}

std::string file_bytes(const App& app) { return testing_support::read_file(app.config() + "/settings.dat"); }

// The program started with the menu open over `stored` on the shared 1920 by 1080 test screen.
class Profiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!menu_test::x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
    if (!shell_test::screen_is(1920, 1080)) GTEST_SKIP() << "placed for a 1920 by 1080 screen";
  }
  // False when the program did not come up with its menu; `gtk` tells whether it found GTK 3.
  bool start(const Settings& stored) {
    shell_test::store(app, stored);
    if (!menu_test::start_with_menu(app, &g, &m)) return false;
    tree_id = shell_test::window_id();
    gtk = app.log_has("INFO  Dialoge: GTK 3", 5);
    return true;
  }
  const SDL_Rect area = {0, 0, 1920, 1080};
  App app;
  Geometry g;
  MenuPlace m;
  std::string tree_id;
  bool gtk = false;
};

}  // namespace

// New, switch back, rename, delete: each through the panel and, where it asks, the real GTK question.
TEST_F(Profiles, NewSwitchRenameDelete) {
  ASSERT_TRUE(start(with_profiles(1, 0))) << app.log();
  if (!gtk) GTEST_SKIP() << "no GTK 3 here";

  choose(g, m, panel_for(shell_test::saved(app), g, m, area), app::kProfNew);
  ASSERT_TRUE(answer_text("Winter")) << "no question for the name\n" << app.log();
  ASSERT_TRUE(app.log_has("INFO  Profil angelegt (2)\n", 5)) << app.log();
  Settings s = shell_test::saved(app);
  ASSERT_EQ(s.profiles.size(), 2u);
  EXPECT_EQ(s.profiles[1].name, "Winter");
  EXPECT_EQ(s.profile, 1);

  m = reopen(app, g);
  choose(g, m, panel_for(s, g, m, area), 0);
  ASSERT_TRUE(app.log_has("INFO  Profil 0\n", 5)) << app.log();
  EXPECT_EQ(shell_test::saved(app).profile, 0);

  m = reopen(app, g);
  s = shell_test::saved(app);
  choose(g, m, panel_for(s, g, m, area), 1);
  ASSERT_TRUE(app.log_has("INFO  Profil 1\n", 5)) << app.log();
  m = reopen(app, g);
  s = shell_test::saved(app);
  choose(g, m, panel_for(s, g, m, area), app::kProfRename);
  ASSERT_TRUE(answer_text("Sommer")) << app.log();
  ASSERT_TRUE(shell_test::wait_for([&] { return shell_test::saved(app).profiles[1].name == "Sommer"; }, 5))
      << app.log();

  m = reopen(app, g);
  s = shell_test::saved(app);
  choose(g, m, panel_for(s, g, m, area), app::kProfDelete);
  ASSERT_TRUE(confirm(tree_id)) << app.log();
  ASSERT_TRUE(app.log_has("INFO  Profil geloescht\n", 5)) << app.log();
  s = shell_test::saved(app);
  EXPECT_EQ(s.profiles.size(), 1u);
  EXPECT_EQ(s.profile, 0);
  EXPECT_EQ(app.stop(), 0);
}

TEST_F(Profiles, ChoosingTheActiveProfileSavesNothing) {
  const Settings stored = with_profiles(3, 1);
  ASSERT_TRUE(start(stored)) << app.log();
  shell_test::wait_for([] { return false; }, 0.6);  // the first autosave of the geometry goes by
  const std::string before = file_bytes(app);
  choose(g, m, panel_for(stored, g, m, area), 1);
  ASSERT_TRUE(app.log_has("INFO  Menue zu\n", 5)) << app.log();
  shell_test::wait_for([] { return false; }, 0.6);
  EXPECT_EQ(file_bytes(app), before) << "settings.dat changed";
  EXPECT_EQ(app.log().find("INFO  Profil 1"), std::string::npos);
  EXPECT_EQ(app.stop(), 0);
}

// A delete question asked for profile 2, answered after a switch to profile 0, deletes nothing.
TEST_F(Profiles, ADeleteAnsweredAfterASwitchDeletesNothing) {
  ASSERT_TRUE(start(with_profiles(3, 2))) << app.log();
  if (!gtk) GTEST_SKIP() << "no GTK 3 here";
  Settings s = shell_test::saved(app);
  choose(g, m, panel_for(s, g, m, area), app::kProfDelete);
  ASSERT_FALSE(visible_window("Glimmerpine", tree_id).empty()) << "no confirmation\n" << app.log();
  m = reopen(app, g);
  choose(g, m, panel_for(s, g, m, area), 0);
  ASSERT_TRUE(app.log_has("INFO  Profil 0\n", 5)) << app.log();
  ASSERT_TRUE(confirm(tree_id));
  EXPECT_FALSE(app.log_has("Profil geloescht", 1.5)) << app.log();
  s = shell_test::saved(app);
  EXPECT_EQ(s.profiles.size(), 3u);
  EXPECT_EQ(s.profile, 0);
  EXPECT_EQ(app.stop(), 0);
}

// A hundred profiles fit the screen in columns, and the last one can be chosen.
TEST(ProfilesMany, AHundredProfilesAreAllWithinReach) {
  if (!menu_test::x_server()) GTEST_SKIP() << "no X server, xwininfo or xdotool";
  if (!shell_test::have("Xvfb")) GTEST_SKIP() << "no Xvfb for the second screen size";
  for (const SDL_Rect area : {SDL_Rect{0, 0, 1920, 1080}, SDL_Rect{0, 0, 1280, 800}}) {
    menu_test::OwnXServer server(area.w, area.h);
    ASSERT_FALSE(server.display.empty());
    const menu_test::UseDisplay use(server.display);
    App app;
    app.env["DISPLAY"] = server.display;
    const Settings stored = with_profiles(100, 0);
    shell_test::store(app, stored);
    Geometry g;
    MenuPlace m;
    ASSERT_TRUE(menu_test::start_with_menu(app, &g, &m)) << app.log();
    const Panel p = panel_for(stored, g, m, area);
    int x = 0, y = 0;
    row_point(p, 99, &x, &y);
    EXPECT_LT(x, area.w);
    EXPECT_LT(y, area.h);
    EXPECT_GE(p.y, 0);
    EXPECT_GE(p.x, 0) << "the panel starts off the screen";
    choose(g, m, p, 99);
    EXPECT_TRUE(app.log_has("INFO  Profil 99\n", 5)) << area.w << "\n" << app.log();
    const std::vector<menu_test::XWindow> none = menu_test::popups();
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(app.stop(), 0);
    EXPECT_EQ(shell_test::saved(app).profile, 99) << area.w;
  }
}
