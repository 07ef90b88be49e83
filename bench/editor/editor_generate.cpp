// Making the generate sheet's sounds: ten minutes of 48 kHz stereo sine, white, pink and brown
// noise, each made whole as the editor makes it. The comparison script beside this file times
// sox making the same. The target is a ratio of at most 1.0.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "editor/actions/signal_generator.h"

namespace sound_app::editor {
namespace {

constexpr std::uint32_t kRate = 48000;
constexpr float kSeconds = 600.0f;

// Range 0: a 1 kHz sine; 1 to 3: white, pink and brown noise.
sheets::GenerateRequest request_of(std::int64_t sound) {
  sheets::GenerateRequest request;
  request.kind = sound == 0 ? 0 : 1;
  request.colour = sound == 0 ? 0 : static_cast<std::uint64_t>(sound - 1);
  request.frequency = 1000.0f;
  request.level = -6.0f;
  request.seconds = kSeconds;
  return request;
}

void BM_Generate(benchmark::State& state) {
  const sheets::GenerateRequest request = request_of(state.range(0));
  for (auto _ : state) {
    auto made = generate_signal(request, kRate, 2);
    benchmark::DoNotOptimize(made);
  }
  state.counters["x_realtime"] =
      benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Generate)->ArgName("sound")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sound_app::editor
