// The WAV export: the 13 files of "--render-sounds" with their headers, lengths, levels and pitches,
// the sample conversion, and every way a write can fail.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>

#include <sys/stat.h>
#include <unistd.h>

#include "sound/sfx.h"
#include "support/test_support.h"

using testing_support::program;
using testing_support::read_file;
using testing_support::run;
using testing_support::scratch_env;
using testing_support::ScratchDir;
using testing_support::write_file;

namespace {

// Assembles four bytes in little-endian order, the lowest first: 80 BB 00 00 gives 0xBB80, which
// is 48000. Every byte passes through uint8_t because char may be signed and would spread its sign
// bit over the higher bytes. The top byte is widened to uint32_t before the shift, so that it is
// not shifted into the sign bit of an int. The caller must know that at + 3 lies inside the
// string.
uint32_t u32(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
// The result is unsigned; where a sample is read, the caller casts it to int16_t to get the sign
// back.
uint16_t u16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// Reads the sample data as 16-bit pairs after the 44 header bytes, so a file of 153644 bytes gives
// 76800 values. Dividing by 32767 maps the largest value to 1.0. An odd last byte is ignored, and
// a string with no full sample after the header gives an empty vector.
std::vector<float> samples_of(const std::string& bytes) {
  std::vector<float> out;
  for (size_t at = 44; at + 1 < bytes.size(); at += 2) out.push_back(static_cast<int16_t>(u16(bytes, at)) / 32767.0f);
  return out;
}

// The strongest frequency of the first 4096 samples from `from` on (Hann window, 11.7 Hz bins).
double dominant_hz(const std::vector<float>& s, size_t from) {
  constexpr size_t kN = 4096;
  std::vector<double> x(kN), cosine(kN), sine(kN);
  for (size_t n = 0; n < kN; ++n) {
    // The window fades both ends to zero, which keeps a tone lying between two bins from spreading
    // far into the others. There is no range check: s must hold at least from + 4096 samples.
    x[n] = s[from + n] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / kN));
    cosine[n] = std::cos(2 * std::numbers::pi * n / kN);
    sine[n] = std::sin(2 * std::numbers::pi * n / kN);
  }
  size_t best = 0;
  double best_power = -1;
  // Bin 0 is the constant offset and is left out; the bins from kN / 2 on would mirror the lower
  // ones for real input.
  for (size_t k = 1; k < kN / 2; ++k) {
    double re = 0, im = 0;
    for (size_t n = 0; n < kN; ++n) {
      // Bin k turns k times over the window, so its angle at sample n is entry k * n of the
      // one-turn table, wrapped at its end. This spares a sine and cosine call for each of the
      // millions of steps.
      size_t t = (k * n) % kN;
      re += x[n] * cosine[t];
      im -= x[n] * sine[t];
    }
    // The strict comparison keeps the lower bin on a tie. As best_power starts at -1, even pure
    // silence picks bin 1 and not an unset value.
    if (re * re + im * im > best_power) best_power = re * re + im * im, best = k;
  }
  // The answer is a bin centre, not an interpolated peak: 1046.50 Hz lies at 89.3 bins, so an
  // ideal tone gives bin 89, or 1042.97 Hz.
  return best * 48000.0 / kN;
}

// Pitch tolerance of one bin, 11.71875 Hz. Rounding to the nearest bin costs up to half of that;
// the rest allows for the peak landing in the neighbouring bin.
constexpr double kBin = 48000.0 / 4096;

// Looks at the path itself without following a link, so a dangling symlink counts as existing.
bool exists(const std::string& path) { return std::filesystem::exists(std::filesystem::symlink_status(path)); }

const char* const kNames[] = {"glocke-1.wav", "glocke-2.wav", "glocke-3.wav", "glocke-4.wav", "glocke-5.wav",
                              "glocke-6.wav", "glocke-7.wav", "glocke-8.wav", "glocke-9.wav", "glocke-10.wav",
                              "rascheln.wav", "fiepen.wav",   "stille-nacht.wav"};

}  // namespace

TEST(Export, TheProgramWritesThirteenFilesAsTheTableSays) {
  ScratchDir home;
  const std::string folder = home.path + "/sounds";
  std::filesystem::create_directory(folder);
  auto r = run(program(), {"--render-sounds", folder}, scratch_env(home.path), home.path);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");

  // The length is stated twice, as bytes and as seconds, so that the header fields and the decoded
  // sample count are checked against separate figures: 1.6 s x 48000 x 2 + 44 = 153644.
  struct Row {
    const char* name;
    size_t bytes;
    double seconds;
    double peak_min, peak_max;  // of |sample|, full scale 1
    double pitch_hz;            // dominant frequency, 0 when the sound has none
  };
  // A bell peaks between its fundamental alone (0.32) and all four partials in phase (0.32 x 1.58).
  const Row rows[] = {
      {"glocke-1.wav", 153644, 1.6, 0.31, 0.506, 1046.50},  {"glocke-2.wav", 153644, 1.6, 0.31, 0.506, 1174.66},
      {"glocke-3.wav", 153644, 1.6, 0.31, 0.506, 1318.51},  {"glocke-4.wav", 153644, 1.6, 0.31, 0.506, 1567.98},
      {"glocke-5.wav", 153644, 1.6, 0.31, 0.506, 1760.00},  {"glocke-6.wav", 153644, 1.6, 0.31, 0.506, 2093.00},
      {"glocke-7.wav", 153644, 1.6, 0.31, 0.506, 2349.32},  {"glocke-8.wav", 153644, 1.6, 0.31, 0.506, 2637.02},
      {"glocke-9.wav", 153644, 1.6, 0.31, 0.506, 3135.96},  {"glocke-10.wav", 153644, 1.6, 0.31, 0.506, 3520.00},
      {"rascheln.wav", 105644, 1.1, 0.05, 0.55, 0},         {"fiepen.wav", 34604, 0.36, 0.29, 0.3001, 0},
      // The carol opens on G5 over a quieter C4; tanh keeps every sum below full scale.
      {"stille-nacht.wav", 2803244, 29.2, 0.3, 0.9999, 783.99},
  };
  ASSERT_EQ(std::size(rows), 13u);
  size_t files = 0;
  // Together with the loop over the 13 names below, this count shows that no extra file was
  // written.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files += entry.is_regular_file();
  EXPECT_EQ(files, 13u);

  for (const Row& row : rows) {
    const std::string b = read_file(folder + "/" + row.name);
    // Must stop the test on a mismatch, because the header reads below index the string without
    // checking its length.
    ASSERT_EQ(b.size(), row.bytes) << row.name;
    EXPECT_EQ(b.substr(0, 4), "RIFF") << row.name;
    // The RIFF size leaves out its own tag and size field, 8 bytes; the data size at offset 40
    // leaves out the whole 44-byte header.
    EXPECT_EQ(u32(b, 4), row.bytes - 8) << row.name;
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ") << row.name;
    EXPECT_EQ(u32(b, 16), 16u) << row.name;
    EXPECT_EQ(u16(b, 20), 1u) << row.name << " PCM";
    EXPECT_EQ(u16(b, 22), 1u) << row.name << " mono";
    EXPECT_EQ(u32(b, 24), 48000u) << row.name;
    // Bytes per second: 48000 frames of one channel at 2 bytes each. The 2 at offset 32 is the
    // size of one such frame.
    EXPECT_EQ(u32(b, 28), 96000u) << row.name;
    EXPECT_EQ(u16(b, 32), 2u) << row.name;
    EXPECT_EQ(u16(b, 34), 16u) << row.name;
    EXPECT_EQ(b.substr(36, 4), "data") << row.name;
    EXPECT_EQ(u32(b, 40), row.bytes - 44) << row.name;

    const std::vector<float> s = samples_of(b);
    // Rounded rather than cut off, since a product such as 0.36 * 48000 may come out a hair below
    // the whole number.
    EXPECT_EQ(s.size(), static_cast<size_t>(std::llround(row.seconds * 48000))) << row.name;
    EXPECT_EQ(s[0], 0.0f) << row.name << ": every sound starts from silence";
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_GE(peak, row.peak_min) << row.name;
    EXPECT_LE(peak, row.peak_max) << row.name;
    if (row.pitch_hz > 0) {
      // The window starts 2 ms into the sound and ends at sample 4192, about 87 ms in, so for the
      // carol it stays within the opening note.
      EXPECT_NEAR(dominant_hz(s, 96), row.pitch_hz, kBin) << row.name;
    }
  }
}

TEST(Export, TheChirpIsSilentBetweenItsPips) {
  ScratchDir dir;
  ASSERT_EQ(sfx::render_all(dir.path), 0);
  const std::vector<float> s = samples_of(read_file(dir.path + "/fiepen.wav"));
  // Pips of 60 ms every 110 ms: sound in the first 60 ms of each, silence in the other 50 ms.
  for (int pip = 0; pip < 4; ++pip) {
    // Pips start at samples 0, 5280, 10560 and 15840. The chirp has 17280 samples, so the last pip
    // is cut after 1440 of them; the bound on s.size() in the loops below is needed for it.
    size_t start = static_cast<size_t>(pip * 0.11 * 48000);
    float loud = 0, quiet = 0;
    for (size_t i = start; i < start + 2880 && i < s.size(); ++i) loud = std::max(loud, std::fabs(s[i]));
    // Leaves 20 samples free on both sides of the gap, so a pip edge rounded by a sample does not
    // count as noise. For the last pip this range lies past the end and quiet simply stays 0.
    for (size_t i = start + 2900; i < start + 5260 && i < s.size(); ++i) quiet = std::max(quiet, std::fabs(s[i]));
    EXPECT_GT(loud, 0.25f) << "pip " << pip;
    EXPECT_EQ(quiet, 0.0f) << "pip " << pip;
  }
}

TEST(Export, NoteBellsAreClampedAndTunedFromC4) {
  struct Row {
    int index;
    int same_as;
    double hz;
  };
  const Row rows[] = {{0, 0, 261.63}, {-3, 0, 261.63}, {12, 12, 523.26}, {19, 19, 783.99}, {39, 39, 2489.02},
                      {45, 39, 2489.02}};
  for (const Row& row : rows) {
    const std::vector<float>& buf = sfx::note_buf(row.index);
    // Compares addresses, not contents: an index outside 0 to 39 must give the very buffer of the
    // nearest end, so -3 shares that of 0 and 45 that of 39. The mixer tests also tell notes apart
    // by these addresses.
    EXPECT_EQ(&buf, &sfx::note_buf(row.same_as)) << row.index;
    ASSERT_EQ(buf.size(), 76800u) << row.index;
    EXPECT_NEAR(dominant_hz(buf, 96), row.hz, kBin) << row.index;
  }
}

TEST(Export, SamplesBecomeSixteenBitValues) {
  struct Row {
    float in;
    int16_t out;
  };
  const Row rows[] = {
      {1.0f, 32767},   {1.5f, 32767},     {-1.5f, -32767}, {-1.0f, -32767}, {0.5f, 16383},   {-0.5f, -16383},
      {0.0f, 0},       {0.99999f, 32766}, {-3e-5f, 0},     {1e30f, 32767},  {-1e30f, -32767}, {NAN, 0},
  };
  std::vector<float> in;
  for (const Row& row : rows) in.push_back(row.in);
  ScratchDir dir;
  const std::string path = dir.path + "/x.wav";
  ASSERT_TRUE(sfx::write_wav(path, in));
  const std::string b = read_file(path);
  ASSERT_EQ(b.size(), 44 + 2 * std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(static_cast<int16_t>(u16(b, 44 + 2 * i)), rows[i].out) << "sample " << rows[i].in;
}

TEST(Export, EveryFailedWriteFailsTheExport) {
  ScratchDir dir;
  write_file(dir.path + "/plain", "x");
  const std::string occupied = dir.path + "/occupied";
  std::filesystem::create_directories(occupied + "/fiepen.wav");  // a folder where a file should go
  struct Row {
    const char* what;
    std::string folder;
    // -1 marks a folder that cannot take files; the test then checks that the path has not become
    // a directory.
    int files_written;  // into `folder`
  };
  const Row rows[] = {
      {"missing folder", dir.path + "/missing", -1},
      {"a regular file as the folder", dir.path + "/plain", -1},
      {"a folder below a regular file (not writable even for root)", dir.path + "/plain/sub", -1},
      {"one name taken by a folder: the other twelve are written", occupied, 12},
  };
  for (const Row& row : rows) {
    // One failed file is enough for the result 1, even when the other twelve are written.
    EXPECT_EQ(sfx::render_all(row.folder), 1) << row.what;
    if (row.files_written < 0) {
      EXPECT_TRUE(!exists(row.folder) || !std::filesystem::is_directory(row.folder)) << row.what;
      continue;
    }
    int written = 0;
    // The folder named fiepen.wav is not a regular file, so it does not add to the count.
    for (const char* name : kNames) written += std::filesystem::is_regular_file(row.folder + "/" + name);
    EXPECT_EQ(written, row.files_written) << row.what;
  }
  EXPECT_FALSE(exists(dir.path + "/missing"));
}

TEST(Export, AFullDiskIsAFailureNotATruncatedSuccess) {
  if (!exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // The open succeeds; the bytes are refused at the write or the flush.
  EXPECT_FALSE(sfx::write_wav("/dev/full", std::vector<float>(76800, 0.25f)));
  // Three samples make a file of just 50 bytes, few enough to wait in a stream buffer, so the
  // error may show up no earlier than the flush.
  EXPECT_FALSE(sfx::write_wav("/dev/full", std::vector<float>(3, 0.25f)));
}

TEST(Export, AReadOnlyFolderFails) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; the folder below a file covers it";
  ScratchDir dir;
  const std::string folder = dir.path + "/ro";
  std::filesystem::create_directory(folder);
  ::chmod(folder.c_str(), 0555);
  EXPECT_EQ(sfx::render_all(folder), 1);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  ::chmod(folder.c_str(), 0755);
}

TEST(Export, TheCommandLineReportsAFailedExport) {
  ScratchDir home;
  auto env = scratch_env(home.path);
  const std::string work = home.path + "/work";
  std::filesystem::create_directory(work);
  // Noted before the runs: a file of this name that was already in / says nothing about the
  // program, so the last check is skipped then.
  const bool root_had_file = exists("/glocke-1.wav");
  struct Row {
    const char* what;
    std::string folder;
    std::string err;
  };
  const Row rows[] = {
      {"an empty folder operand writes nothing, not even into /", "", "WAV nicht geschrieben: \n"},
      {"a missing folder", home.path + "/missing", "WAV nicht geschrieben: " + home.path + "/missing\n"},
  };
  for (const Row& row : rows) {
    auto r = run(program(), {"--render-sounds", row.folder}, env, work);
    EXPECT_EQ(r.exit_code, 1) << row.what;
    EXPECT_EQ(r.out, "") << row.what;
    EXPECT_EQ(r.err, row.err) << row.what;
    // Catches an empty operand being taken as the working directory.
    EXPECT_TRUE(std::filesystem::is_empty(work)) << row.what;
  }
  EXPECT_FALSE(exists(home.path + "/missing"));
  if (!root_had_file) {
    EXPECT_FALSE(exists("/glocke-1.wav"));
  }
}
