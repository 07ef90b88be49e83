// What a transcription does before and after the recogniser, on long audio:
//   BM_SpeechInput: one hour of 48 kHz stereo mixed to mono, brought to 16 kHz and checked for
//     silence; the counter extra_peak_mb is the resident memory it adds at its peak, and
//     kept_mb what the mono mix and its 16 kHz copy hold, for comparison.
//   BM_ChunksAndRefinement/<hours>: cutting 16 kHz audio into chunks and refining the times of
//     a word every second.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "speech/recogniser/chunking.h"
#include "speech/recogniser/word_refinement.h"
#include "speech/transcription/speech_input.h"

namespace ml::speech {
namespace {

constexpr std::uint32_t kFileRate = 48'000;
constexpr std::size_t kHour = 3'600;

std::vector<float> noise(std::size_t count, unsigned seed) {
  std::minstd_rand generator(seed);
  std::uniform_real_distribution<float> spread(-0.2F, 0.2F);
  std::vector<float> samples(count);
  for (float& sample : samples) {
    sample = spread(generator);
  }
  return samples;
}

const sound_app::dsp::AudioBuffer& hour_of_stereo() {
  static const sound_app::dsp::AudioBuffer buffer{{noise(kHour * kFileRate, 1), noise(kHour * kFileRate, 2)},
                                                 kFileRate};
  return buffer;
}

long resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) {
      return std::stol(line.substr(6));
    }
  }
  return 0;
}

// Polls the resident size while it lives and keeps its largest value.
class PeakWatch {
 public:
  PeakWatch() : thread_([this] {
    while (!stop_.load()) {
      peak_.store(std::max(peak_.load(), resident_kb()));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }) {}
  ~PeakWatch() { stop(); }
  long stop() {
    stop_.store(true);
    if (thread_.joinable()) {
      thread_.join();
    }
    return peak_.load();
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<long> peak_{0};
  std::thread thread_;
};

void BM_SpeechInput(benchmark::State& state) {
  const sound_app::dsp::AudioBuffer& audio = hour_of_stereo();
  long extra_kb = 0;
  for (auto _ : state) {
    const long before = resident_kb();
    PeakWatch watch;
    auto heard = speech_input(audio, {0, audio.frames()});
    benchmark::DoNotOptimize(near_silent(*heard));
    extra_kb = std::max(extra_kb, watch.stop() - before);
  }
  state.counters["extra_peak_mb"] = static_cast<double>(extra_kb) / 1024.0;
  state.counters["kept_mb"] =
      static_cast<double>((audio.frames() + audio.frames() / 3) * sizeof(float)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SpeechInput)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ChunksAndRefinement(benchmark::State& state) {
  const auto samples = noise(static_cast<std::size_t>(state.range(0)) * kHour * kSpeechRate, 3);
  std::vector<TranscriptSegment> segments;
  for (std::size_t second = 0; second + 1 < samples.size() / kSpeechRate; second += 10) {
    TranscriptSegment segment;
    for (std::size_t word = 0; word < 10; ++word) {
      const double start = static_cast<double>(second + word) + 0.2;
      segment.words.push_back({.text = "w", .start = start, .end = start + 0.5, .probability = 1.0F});
    }
    segments.push_back(std::move(segment));
  }
  for (auto _ : state) {
    std::vector<TranscriptSegment> refined = segments;
    benchmark::DoNotOptimize(cut_into_chunks(samples));
    refine_word_times(samples, refined);
    benchmark::DoNotOptimize(refined);
  }
}
BENCHMARK(BM_ChunksAndRefinement)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ml::speech
