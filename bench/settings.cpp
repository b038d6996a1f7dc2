// Saving and loading the largest settings file a user can reach: 100 profiles with long names and
// decoration texts as long as the file limit allows.
#include "core/settings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/paths.h"
#include "core/save_crypt.h"

namespace {

// A decoration text of `n` bytes in the shape the scene writes: numbers separated by "," and ";".
std::string decor(size_t n) {
  const std::string item = "0.4127,0.2331,3,1;";
  std::string out;
  while (out.size() < n) out += item;
  out.resize(n);
  return out;
}

Settings record_with(size_t decor_bytes) {
  Settings s;
  s.baubles = decor(decor_bytes);
  s.presents_layout = decor(decor_bytes);
  s.seed = 4000000001u;
  for (int i = 0; i < 100; ++i) {
    s.profiles.push_back({std::string(117, 'p') + std::to_string(100 + i), settings::look_of(s)});
  }
  s.profile = 99;
  return s;
}

// The longest decoration texts whose sealed file still fits the limit.
Settings largest_record() {
  auto sealed = [](size_t n) { return savecrypt::kHeaderBytes + settings::serialize(record_with(n)).size(); };
  size_t base = sealed(0), per_byte = sealed(1) - base;
  return record_with((settings::kMaxFileBytes - base) / per_byte);
}

struct Folder {
  Folder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/glimmer-bench-XXXXXX";
    path = ::mkdtemp(pattern.data()) ? pattern : "";
    paths::set_config_dir_for_selftest(path);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

void BM_Save(benchmark::State& state) {
  Folder folder;
  Settings s = largest_record();
  for (auto _ : state)
    if (!settings::save(s)) state.SkipWithError("save failed");
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(folder.path + "/settings.dat")));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
  Folder folder;
  if (!settings::save(largest_record())) state.SkipWithError("save failed");
  for (auto _ : state) {
    Settings s;
    settings::load(&s);
    if (s.profiles.size() != 100) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(s);
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(folder.path + "/settings.dat")));
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// Texts at their full 8192 bytes give a file over the limit: save refuses it before touching the disk.
void BM_SaveRefused(benchmark::State& state) {
  Folder folder;
  Settings s = record_with(settings::kMaxDecorBytes);
  for (auto _ : state)
    if (settings::save(s)) state.SkipWithError("an oversized file was saved");
}
BENCHMARK(BM_SaveRefused)->Unit(benchmark::kMillisecond);

}  // namespace
