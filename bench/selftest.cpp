// The whole self-test as `--selftest` runs it, and its greeting-band sweep alone (10375 layouts).
#include "selftest/selftest.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "render/text.h"
#include "selftest/selftest_internal.h"

namespace {

// Standard output goes to /dev/null while the self-test prints its lines.
struct Quiet {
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
    Quiet quiet;
    if (selftest_main() != 0) state.SkipWithError("a check failed");
  }
}
BENCHMARK(BM_Selftest)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GreetingSweep(benchmark::State& state) {
  text::shutdown();
  text::set_language("en");
  if (!text::init()) state.SkipWithError("no fonts");
  for (auto _ : state) {
    selftest::SweepTally t = selftest::sweep_greetings();
    benchmark::DoNotOptimize(t.layouts);
  }
}
BENCHMARK(BM_GreetingSweep)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
