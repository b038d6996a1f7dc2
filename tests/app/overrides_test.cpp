// The environment overrides of the interactive start, on a settings record in a child process.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "scene/tree/tree.h"
#include "support/test_support.h"

namespace {

// One case: the variable to set, and the size step, scene, light scheme and ornaments text
// expected after the overrides.
struct Row {
  const char* what;
  const char* name;
  const char* value;  // nullptr: unset
  int scale, motif, lights;
  bool keeps_baubles;
};

}  // namespace

TEST(Overrides, EmptyAndNonIntegerValuesAreUnsetAndTheLookNeverReachesTheDecoration) {
  // Too many digits for a long, where strtol would report the largest long. Such a value must
  // count as unset and keep step 4, not clamp to 10 as 99 does.
  static const std::string long_number(10000, '7');
  // Points into the string above, which must therefore outlive the table and stay unchanged.
  const char* kLongNumber = long_number.c_str();
  // The stored record: step 4, scene 2, light scheme 1, and a stored ornaments text.
  const Row rows[] = {
      // size step
      {"unset", "ZORV_SCALE", nullptr, 4, 2, 1, true},
      {"empty scale is unset", "ZORV_SCALE", "", 4, 2, 1, true},
      {"scale 7", "ZORV_SCALE", "7", 7, 2, 1, true},
      {"scale 0 clamps to 1", "ZORV_SCALE", "0", 1, 2, 1, true},
      {"scale 99 clamps to 10", "ZORV_SCALE", "99", 10, 2, 1, true},
      {"scale nan is unset", "ZORV_SCALE", "nan", 4, 2, 1, true},
      {"scale abc is unset", "ZORV_SCALE", "abc", 4, 2, 1, true},
      {"scale 1e9 is unset", "ZORV_SCALE", "1e9", 4, 2, 1, true},
      {"scale 7.5 is unset", "ZORV_SCALE", "7.5", 4, 2, 1, true},
      {"scale past the range of long is unset", "ZORV_SCALE", kLongNumber, 4, 2, 1, true},
      // scene
      {"empty motif is unset", "ZORV_MOTIF", "", 4, 2, 1, true},
      {"motif 3", "ZORV_MOTIF", "3", 4, 3, 1, true},
      {"motif 9 clamps to 4", "ZORV_MOTIF", "9", 4, 4, 1, true},
      {"motif -1 clamps to 0", "ZORV_MOTIF", "-1", 4, 0, 1, true},
      {"motif abc is unset", "ZORV_MOTIF", "abc", 4, 2, 1, true},
      {"motif 3x is unset", "ZORV_MOTIF", "3x", 4, 2, 1, true},
      {"motif past the range of long is unset", "ZORV_MOTIF", kLongNumber, 4, 2, 1, true},
      // look items
      {"look item", "ZORV_LOOK", "lights:3", 4, 2, 3, true},
      {"look item and a scene", "ZORV_LOOK", "lights:5,motif:1", 4, 1, 5, true},
      {"an out-of-range item is ignored", "ZORV_LOOK", "lights:99", 4, 2, 1, true},
      {"a decoration section is cut off", "ZORV_LOOK", "lights:3|orn:;|pres:;", 4, 2, 3, true},
      {"only a decoration section", "ZORV_LOOK", "|orn:;", 4, 2, 1, true},
      {"empty look is unset", "ZORV_LOOK", "", 4, 2, 1, true},
  };
  // Builds a real layout, so the stored ornaments text is one the program itself could have
  // written.
  tree::init(5);
  const std::string baubles = tree::serialize_baubles(tree::layout().baubles);
  // With an empty text, an override that wiped the ornaments would go unnoticed.
  ASSERT_FALSE(baubles.empty());
  for (const Row& row : rows) {
    // setenv changes the whole process, so each case runs in a child and leaves nothing behind for
    // the next one.
    std::string failure = testing_support::in_child([&] {
      // All three are cleared, because a value inherited from the caller's shell would change the
      // result of a case about another variable.
      unsetenv("ZORV_SCALE");
      unsetenv("ZORV_MOTIF");
      unsetenv("ZORV_LOOK");
      // A null value leaves the variable unset, while an empty one really sets it to nothing; the
      // two are separate cases with the same result.
      if (row.value) setenv(row.name, row.value, 1);
      // The size step is not assigned below, so the 4 expected in the table is the record's
      // default.
      Settings s;
      s.motif = 2;
      s.lights = 1;
      s.baubles = baubles;
      app::apply_env_overrides(&s);
      // All four results go into one text, so a failure also shows a side effect on a setting the
      // case did not aim at.
      std::string got = "scale " + std::to_string(s.tree_scale) + " motif " + std::to_string(s.motif) +
                        " lights " + std::to_string(s.lights) + (s.baubles == baubles ? " kept" : " changed");
      std::string want = "scale " + std::to_string(row.scale) + " motif " + std::to_string(row.motif) +
                         " lights " + std::to_string(row.lights) + (row.keeps_baubles ? " kept" : " changed");
      // The child hands its result back as text: empty means passed, anything else is the message
      // compared in the parent.
      return got == want ? std::string() : "got " + got + ", want " + want;
    });
    EXPECT_EQ(failure, "") << row.what;
  }
}
