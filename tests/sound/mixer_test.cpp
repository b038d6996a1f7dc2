// The mixer and the melody clock, driven by hand: a paused dummy device, a clock the test sets, and the
// mixing step called directly, so nothing waits and no sound card is needed.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <SDL3/SDL.h>

#include "core/logger.h"
#include "sound/sfx.h"
#include "sound/sfx_internal.h"
#include "support/test_support.h"

namespace {

// The time the sound code sees, in milliseconds. It moves only when a test assigns it, and SetUp
// puts it back to 1000 because it outlives the single test.
uint64_t g_fake_ms = 0;
uint64_t fake_ticks() { return g_fake_ms; }

// The sound code is free functions over state shared by the whole process, so the fixture sets its
// switches before a test and undoes them afterwards. With the device paused, the tests' own mix
// calls are what moves the voices, which makes exact positions predictable.
class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before any test can open the device, since SDL picks the audio driver when its audio
    // part starts.
    SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "dummy");
    sfx::init();
    g_fake_ms = 1000;
    sfx::set_tick_source(fake_ticks);
    sfx::keep_device_paused(true);
    sfx::set_enabled(true);
  }
  // Some tests end with voices sounding, the melody running or sound switched off; without this
  // the next test would inherit that.
  void TearDown() override {
    sfx::shutdown();
    sfx::stop_melody();
    sfx::set_enabled(true);
    sfx::keep_device_paused(false);
    sfx::set_tick_source(nullptr);
  }
};

// Mixes `frames` frames in calls of at most `chunk`, as the device's callback would.
std::vector<float> mix_frames(int frames, int chunk = 1024) {
  std::vector<float> out(static_cast<size_t>(frames));
  // The last call takes what is left: 12000 frames in chunks of 700 are 17 full calls and one of
  // 100. Voices carry on from call to call, so the chunk size must not change the result.
  for (int done = 0; done < frames; done += chunk) sfx::mix(out.data() + done, std::min(chunk, frames - done));
  return out;
}

// Mixes a tenth of a second at a time until no voice is left. The fake clock stands still
// meanwhile, so the quiet time of the device does not grow. The guard ends the loop should a voice
// never finish.
void drain() {
  for (int guard = 0; !sfx::voices().empty() && guard < 10000; ++guard) mix_frames(4800);
}

// Finds a bell by the address of its buffer. The -1 for a foreign buffer lies below every expected
// range, so the caller's lower bound check fails on it.
int bell_index(const std::vector<float>* buf) {
  for (int k = 0; k < 10; ++k)
    if (buf == &sfx::bell(k)) return k;
  return -1;
}

// Counts the voices that fall under the limit on effects; melody notes are voices too but are left
// out.
size_t effect_count() {
  size_t n = 0;
  for (const sfx::Voice& v : sfx::voices()) n += !v.melody;
  return n;
}

// Compares just the end of a line, so whatever precedes the level and text does not matter. The
// length test must come first, as the unsigned subtraction would wrap around for a shorter line.
// Looks back over at most 500 lines.
int count_log_lines(const std::string& tail_end) {
  int n = 0;
  for (const std::string& line : logger::tail(500))
    if (line.size() >= tail_end.size() && line.compare(line.size() - tail_end.size(), tail_end.size(), tail_end) == 0)
      ++n;
  return n;
}

}  // namespace

TEST_F(Mixer, EachEffectBecomesItsVoices) {
  struct Case {
    const char* what;
    sfx::Sound sound;
    float gain;
    std::vector<float> gains;
    std::vector<double> waits;       // samples before each voice starts
    const std::vector<float>* buf;   // the one buffer, or nullptr for a drawn bell
    int first_bell, last_bell;       // the range a drawn bell comes from
  };
  const Case cases[] = {
      {"bell", sfx::Sound::bell, 1.0f, {0.7f}, {0}, nullptr, 0, 9},
      {"bell, soft", sfx::Sound::bell, 0.5f, {0.35f}, {0}, nullptr, 0, 9},
      {"chime", sfx::Sound::chime, 1.0f, {0.55f, 0.45f, 0.35f, 0.25f}, {0, 3360, 6720, 10080}, nullptr, 4, 8},
      {"unknown value plays the chime", static_cast<sfx::Sound>(7), 2.0f, {1.1f, 0.9f, 0.7f, 0.5f},
       {0, 3360, 6720, 10080}, nullptr, 4, 8},
      {"negative value plays the chime", static_cast<sfx::Sound>(-1), 1.0f, {0.55f, 0.45f, 0.35f, 0.25f},
       {0, 3360, 6720, 10080}, nullptr, 4, 8},
      {"rustle", sfx::Sound::rustle, 0.8f, {0.8f}, {0}, &sfx::rustle(), 0, 0},
      {"chirp", sfx::Sound::chirp, 0.3f, {0.3f}, {0}, &sfx::chirp(), 0, 0},
  };
  for (const Case& c : cases) {
    std::set<int> drawn;
    // Repeated because the bells are drawn at random: one round could stay inside the range by
    // luck and would say nothing about the spread.
    for (int round = 0; round < 30; ++round) {
      sfx::play(c.sound, c.gain);
      auto v = sfx::voices();
      ASSERT_EQ(v.size(), c.gains.size()) << c.what;
      for (size_t k = 0; k < v.size(); ++k) {
        EXPECT_FLOAT_EQ(v[k].gain, c.gains[k]) << c.what << " voice " << k;
        // A negative position counts the samples still to wait. The chime's second voice starts at
        // -3360, which is 70 ms at 48000 samples a second.
        EXPECT_EQ(v[k].pos, -c.waits[k]) << c.what << " voice " << k;
        EXPECT_FALSE(v[k].melody) << c.what;
        if (c.buf) {
          EXPECT_EQ(v[k].buf, c.buf) << c.what;
        } else {
          int b = bell_index(v[k].buf);
          EXPECT_GE(b, c.first_bell) << c.what;
          EXPECT_LE(b, c.last_bell) << c.what;
          drawn.insert(b);
        }
      }
      // Empties the mixer so that the next round again finds the voices of one play alone.
      drain();
    }
    // The bells are drawn afresh each time: fewer than five different ones in 30 draws would be a
    // chance below one in a billion.
    if (!c.buf) {
      // For the chime the range 4 to 8 holds just five bells, so every one of them must turn up.
      EXPECT_GE(drawn.size(), 5u) << c.what;
    }
  }
}

TEST_F(Mixer, VoicesSumAndTheSumIsSoftClipped) {
  const float gain = 3.0f;
  sfx::play(sfx::Sound::rustle, gain);
  sfx::play(sfx::Sound::chirp, gain);
  const auto& r = sfx::rustle();
  const auto& c = sfx::chirp();
  // The length of the chirp, 17280 frames, is used because the rustle is longer, 52800; both
  // buffers can then be indexed by i throughout.
  auto out = mix_frames(static_cast<int>(c.size()), 1000);
  float loudest_sum = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    // Added up in the order of the plays, in float and starting from zero, to follow the mixer's
    // rounding closely.
    float sum = 0.0f + r[i] * gain + c[i] * gain;
    loudest_sum = std::max(loudest_sum, std::fabs(sum));
    ASSERT_FLOAT_EQ(out[i], std::tanh(sum)) << "frame " << i;
    ASSERT_LT(std::fabs(out[i]), 1.0f) << "frame " << i;
  }
  // The case is only worth something when the sum went past full scale.
  EXPECT_GT(loudest_sum, 1.2f);
}

TEST_F(Mixer, DelayedVoicesStartOnTheirSample) {
  sfx::play(sfx::Sound::chime, 1.0f);
  // A copy taken before mixing, so its positions still hold the start delays when the expected sum
  // is worked out below.
  const auto v = sfx::voices();
  ASSERT_EQ(v.size(), 4u);
  // Calls of 700 frames, so every start falls inside a call rather than on its edge.
  auto out = mix_frames(12000, 700);
  for (int i = 0; i < 12000; ++i) {
    float sum = 0.0f;
    for (const sfx::Voice& voice : v) {
      // Turns the waiting position back into a start frame: -3360 becomes 3360. The last voice
      // starts at 10080, so 12000 frames cover all four starts.
      int start = static_cast<int>(-voice.pos);
      if (i >= start) sum += (*voice.buf)[static_cast<size_t>(i - start)] * voice.gain;
    }
    ASSERT_FLOAT_EQ(out[static_cast<size_t>(i)], std::tanh(sum)) << "frame " << i;
  }
}

// With a chirp of 17280 samples, the third case ends 280 frames into its second call and the
// fourth 2280 frames into its last. A voice must vanish in the very call that plays its last
// sample, and the rest of that call must be exactly zero, as tanh(0) is 0.
TEST_F(Mixer, AFinishedVoiceIsRemovedAndFallsSilent) {
  const int len = static_cast<int>(sfx::chirp().size());
  struct Case {
    const char* what;
    std::vector<int> calls;  // frames per mixing call
  };
  const Case cases[] = {
      {"one call of exactly its length", {len}},
      {"one frame short, then the last", {len - 1, 1}},
      {"ends inside a call", {len - 280, 1000}},
      {"many small calls", {5000, 5000, 5000, 5000}},
  };
  for (const Case& c : cases) {
    sfx::play(sfx::Sound::chirp, 1.0f);
    int done = 0;
    for (int n : c.calls) {
      std::vector<float> out(static_cast<size_t>(n));
      sfx::mix(out.data(), n);
      for (int i = 0; i < n; ++i)
        if (done + i >= len) {
          ASSERT_EQ(out[static_cast<size_t>(i)], 0.0f) << c.what << " frame " << done + i;
        }
      done += n;
      auto v = sfx::voices();
      if (done < len) {
        ASSERT_EQ(v.size(), 1u) << c.what;
        // While it sounds, the position equals the number of frames mixed so far, however they
        // were split into calls.
        EXPECT_EQ(v[0].pos, done) << c.what;
      } else {
        EXPECT_TRUE(v.empty()) << c.what;
      }
    }
  }
}

// The limit is tested once, before an effect is added, and the effect goes in whole or not at all.
// With 16 playing a chime still adds its four voices and makes 20; with 17 playing nothing is
// added.
TEST_F(Mixer, MoreThanSixteenEffectVoicesDropTheNewEffect) {
  struct Case {
    const char* what;
    int rustles_before;
    bool melody_before;
    sfx::Sound sound;
    size_t effects_after;
  };
  const Case cases[] = {
      {"15 playing: added", 15, false, sfx::Sound::rustle, 16},
      {"16 playing: added", 16, false, sfx::Sound::rustle, 17},
      {"17 playing: dropped", 17, false, sfx::Sound::rustle, 17},
      {"16 playing: a chime adds all four", 16, false, sfx::Sound::chime, 20},
      {"17 playing: a chime is dropped", 17, false, sfx::Sound::chime, 17},
      {"melody notes do not count", 16, true, sfx::Sound::bell, 17},
  };
  for (const Case& c : cases) {
    // Started first, so that its 70 notes are already in the voice list when the rustles are
    // counted.
    if (c.melody_before) sfx::play_melody();
    for (int i = 0; i < c.rustles_before; ++i) sfx::play(sfx::Sound::rustle, 0.1f);
    ASSERT_EQ(effect_count(), static_cast<size_t>(std::min(c.rustles_before, 17))) << c.what;
    sfx::play(c.sound, 0.1f);
    EXPECT_EQ(effect_count(), c.effects_after) << c.what;
    // Clears effects and melody between cases; leftovers would upset the next case's starting
    // count.
    sfx::shutdown();
    sfx::stop_melody();
  }
}

TEST_F(Mixer, TheDeviceClosesAfterThreeQuietSeconds) {
  enum Action { play, drain_all, idle };
  struct Step {
    const char* what;
    Action action;
    // An absolute clock value, not a step. It even goes back from 9000 to 4000, because what
    // matters is its distance from the last play.
    uint64_t ms;
    bool open_after;
  };
  // Closing needs both no voice left and more than 3000 ms since the last play, not since the last
  // sound ended. That is why 9000 keeps the device open while the chirp is unmixed, and 4001
  // closes it after the play at 1000. The steps build on each other, so their order matters.
  const Step steps[] = {
      {"a play opens the device", play, 1000, true},
      {"a voice still sounds long after", idle, 9000, true},
      {"quiet now, but the play was exactly 3000 ms ago", drain_all, 4000, true},
      {"exactly 3000 ms: stays open", idle, 4000, true},
      {"more than 3000 ms: closes", idle, 4001, false},
      {"the next play opens it again", play, 5000, true},
      {"quiet, 2999 ms", drain_all, 7999, true},
      {"still 2999 ms", idle, 7999, true},
      {"3001 ms", idle, 8001, false},
      {"idle with nothing open stays closed", idle, 20000, false},
  };
  for (const Step& s : steps) {
    g_fake_ms = s.ms;
    switch (s.action) {
      case play: sfx::play(sfx::Sound::chirp, 0.5f); break;
      case drain_all: drain(); break;
      case idle: sfx::idle(); break;
    }
    EXPECT_EQ(sfx::device_open(), s.open_after) << s.what;
    // Closing also lets go of the audio part of SDL.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO) != 0, s.open_after) << s.what;
  }
}

TEST_F(Mixer, SoundOffPlaysNothingAndKeepsTheLastPlayTime) {
  g_fake_ms = 1000;
  sfx::play(sfx::Sound::chirp, 1.0f);
  drain();
  sfx::set_enabled(false);
  EXPECT_FALSE(sfx::enabled());
  // Late enough to tell the two outcomes apart: had these plays counted, the idle call at 4001
  // would come just 501 ms after them and leave the device open.
  g_fake_ms = 3500;
  for (sfx::Sound s : {sfx::Sound::bell, sfx::Sound::chime, sfx::Sound::rustle, sfx::Sound::chirp})
    sfx::play(s, 1.0f);
  sfx::play_melody();
  EXPECT_TRUE(sfx::voices().empty());
  EXPECT_FALSE(sfx::melody_playing());
  EXPECT_EQ(sfx::melody_notes_since(), 0);
  // The plays while off did not count as plays: 3001 ms after the last real one the device closes.
  g_fake_ms = 4001;
  sfx::idle();
  EXPECT_FALSE(sfx::device_open());
  // And with the device closed, sound off opens nothing.
  sfx::play(sfx::Sound::bell, 1.0f);
  EXPECT_FALSE(sfx::device_open());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(Mixer, SwitchingSoundOffStopsTheMelody) {
  sfx::play_melody();
  // Moves the first melody note and the first bass note past their start; the notes still waiting
  // are the ones that switching off removes.
  mix_frames(100);
  sfx::set_enabled(false);
  EXPECT_FALSE(sfx::melody_playing());
  EXPECT_EQ(sfx::voices().size(), 2u);  // the first melody note and the first bass note ring out
}

TEST_F(Mixer, TheMelodyIsScheduledNoteByNote) {
  sfx::play_melody();
  const auto v = sfx::voices();
  // The 46 melody notes come first in the list and the 24 bass notes after them, so bass note i is
  // v[46 + i].
  ASSERT_EQ(v.size(), 46u + 24u);
  // The carol's first notes are G5 A5 G5 E5; the bass starts on C4 and moves to G3 on its fifth note.
  EXPECT_EQ(v[0].buf, &sfx::note_buf(19));
  EXPECT_EQ(v[1].buf, &sfx::note_buf(21));
  EXPECT_EQ(v[3].buf, &sfx::note_buf(16));
  EXPECT_EQ(v[46].buf, &sfx::note_buf(0));
  EXPECT_EQ(v[46 + 4].buf, &sfx::note_buf(7));
  EXPECT_EQ(v[46 + 8].buf, &sfx::note_buf(5));
  double onset_samples = 0;
  for (size_t j = 0; j < 46; ++j) {
    EXPECT_TRUE(v[j].melody);
    EXPECT_FLOAT_EQ(v[j].gain, 0.62f);
    EXPECT_EQ(v[j].pos, -onset_samples) << "note " << j;
    // A unit is 9600 samples, or 200 ms. A note starts where the units of all earlier ones end, so
    // the sum grows after the comparison.
    onset_samples += sfx::kSilentNight[j].units * 9600.0;
  }
  for (size_t i = 0; i < 24; ++i) {
    EXPECT_TRUE(v[46 + i].melody);
    EXPECT_FLOAT_EQ(v[46 + i].gain, 0.22f);
    // Bass notes come evenly every 57600 samples, which is 1.2 s or six units.
    EXPECT_EQ(v[46 + i].pos, -(i * 57600.0)) << "bass " << i;
  }
  EXPECT_TRUE(sfx::melody_playing());
}

TEST_F(Mixer, TheMelodyClockReportsEachNoteWhenItsTimeHasPassed) {
  const uint64_t start = 50000;
  g_fake_ms = start;
  sfx::play_melody();
  EXPECT_FLOAT_EQ(sfx::melody_last_pitch(), 0.5f) << "before the first report";
  struct Case {
    uint64_t after_ms;
    int count;
    // The note index measured from 12 in steps of 1/17: the opening G5 has index 19 and gives
    // 7/17, the A5 with 21 gives 9/17.
    float pitch;
  };
  // Counts are the notes that came due since the previous row, so the rows must stay in this
  // order; together they make up all 46. A note is due at its exact onset: 599 ms reports nothing,
  // 600 ms the second note. When several come due at once, the pitch is that of the latest.
  const Case cases[] = {
      {0, 1, 7.0f / 17},       {0, 0, 7.0f / 17},       {599, 0, 7.0f / 17},  {600, 1, 9.0f / 17},
      {800, 1, 7.0f / 17},     {1199, 0, 7.0f / 17},    {1200, 1, 4.0f / 17}, {5000, 5, 14.0f / 17},
      {20400, 26, 1.0f},       {26399, 10, 2.0f / 17},  {26400, 1, 0.0f},     {40000, 0, 0.0f},
  };
  // The clock is the tick count alone: nothing is mixed here, and the notes are reported all the same.
  for (const Case& c : cases) {
    g_fake_ms = start + c.after_ms;
    // Must run before the pitch is read, since this call is what moves the reported pitch on.
    EXPECT_EQ(sfx::melody_notes_since(), c.count) << c.after_ms << " ms";
    EXPECT_FLOAT_EQ(sfx::melody_last_pitch(), c.pitch) << c.after_ms << " ms";
  }
}

TEST_F(Mixer, StoppingTheMelodyLetsSoundingNotesRingOut) {
  sfx::play_melody();
  mix_frames(1000);
  EXPECT_TRUE(sfx::melody_playing());
  sfx::stop_melody();
  EXPECT_FALSE(sfx::melody_playing());
  EXPECT_EQ(sfx::melody_notes_since(), 0);
  auto v = sfx::voices();
  // Of the 70 voices, just the first melody and first bass note have started after 1000 frames;
  // the 68 waiting ones are gone.
  ASSERT_EQ(v.size(), 2u);
  for (const sfx::Voice& voice : v) EXPECT_EQ(voice.pos, 1000);
  // The rest of a bell's 76800 samples, after which both notes have run out.
  mix_frames(76800 - 1000);
  EXPECT_TRUE(sfx::voices().empty());
}

TEST_F(Mixer, TheMelodyEndsWhenItsLastNoteHasStarted) {
  sfx::play_melody();
  // The bass outlasts the melody: its 24th note starts at 27.6 s, the last melody note at 26.4 s.
  // With its 1.6 s of ringing this gives the 29.2 s of the exported carol.
  const int last_bass_onset = 23 * 57600;
  // Leaves the last bass note at position -1. The single frame mixed next brings it to 0, and with
  // nothing left waiting the melody counts as over, although that note has yet to sound.
  mix_frames(last_bass_onset - 1, 4800);
  EXPECT_TRUE(sfx::melody_playing()) << "the last bass note is still waiting";
  mix_frames(1);
  EXPECT_FALSE(sfx::melody_playing());
  // Far past every onset, so a clock still running would report notes here.
  g_fake_ms += 100000;
  EXPECT_EQ(sfx::melody_notes_since(), 0) << "an ended melody reports nothing";
}

TEST_F(Mixer, TheDriverIsLoggedOnceAProcess) {
  sfx::play(sfx::Sound::chirp, 1.0f);
  drain();
  // More than 3000 ms after the play, so idle closes the device and the second play has to open it
  // anew. Tests run earlier in the same process may have opened it as well, and the count must
  // still be one.
  g_fake_ms += 5000;
  sfx::idle();
  ASSERT_FALSE(sfx::device_open());
  sfx::play(sfx::Sound::chirp, 1.0f);
  ASSERT_TRUE(sfx::device_open());
  EXPECT_EQ(count_log_lines("INFO  Ton: dummy"), 1);
}

TEST_F(Mixer, WithoutAudioEachPlayWarnsAndIsSkipped) {
  // The lambda hands back its finding as text, empty for success, and the check is made on that
  // text outside it. Its return statements must agree on one type, hence the std::string around
  // the literals.
  std::string failure = testing_support::in_child([] {
    // Override: the test runner's SDL_AUDIO_DRIVER=dummy would beat a hint of normal priority.
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    sfx::play(sfx::Sound::bell, 1.0f);
    sfx::play_melody();
    int warnings = 0;
    // The bell and the melody must warn once each, so the first failure neither silences later
    // ones nor blocks a new attempt.
    for (const std::string& line : logger::tail(500)) warnings += line.find("WARN  Ton: ") != std::string::npos;
    if (warnings != 2) return "expected 2 warnings, got " + std::to_string(warnings);
    if (!sfx::voices().empty()) return std::string("voices were added");
    if (sfx::device_open() || SDL_WasInit(SDL_INIT_AUDIO)) return std::string("audio left open");
    if (sfx::melody_playing()) return std::string("melody marked as playing");
    return std::string();
  });
  EXPECT_EQ(failure, "");
}
