// Shared by the self-test's files: the check line, the two late groups and the pieces a test or a
// benchmark runs on its own.
#pragma once

#include <string>
#include <vector>

#include "scene/tree/tree.h"

namespace selftest {

constexpr int kSweepHeights[] = {110, 155, 226, 420, 1000};
constexpr int kHeightCount = 5;

// Prints one result line; a false `ok` counts one failure.
void check(bool ok, const std::string& label);
int failures();
void reset_failures();

// --- festival dates and greeting band ---

void festival_checks();

struct SweepTally {
  int layouts = 0;
  int multi_line = 0;
  int shortened_total = 0;
  int failed_total = 0;
  int shortened[kHeightCount] = {};
  int without_band[kHeightCount] = {};
  int failed[kHeightCount] = {};
  std::string first_failure;  // empty until one occurs
};

// Whether a greeting's layout is acceptable in a window `h` pixels high.
bool band_passes(const tree::BandLayout& layout, int h);
// The 25 greetings of the current catalog language.
std::vector<std::string> greetings();
// Lays out every greeting of every language at the five heights; ends with both languages on "en".
SweepTally sweep_greetings();
// Prints the summary lines and reports the check.
void report_sweep(const SweepTally& tally);

// --- the broken seal ---

// Writes `sealed` with the lowest bit of its third-last byte flipped as the settings file of `config`,
// loads the settings, and answers whether the load set exactly that file aside. False without writing
// when `sealed` is shorter than a sealed empty text or a set-aside file is already there.
bool seal_set_aside(const std::string& config, const std::string& sealed);

}  // namespace selftest
