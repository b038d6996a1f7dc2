// Synthesis of every sound into float buffers: the ten bells, the note bells, the rustle, the chirp and
// the offline mix of the melody.
#include "sound/sfx.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "sound/sfx_internal.h"

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr size_t kBellSamples = 76800;  // 1.6 s
constexpr size_t kRustleSamples = 52800;  // 1.1 s
constexpr size_t kChirpSamples = 17280;  // 0.36 s
constexpr float kBellBaseHz = 1046.5f;  // C6
constexpr float kNoteBaseHz = 261.63f;  // C4
constexpr int kNotes = 40;

// A pentatonic scale from C6, in semitones.
constexpr int kScale[10] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};

struct Partial {
  float ratio;
  float amp;
  float decay_s;
};
constexpr Partial kPartials[] = {{1.0f, 1.0f, 0.55f}, {2.76f, 0.35f, 0.22f}, {5.4f, 0.16f, 0.10f},
                                 {8.93f, 0.07f, 0.05f}};

std::array<std::vector<float>, 10> g_bell;
std::vector<float> g_rustle;
std::vector<float> g_chirp;
// Fixed size, so a note's buffer never moves when another note is added.
std::array<std::vector<float>, kNotes> g_note;

float semitones_above(float base_hz, int semitones) {
  return base_hz * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

// Band-passed noise from a fixed linear congruential sequence, with a 5.5 Hz flutter.
std::vector<float> synth_rustle() {
  std::vector<float> out(kRustleSamples);
  uint32_t s = 0x9E3779B9u;
  float l1 = 0.0f, l2 = 0.0f;
  for (size_t n = 0; n < out.size(); ++n) {
    s = s * 1664525u + 1013904223u;
    float noise = static_cast<float>((s >> 8) & 0xFFFFu) / 32768.0f - 1.0f;
    l1 = l1 + (noise - l1) * 0.35f;
    l2 = l2 + (l1 - l2) * 0.04f;
    float t = static_cast<float>(n) / sfx::kRate;
    float flutter = 0.55f + 0.45f * std::fabs(std::sin(kTwoPi * 5.5f * t));
    out[n] = 0.55f * (l1 - l2) * flutter * std::min(t / 0.015f, 1.0f) * std::exp(-t / 0.35f);
  }
  return out;
}

// Upward sweeps from 2600 Hz, one pip of 60 ms every 110 ms.
std::vector<float> synth_chirp() {
  std::vector<float> out(kChirpSamples);
  double phase = 0.0;
  for (size_t n = 0; n < out.size(); ++n) {
    double t = static_cast<double>(n) / sfx::kRate;
    double e = std::fmod(t, 0.11);
    double env = e < 0.06 ? std::sin(std::numbers::pi * e / 0.06) : 0.0;
    phase += (9000.0 * e + 2600.0) * 2.0 * std::numbers::pi / sfx::kRate;
    out[n] = static_cast<float>(std::sin(phase) * 0.3 * env);
  }
  return out;
}

// Adds `buf` times `gain` into `mix` from sample `at` on, growing the mix to hold all of it.
void add_into(std::vector<float>& mix, const std::vector<float>& buf, size_t at, float gain) {
  if (mix.size() < at + buf.size()) mix.resize(at + buf.size(), 0.0f);
  for (size_t i = 0; i < buf.size(); ++i) mix[at + i] += buf[i] * gain;
}

}  // namespace

namespace sfx {

void build() {
  for (int k = 0; k < 10; ++k) g_bell[k] = synth_bell(semitones_above(kBellBaseHz, kScale[k]));
  g_rustle = synth_rustle();
  g_chirp = synth_chirp();
}

bool init() {
  if (g_bell[0].empty()) build();
  return true;
}

std::vector<float> synth_bell(float freq_hz) {
  std::vector<float> out(kBellSamples);
  for (size_t n = 0; n < out.size(); ++n) {
    float t = static_cast<float>(n) / sfx::kRate;
    float sum = 0.0f;
    for (const Partial& p : kPartials) sum += p.amp * std::sin(kTwoPi * freq_hz * p.ratio * t) * std::exp(-t / p.decay_s);
    out[n] = 0.32f * std::min(t / 0.002f, 1.0f) * sum;
  }
  return out;
}

const std::vector<float>& note_buf(int index) {
  index = std::clamp(index, 0, kNotes - 1);
  if (g_note[index].empty()) g_note[index] = synth_bell(semitones_above(kNoteBaseHz, index));
  return g_note[index];
}

const std::vector<float>& bell(int k) { return g_bell[k]; }
const std::vector<float>& rustle() { return g_rustle; }
const std::vector<float>& chirp() { return g_chirp; }

int melody_onset_units(int j) {
  int units = 0;
  for (int i = 0; i < j; ++i) units += kSilentNight[i].units;
  return units;
}

int melody_note_index(int j) { return std::clamp(kSilentNight[j].semitone + 12, 0, kNotes - 1); }

int bass_note_index(int i) { return kBass[i] < 0 ? kBass[i] + 12 : kBass[i]; }

std::vector<float> melody_mix() {
  std::vector<float> mix;
  for (int j = 0; j < static_cast<int>(kSilentNight.size()); ++j)
    add_into(mix, note_buf(melody_note_index(j)), static_cast<size_t>(melody_onset_units(j)) * kUnitSamples,
             kMelodyGain);
  for (int i = 0; i < static_cast<int>(kBass.size()); ++i)
    add_into(mix, note_buf(bass_note_index(i)), static_cast<size_t>(i) * kBassUnits * kUnitSamples, kBassGain);
  for (float& s : mix) s = std::tanh(s);
  return mix;
}

}  // namespace sfx
