// The whole self-test as `--selftest` runs it, and its greeting-band sweep alone (10375 layouts).
#include "selftest/selftest.h"

#include <cmath>
#include <string>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "core/i18n.h"
#include "render/text.h"
#include "scene/tree/tree.h"
#include "scene/units.h"
#include "selftest/selftest_internal.h"

namespace {

// Standard output goes to /dev/null while the self-test prints its lines.
struct Quiet {
  // This initializer runs before the constructor body, so it duplicates the real standard output
  // before descriptor 1 is redirected.
  int saved = ::dup(1);
  Quiet() {
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(null, 1);
    ::close(null);
  }
  ~Quiet() {
    ::dup2(saved, 1);
    ::close(saved);
  }
};

void BM_Selftest(benchmark::State& state) {
  for (auto _ : state) {
    // Lives for one iteration: descriptor 1 points back at the real output before the next one
    // starts.
    Quiet quiet;
    if (selftest_main() != 0) state.SkipWithError("a check failed");
  }
}
// A fixed three iterations replaces the library's own search for a count that fills its minimum
// time.
BENCHMARK(BM_Selftest)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GreetingSweep(benchmark::State& state) {
  // Shutting down first makes `init` start afresh, whatever an earlier benchmark left loaded. If
  // it fails, the skipped state makes the loop below run zero times.
  text::shutdown();
  text::set_language("en");
  if (!text::init()) state.SkipWithError("no fonts");
  for (auto _ : state) {
    selftest::SweepTally t = selftest::sweep_greetings();
    benchmark::DoNotOptimize(t.layouts);
  }
}
BENCHMARK(BM_GreetingSweep)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reference: the same layouts with the engine asked for every measure the search makes.
float snapped(float px) { return std::round(2 * px) / 2; }
// Sizes are rounded to the nearest half pixel before measuring: 13.3 doubles to 26.6, rounds to 27
// and gives 13.5. All three callbacks round alike, so width, line height and ink rows belong to
// the same size.
int text_w(const std::string& text, float px) { return text::measure(text, snapped(px), true); }
int line_h(float px) { return text::line_height(snapped(px)); }
void ink(const std::string& text, float px, int* top, int* bottom) {
  text::ink_rows(text, snapped(px), true, top, bottom);
}

void BM_GreetingSweepUnkept(benchmark::State& state) {
  text::shutdown();
  text::set_language("en");
  if (!text::init()) state.SkipWithError("no fonts");
  for (auto _ : state) {
    int fitting = 0;
    for (int i = 0; i < i18n::count(); ++i) {
      // The texts and the text engine each hold their own language, so both are switched before
      // the greetings are laid out.
      i18n::set_language(i18n::code_at(i));
      text::set_language(i18n::code_at(i));
      for (const std::string& g : selftest::greetings())
        for (int h : selftest::kSweepHeights)
          fitting +=
              tree::band_layout(g, scene::kWidth * static_cast<float>(h), static_cast<float>(h), text_w, line_h, ink).fits;
    }
    // Using the count keeps the compiler from dropping the layouts.
    benchmark::DoNotOptimize(fitting);
  }
  // The loop ends on the last language in the list; both settings go back to English for whatever
  // runs next.
  i18n::set_language("en");
  text::set_language("en");
}
BENCHMARK(BM_GreetingSweepUnkept)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
