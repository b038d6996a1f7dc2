// Export of the sounds as 16-bit PCM mono WAV files.
#include "sound/sfx.h"

#include <cstdint>
#include <cstdio>
#include <limits>

#include "sound/sfx_internal.h"

namespace {

constexpr size_t kHeaderBytes = 44;

void put_u16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
  put_u16(out, static_cast<uint16_t>(v));
  put_u16(out, static_cast<uint16_t>(v >> 16));
}

void put_tag(std::vector<uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

// Clamps to the symmetric range, so -32768 is never written; truncates toward zero.
int16_t to_pcm16(float s) {
  if (s > 1.0f) return 32767;
  if (s < -1.0f) return -32767;
  if (s != s) return 0;  // NaN
  return static_cast<int16_t>(s * 32767.0f);
}

}  // namespace

namespace sfx {

bool write_wav(const std::string& path, const std::vector<float>& samples) {
  if (samples.size() > (std::numeric_limits<uint32_t>::max() - 36) / 2) return false;
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> bytes;
  bytes.reserve(kHeaderBytes + data_bytes);
  put_tag(bytes, "RIFF");
  put_u32(bytes, data_bytes + 36);
  put_tag(bytes, "WAVE");
  put_tag(bytes, "fmt ");
  put_u32(bytes, 16);
  put_u16(bytes, 1);  // PCM
  put_u16(bytes, 1);  // mono
  put_u32(bytes, kRate);
  put_u32(bytes, kRate * 2);
  put_u16(bytes, 2);
  put_u16(bytes, 16);
  put_tag(bytes, "data");
  put_u32(bytes, data_bytes);
  for (float s : samples) put_u16(bytes, static_cast<uint16_t>(to_pcm16(s)));

  FILE* f = std::fopen(path.c_str(), "wbe");
  if (!f) return false;
  // A full disk may show up at the write, the flush or the close; each one counts.
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

int render_all(const std::string& folder) {
  // An empty folder would put the files at the top of the file system.
  if (folder.empty()) return 1;
  init();
  int failed = 0;
  for (int k = 0; k < 10; ++k)
    failed += !write_wav(folder + "/glocke-" + std::to_string(k + 1) + ".wav", bell(k));
  failed += !write_wav(folder + "/rascheln.wav", rustle());
  failed += !write_wav(folder + "/fiepen.wav", chirp());
  failed += !write_wav(folder + "/stille-nacht.wav", melody_mix());
  return failed == 0 ? 0 : 1;
}

}  // namespace sfx
