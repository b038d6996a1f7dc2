// Sound: the synthesis done once at start, and the mixer's work for one second of eight voices.
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include "sound/sfx.h"
#include "sound/sfx_internal.h"

namespace {

// What `sfx::init` does on its first call: the ten bells, the rustle and the chirp.
void BM_Init(benchmark::State& state) {
  for (auto _ : state) {
    sfx::build();
    benchmark::DoNotOptimize(sfx::bell(9).data());
  }
}
BENCHMARK(BM_Init)->Unit(benchmark::kMillisecond);

// One second at 48000 Hz in calls of 1024 frames, as the device asks for it, over eight bells.
void BM_MixOneSecondOfEightVoices(benchmark::State& state) {
  SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "dummy");
  sfx::init();
  sfx::keep_device_paused(true);
  std::vector<float> out(1024);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 8; ++i) sfx::play(sfx::Sound::bell, 0.2f);
    state.ResumeTiming();
    for (int done = 0; done < sfx::kRate; done += 1024) sfx::mix(out.data(), std::min(1024, sfx::kRate - done));
    benchmark::DoNotOptimize(out.data());
    state.PauseTiming();
    while (!sfx::voices().empty()) sfx::mix(out.data(), 1024);
    state.ResumeTiming();
  }
  sfx::shutdown();
}
BENCHMARK(BM_MixOneSecondOfEightVoices)->Unit(benchmark::kMicrosecond);

}  // namespace
