// What the sound files share: the sample buffers, the melody tables, the voice record, and the seams
// through which tests and benchmarks drive the mixer and its clock.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace sfx {

constexpr int kRate = 48000;  // samples per second of every buffer and of the device

// --- sample buffers (complete before any voice refers to them, then never changed) ---

// (Re)synthesises the bells, the rustle and the chirp; never while a voice may play them.
void build();
const std::vector<float>& bell(int k);  // k = 0..9
const std::vector<float>& rustle();
const std::vector<float>& chirp();

// --- the melody ---

// Melody and bass are timed in units of 0.2 s, a whole number of samples, so every onset is exact.
constexpr int kUnitSamples = kRate / 5;
constexpr int kBassUnits = 6;  // one bass note every 1.2 s

struct MelodyNote {
  int semitone;  // above C5
  int units;     // duration
};

inline constexpr std::array<MelodyNote, 46> kSilentNight = {{
    {7, 3}, {9, 1}, {7, 2}, {4, 6}, {7, 3}, {9, 1}, {7, 2}, {4, 6}, {14, 4}, {14, 2}, {11, 6}, {12, 4},
    {12, 2}, {7, 6}, {9, 4}, {9, 2}, {12, 3}, {11, 1}, {9, 2}, {7, 3}, {9, 1}, {7, 2}, {4, 6}, {9, 4},
    {9, 2}, {12, 3}, {11, 1}, {9, 2}, {7, 3}, {9, 1}, {7, 2}, {4, 6}, {14, 4}, {14, 2}, {17, 3}, {14, 1},
    {11, 2}, {12, 6}, {16, 6}, {12, 2}, {7, 2}, {4, 2}, {7, 3}, {5, 1}, {2, 2}, {0, 12},
}};

// Semitones above C4, except that a negative value is a note of the octave below C5.
inline constexpr std::array<int, 24> kBass = {0, 0, 0,  0,  -5, -5, 0, 0, 5, 5,  0, 0,
                                              5, 5, 0, 0, -5, -5, 0,  0, 0, -5, 0, 0};

constexpr float kMelodyGain = 0.62f;
constexpr float kBassGain = 0.22f;

int melody_onset_units(int j);  // sum of the durations before note j
int melody_note_index(int j);   // the note bell of melody note j
int bass_note_index(int i);     // the note bell of bass note i
std::vector<float> melody_mix();  // the whole melody with its bass line, soft-clipped

// --- the mixer ---

struct Voice {
  const std::vector<float>* buf;  // one of the buffers above; never moves
  double pos;                     // samples; negative: still waiting, kDone: finished
  float gain;
  bool melody;  // a note of the melody or its bass line
};

constexpr double kDone = 1e18;

// Mixes the next `n` frames of every voice into `out` (overwritten), drops finished voices and
// soft-clips the sum: the body of the device's callback.
void mix(float* out, int n);

// A copy of the voice list, in order.
std::vector<Voice> voices();
bool device_open();

// The millisecond clock of the mixer and the melody; nullptr restores SDL_GetTicks.
using TickSource = uint64_t (*)();
void set_tick_source(TickSource ticks);

// While set, an opened device is left paused, so only `mix` consumes voices.
void keep_device_paused(bool paused);

}  // namespace sfx
