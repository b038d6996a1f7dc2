// Playback end to end on SDL's dummy audio driver: the device's own thread calls the mixer.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <SDL3/SDL.h>

#include "sound/sfx.h"
#include "sound/sfx_internal.h"

namespace {

class Playback : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "dummy");
    sfx::init();
    sfx::set_enabled(true);
  }
  void TearDown() override {
    sfx::shutdown();
    sfx::stop_melody();
  }
};

// Waits up to 10 s for `done`; the dummy driver consumes audio at the real rate.
template <typename F>
bool eventually(F done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

TEST_F(Playback, AnEffectOpensAStreamAndTheCallbackMixesItToTheEnd) {
  sfx::play(sfx::Sound::chirp, 0.5f);
  EXPECT_TRUE(sfx::device_open());
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_TRUE(eventually([] {
    auto v = sfx::voices();
    return v.empty() || v[0].pos > 0;
  })) << "the callback never advanced the voice";
  EXPECT_TRUE(eventually([] { return sfx::voices().empty(); })) << "the chirp never ended";
}

TEST_F(Playback, TheMelodyAdvancesOnTheDevice) {
  sfx::play_melody();
  ASSERT_TRUE(sfx::device_open());
  EXPECT_TRUE(eventually([] { return sfx::voices().size() == 70 && sfx::voices()[0].pos > 0; }));
  EXPECT_TRUE(sfx::melody_playing());
  sfx::stop_melody();
  EXPECT_FALSE(sfx::melody_playing());
}

TEST_F(Playback, PlayingAndClosingWhileTheCallbackRunsNeverDeadlocks) {
  // The callback runs under SDL's stream lock and takes the voice lock; the main thread must never
  // take them the other way round. A deadlock shows as the test's timeout.
  for (int round = 0; round < 40; ++round) {
    for (int i = 0; i < 20; ++i) sfx::play(static_cast<sfx::Sound>(i % 4), 0.2f);
    sfx::play_melody();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(sfx::melody_playing());
    sfx::stop_melody();
    sfx::voices();
    if (round % 5 == 4) sfx::shutdown();
  }
}
