// Playback on the default audio device: the voice list and its mixing callback, effects, the melody
// with its clock, and opening the device only while something plays.
#include "sound/sfx.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <random>

#include <SDL3/SDL.h>

#include "core/draws.h"
#include "core/logger.h"
#include "sound/sfx_internal.h"

namespace {

constexpr int kMaxEffectVoices = 16;
constexpr uint64_t kQuietBeforeCloseMs = 3000;
constexpr double kChimeStepS = 0.07;

// Guards g_voices only. SDL holds its stream lock while it calls `feed`, so no SDL audio function is
// ever called with g_m held.
std::mutex g_m;
std::vector<sfx::Voice> g_voices;

std::atomic<bool> g_on{true};
std::atomic<bool> g_mel_on{false};

// Main thread only.
std::vector<double> g_onsets;
uint64_t g_mel_start = 0;
size_t g_mel_seen = 0;
uint64_t g_last_play = 0;
SDL_AudioStream* g_stream = nullptr;
std::mt19937 g_rng{std::random_device{}()};
bool g_keep_paused = false;

uint64_t sdl_ticks() { return SDL_GetTicks(); }
sfx::TickSource g_ticks = sdl_ticks;

uint64_t now_ms() { return g_ticks(); }

int uniform_below(uint32_t n) { return static_cast<int>(draws::uniform_below(g_rng, n)); }

// Called on SDL's audio thread with the number of bytes the device wants.
void SDLCALL feed(void*, SDL_AudioStream* stream, int additional_bytes, int) {
  static std::vector<float> out;  // kept, so only a larger request than any before allocates
  if (additional_bytes < 4) return;
  const int n = additional_bytes / 4;
  out.resize(static_cast<size_t>(n));
  sfx::mix(out.data(), n);
  SDL_PutAudioStreamData(stream, out.data(), n * 4);
}

bool open_device() {
  static bool logged = false;
  if (g_stream) return true;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && !SDL_InitSubSystem(SDL_INIT_AUDIO)) {
    logger::warn(std::string("Ton: ") + SDL_GetError());
    return false;
  }
  const SDL_AudioSpec spec{SDL_AUDIO_F32, 1, sfx::kRate};
  SDL_AudioStream* stream = SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &spec, feed, nullptr);
  // A stream whose device will not run would collect voices that never end and keep the device open.
  const bool running = stream && (g_keep_paused || SDL_ResumeAudioStreamDevice(stream));
  if (!running) {
    logger::warn(std::string("Ton: kein Geraet (") + SDL_GetError() + ")");
    if (stream) SDL_DestroyAudioStream(stream);
    return false;
  }
  g_stream = stream;
  if (!logged) {
    const char* driver = SDL_GetCurrentAudioDriver();
    logger::info(std::string("Ton: ") + (driver ? driver : "?"));
    logged = true;
  }
  return true;
}

void close_device() {
  if (g_stream) SDL_DestroyAudioStream(g_stream);
  g_stream = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_m);
    g_voices.clear();
  }
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const std::vector<float>& random_bell(int first, int count) { return sfx::bell(first + uniform_below(count)); }

// The voices of one effect; every delay is a whole number of samples, so a voice starts exactly on time.
std::vector<sfx::Voice> effect_voices(sfx::Sound sound, float gain) {
  switch (sound) {
    case sfx::Sound::bell:
      return {{&random_bell(0, 10), 0.0, gain * 0.7f, false}};
    case sfx::Sound::rustle:
      return {{&sfx::rustle(), 0.0, gain, false}};
    case sfx::Sound::chirp:
      return {{&sfx::chirp(), 0.0, gain, false}};
    default: {
      std::vector<sfx::Voice> chime;
      for (int k = 0; k < 4; ++k) {
        // The fifth to ninth bell: a draw of 0..9, halved.
        const std::vector<float>& buf = sfx::bell(4 + uniform_below(10) / 2);
        chime.push_back({&buf, -std::round(k * kChimeStepS * sfx::kRate), gain * (0.55f - 0.1f * k), false});
      }
      return chime;
    }
  }
}

}  // namespace

namespace sfx {

void mix(float* out, int n) {
  std::fill(out, out + n, 0.0f);
  {
    std::lock_guard<std::mutex> lock(g_m);
    for (Voice& v : g_voices) {
      int i = 0;
      if (v.pos < 0.0) {
        // Waits are whole samples, so skipping them in one step is the same as counting them down.
        const double wait = std::min(-v.pos, static_cast<double>(n));
        v.pos += wait;
        i = static_cast<int>(wait);
        if (v.pos < 0.0) continue;
      }
      const std::vector<float>& buf = *v.buf;
      size_t p = static_cast<size_t>(v.pos);
      for (; i < n && p < buf.size(); ++i, ++p) out[i] += buf[p] * v.gain;
      v.pos = p >= buf.size() ? kDone : static_cast<double>(p);
    }
    std::erase_if(g_voices, [](const Voice& v) { return v.pos >= kDone; });
  }
  // Soft clipping: a loud sum bends instead of being cut off.
  for (int i = 0; i < n; ++i) out[i] = std::tanh(out[i]);
}

void play(Sound sound, float gain) {
  if (!g_on) return;
  g_last_play = now_ms();
  if (!open_device()) return;
  std::vector<Voice> added = effect_voices(sound, gain);
  std::lock_guard<std::mutex> lock(g_m);
  const auto effects = std::count_if(g_voices.begin(), g_voices.end(), [](const Voice& v) { return !v.melody; });
  if (effects > kMaxEffectVoices) return;
  g_voices.insert(g_voices.end(), added.begin(), added.end());
}

void play_melody() {
  if (!g_on) return;
  // Every note bell exists before any voice refers to it; the audio thread never waits for synthesis.
  std::vector<Voice> notes;
  std::vector<double> onsets;
  for (int j = 0; j < static_cast<int>(kSilentNight.size()); ++j) {
    const int units = melody_onset_units(j);
    notes.push_back({&note_buf(melody_note_index(j)), -static_cast<double>(units) * kUnitSamples, kMelodyGain, true});
    onsets.push_back(units / 5.0);  // exact for the whole milliseconds of the clock to compare against
  }
  for (int i = 0; i < static_cast<int>(kBass.size()); ++i)
    notes.push_back(
        {&note_buf(bass_note_index(i)), -static_cast<double>(i) * kBassUnits * kUnitSamples, kBassGain, true});

  g_last_play = now_ms();
  if (!open_device()) return;
  {
    // One lock for all notes, so the callback sees them all at once and they keep their spacing.
    std::lock_guard<std::mutex> lock(g_m);
    g_voices.insert(g_voices.end(), notes.begin(), notes.end());
  }
  g_onsets = std::move(onsets);
  g_mel_start = now_ms();
  g_mel_seen = 0;
  g_mel_on = true;
}

void stop_melody() {
  {
    std::lock_guard<std::mutex> lock(g_m);
    std::erase_if(g_voices, [](const Voice& v) { return v.melody && v.pos < 0.0; });
  }
  g_mel_on = false;
}

bool melody_playing() {
  if (!g_mel_on) return false;
  std::lock_guard<std::mutex> lock(g_m);
  const bool waiting =
      std::any_of(g_voices.begin(), g_voices.end(), [](const Voice& v) { return v.melody && v.pos < 0.0; });
  if (!waiting) g_mel_on = false;
  return waiting;
}

int melody_notes_since() {
  if (!g_mel_on) return 0;
  const uint64_t now = now_ms();
  const double elapsed_s = now > g_mel_start ? static_cast<double>(now - g_mel_start) / 1000.0 : 0.0;
  int count = 0;
  while (g_mel_seen < g_onsets.size() && g_onsets[g_mel_seen] <= elapsed_s) {
    ++g_mel_seen;
    ++count;
  }
  return count;
}

float melody_last_pitch() {
  if (g_mel_seen == 0) return 0.5f;
  const size_t note = std::min(g_mel_seen, kSilentNight.size()) - 1;
  return std::clamp(static_cast<float>(kSilentNight[note].semitone) / 17.0f, 0.0f, 1.0f);
}

void set_enabled(bool on) {
  g_on = on;
  if (!on) stop_melody();
}

bool enabled() { return g_on; }

void idle() {
  if (!g_stream) return;
  {
    std::lock_guard<std::mutex> lock(g_m);
    if (!g_voices.empty()) return;
  }
  if (now_ms() <= g_last_play + kQuietBeforeCloseMs) return;
  close_device();
}

void shutdown() { close_device(); }

std::vector<Voice> voices() {
  std::lock_guard<std::mutex> lock(g_m);
  return g_voices;
}

bool device_open() { return g_stream != nullptr; }

void set_tick_source(TickSource ticks) { g_ticks = ticks ? ticks : sdl_ticks; }

void keep_device_paused(bool paused) { g_keep_paused = paused; }

}  // namespace sfx
