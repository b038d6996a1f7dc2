// Sound effects: bells, chime, rustle, chirp and the carol melody, synthesised once, mixed for the audio
// device and exported as WAV files.
#pragma once

#include <string>
#include <vector>

namespace sfx {

// The effects `play` knows; any other value plays as `chime`.
enum class Sound : int { bell = 0, chime = 1, rustle = 2, chirp = 3 };

// --- synthesis and export ---

// Synthesises the bells, the rustle and the chirp unless they exist already; always true.
bool init();

// A new bell of 1.6 s at `freq_hz`: mono float samples at 48000 per second.
std::vector<float> synth_bell(float freq_hz);

// Note bell `index` (clamped to 0..39, semitones above C4), synthesised on first use and then kept;
// the reference stays valid for the rest of the process. Main thread only.
const std::vector<float>& note_buf(int index);

// Writes `samples` as a 16-bit PCM mono WAV file at 48000 Hz; true only when every write, the flush
// and the close succeeded.
bool write_wav(const std::string& path, const std::vector<float>& samples);

// Writes the 13 sound files into the existing `folder`: 0 when all were written, else 1.
// An empty folder is refused; nothing is printed or logged.
int render_all(const std::string& folder);

// --- playback (main thread) ---

// Starts an effect at `gain`; nothing while sound is off or when no device can be opened.
void play(Sound sound, float gain);

// Schedules the melody with its bass line and starts the melody clock.
void play_melody();
// Removes the melody notes that have not started; sounding notes ring out.
void stop_melody();
// True while melody notes are still waiting to start.
bool melody_playing();

// The melody clock for the lights: the number of melody notes started since the previous call, and the
// pitch 0..1 of the last started note (0.5 before the first).
int melody_notes_since();
float melody_last_pitch();

// The sound switch; switching off also stops the melody.
void set_enabled(bool on);
bool enabled();

// Once per frame: closes the audio device after more than 3 s without voices and without a new play.
void idle();
// At the end of the shell: closes the device and drops every voice.
void shutdown();

}  // namespace sfx
