// BLAKE3 throughput: a 256 MiB buffer in memory, and a 256 MiB file read in
// 1 MiB pieces. The file is ORV_BLAKE3_FILE when set (the comparison script
// hands it the file that b3sum reads), else a generated temporary file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/blake3.h"
#include "base/file.h"
#include "base/testing/temp_folder.h"

namespace {

constexpr std::size_t kInputSize = 256u << 20;
constexpr std::size_t kPieceSize = 1u << 20;

std::vector<std::uint8_t> generated_input() {
  std::vector<std::uint8_t> bytes(kInputSize);
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  for (std::uint8_t& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    byte = static_cast<std::uint8_t>(state);
  }
  return bytes;
}

// ORV_BLAKE3_FILE, or the generated input in a temporary folder of its own.
class InputFile {
 public:
  InputFile() {
    if (const char* given = std::getenv("ORV_BLAKE3_FILE")) {
      path_ = given;
    } else {
      path_ = temporary_.emplace().write("input", generated_input());
    }
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::optional<base::testing::TempFolder> temporary_;
  std::filesystem::path path_;
};

void BM_Blake3Memory(benchmark::State& state) {
  const std::vector<std::uint8_t> input = generated_input();
  for (auto _ : state) {
    base::Blake3Hasher hasher;
    for (std::size_t at = 0; at < input.size(); at += kPieceSize) {
      hasher.update(std::span(input).subspan(at, kPieceSize));
    }
    benchmark::DoNotOptimize(hasher.finalize());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_Blake3Memory)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_Blake3File(benchmark::State& state) {
  const InputFile file;
  std::vector<std::uint8_t> buffer(kPieceSize);
  std::uint64_t total = 0;
  for (auto _ : state) {
    auto opened = base::File::open_for_reading(file.path());
    if (!opened) {
      state.SkipWithError(opened.error().message().c_str());
      return;
    }
    base::Blake3Hasher hasher;
    while (true) {
      const auto count = opened->read_some(buffer);
      if (!count || *count == 0) {
        break;
      }
      hasher.update(std::span(buffer).first(*count));
      total += *count;
    }
    benchmark::DoNotOptimize(hasher.finalize());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(total));
}
BENCHMARK(BM_Blake3File)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
