// Offline operations on a 10-minute stereo 48 kHz file, reported as multiples of real
// time (the x_realtime counter). Set ORV_BENCH_WAV to a 32-bit float WAV file to measure
// that file instead of the built-in one (the peer scripts beside this file do).

#include <benchmark/benchmark.h>
#include <tbb/task_arena.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "dsp/analysis/loudness_report.h"
#include "dsp/analysis/short_noises.h"
#include "dsp/analysis/spectrogram.h"
#include "dsp/analysis/spectrum.h"
#include "dsp/noise/declick.h"
#include "dsp/noise/noise_profile.h"
#include "dsp/noise/spectral_noise_reduction.h"
#include "dsp/offline/demo_voice.h"
#include "dsp/offline/loudness_match.h"
#include "dsp/offline/offline_operation.h"
#include "dsp/offline/time_stretch.h"

namespace sound_app::dsp {
namespace {

constexpr std::uint32_t kRate = 48000;
constexpr double kSeconds = 600.0;

// A canonical float WAV (fmt then data, as sox writes it with -e float -b 32).
AudioBuffer read_float_wav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Copied with memcpy because chunk fields may sit at unaligned offsets. The bytes are taken in
  // the machine's own order, which matches WAV on little-endian processors.
  auto u16 = [&](std::size_t at) { std::uint16_t v; std::memcpy(&v, bytes.data() + at, 2); return v; };
  auto u32 = [&](std::size_t at) { std::uint32_t v; std::memcpy(&v, bytes.data() + at, 4); return v; };
  // Skips the RIFF tag, the file size and the WAVE tag, four bytes each.
  std::size_t at = 12;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const std::uint32_t size = u32(at + 4);
    if (id == "fmt ") {
      // Offsets count from the chunk's start: 8 bytes of id and size, 2 of format tag, then the
      // channel count at 10 and the rate at 12. The sample format is not read; four-byte floats
      // are assumed.
      channels = u16(at + 10);
      rate = u32(at + 12);
    } else if (id == "data") {
      // The declared size is cut to the bytes really present, and integer division drops a partial
      // frame: 1,000 stereo bytes give 250 samples, or 125 frames. The channel count must already
      // be known from the fmt chunk.
      const std::size_t frames = std::min<std::size_t>(size, bytes.size() - at - 8) / 4 / channels;
      ChannelList planar(channels, std::vector<float>(frames));
      const char* data = bytes.data() + at + 8;
      for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < channels; ++c) {
          // Turns interleaved samples into one array per channel: in stereo, frame 5 of channel 1
          // is sample 11, at byte 44.
          std::memcpy(&planar[c][i], data + (i * channels + c) * 4, 4);
        }
      }
      return AudioBuffer::create(std::move(planar), rate).value();
    }
    // RIFF pads chunks to an even length without counting the pad byte in the size, so a chunk of
    // 5 bytes advances by 14.
    at += 8 + size + (size & 1);
  }
  throw std::runtime_error("no data chunk in " + path);
}

// Speech-like audio over steady noise, with a click every few seconds and some peaks
// pushed into clipping, so that every repair has work to do.
AudioBuffer built_in_file() {
  const AudioBuffer voice = synth_demo_voice(11, kSeconds, 130.0f).value();
  // Both channels start as copies of the same voice; the unequal gains and the opposite signs of
  // the hiss below make them differ.
  ChannelList channels(2, voice.channels[0]);
  std::uint32_t noise = 12345;
  for (std::size_t i = 0; i < channels[0].size(); ++i) {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    // The top 24 bits fit a float exactly. Scaling by 2^-23 gives 0 up to just under 2, and
    // subtracting 1 centres it, so the hiss stays within ±0.003.
    const float hiss = (static_cast<float>(noise >> 8) * 0x1p-23f - 1.0f) * 0.003f;
    channels[0][i] = channels[0][i] * 2.5f + hiss;
    channels[1][i] = channels[1][i] * 2.2f - hiss;
    // Adds a click one sample long to the left channel only, at frames 1000, 145000, 289000 and so
    // on: one every three seconds, 200 in ten minutes.
    if (i % (3 * kRate) == 1000) channels[0][i] += 0.6f;
  }
  return AudioBuffer::create(std::move(channels), kRate).value();
}

const AudioBuffer& file() {
  // Loaded or generated once, then shared read-only by the benchmarks; those that change samples
  // work on copies.
  static const AudioBuffer buffer = [] {
    const char* path = std::getenv("ORV_BENCH_WAV");
    return path != nullptr ? read_float_wav(path) : built_in_file();
  }();
  return buffer;
}

double seconds_of(const AudioBuffer& buffer) {
  // Uses the buffer's own rate, since a file given by the environment need not be at 48 kHz.
  return static_cast<double>(buffer.frames()) / buffer.sample_rate;
}

void report_realtime(benchmark::State& state, double audio_seconds) {
  // The library divides a rate counter by the measured time: three iterations over 600 seconds of
  // audio that take 6 seconds in total give 300.
  state.counters["x_realtime"] = benchmark::Counter(
      audio_seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Runs `op` on a fresh copy of the file each iteration; the copy is not timed.
template <typename Op>
void on_copies(benchmark::State& state, Op op) {
  for (auto _ : state) {
    state.PauseTiming();
    // The operations change the buffer in place, so without a new copy the second iteration would
    // work on audio that was already processed.
    AudioBuffer copy = file();
    state.ResumeTiming();
    op(copy);
    benchmark::DoNotOptimize(copy.channels.data());
  }
  // Measured by the source file, not by the copy, whose length an operation such as Speed may
  // change.
  report_realtime(state, seconds_of(file()));
}

void BM_MeasureLoudness(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(measure_loudness(file()));
  report_realtime(state, seconds_of(file()));
}

// The same on a pool of as many workers as the argument says.
void BM_MeasureLoudnessOnWorkers(benchmark::State& state) {
  // The whole benchmark loop runs inside the arena, so parallel work started from it is limited to
  // that many threads, the calling one included.
  tbb::task_arena(static_cast<int>(state.range(0))).execute([&] { BM_MeasureLoudness(state); });
}

void BM_ProfileNoiseReduction(benchmark::State& state) {
  // As many frames as the sample rate, that is, the first second. The profile is learned before
  // the loop, so only the reduction is timed.
  const AudioBuffer noise_second = file().slice(0, file().sample_rate);
  const NoiseProfile profile = learn_noise_profile(noise_second.channels).value();
  on_copies(state, [&](AudioBuffer& b) {
    (void)apply_offline_operation(b, {OfflineOp::NoiseReduction{12.0f, 2.0f, 0.5f}}, &profile);
  });
}

void BM_AdaptiveNoiseReduction(benchmark::State& state) {
  on_copies(state, [](AudioBuffer& b) {
    (void)apply_offline_operation(b, {OfflineOp::AdaptiveNoiseReduction{10.0f, 1.5f, 0.6f}},
                                  nullptr);
  });
}

void BM_TimeStretch(benchmark::State& state) {
  // Benchmark arguments are integers, so the ratio comes as a percentage: 150 stands for 1.5 and
  // 70 for 0.7.
  const double ratio = static_cast<double>(state.range(0)) / 100.0;
  // Rounded, because a product such as 28,800,000 × 0.7 may land just below the whole number and
  // truncation would lose a frame.
  const auto frames = static_cast<std::size_t>(std::round(file().frames() * ratio));
  for (auto _ : state) benchmark::DoNotOptimize(time_stretch_buffer(file(), frames, 0.0f));
  report_realtime(state, seconds_of(file()));
}

void BM_Speed200(benchmark::State& state) {
  on_copies(state, [](AudioBuffer& b) {
    (void)apply_offline_operation(b, {OfflineOp::Speed{200.0f}}, nullptr);
  });
}

void BM_LoudnessMatch(benchmark::State& state) {
  on_copies(state, [](AudioBuffer& b) { (void)apply_loudness_match(b, -16.0, -1.0); });
}

void BM_DeClick(benchmark::State& state) {
  on_copies(state, [](AudioBuffer& b) { declick_channels(b, 9.0f); });
}

void BM_DeClip(benchmark::State& state) {
  on_copies(state, [](AudioBuffer& b) {
    (void)apply_offline_operation(b, {OfflineOp::DeClip{0.9f, -3.0f}}, nullptr);
  });
}

void BM_Spectrum16384(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(spectrum_db(file().channels, 16384));
  report_realtime(state, seconds_of(file()));
}

void BM_SpectrogramTile(benchmark::State& state) {
  const Stft stft = Stft::create(2048, 512).value();
  // One byte for each of 256 columns by 1025 rows; a transform of 2048 points has 2048 / 2 + 1 =
  // 1025 bins.
  std::vector<std::uint8_t> tile(256 * 1025);
  std::uint64_t first = 0;
  for (auto _ : state) {
    spectrogram_columns(tile, 1025, file().channels[0], stft, first, 1.0f / 512.0f, -110.0f);
    // Moves on one tile per iteration so that different audio is read each time. Ten minutes hold
    // 56,250 hops of 512 frames, so after column 56,064 comes 56,320 - 56,250 = 70.
    first = (first + 256) % (file().frames() / 512);
    benchmark::DoNotOptimize(tile.data());
  }
  // One iteration covers a single tile, not the file: 256 × 512 frames, about 2.73 seconds at 48
  // kHz.
  report_realtime(state, 256.0 * 512.0 / file().sample_rate);
}

void BM_ShortNoiseSearch(benchmark::State& state) {
  // The job takes shared ownership of its input, so the file is copied once, before timing starts,
  // and each iteration reuses that copy.
  const auto shared = std::make_shared<const AudioBuffer>(file());
  for (auto _ : state) benchmark::DoNotOptimize(find_short_noises_job(shared));
  report_realtime(state, seconds_of(file()));
}

// Real time matters for work spread over threads: by default the library times the main thread's
// CPU use, which would leave out the workers and inflate x_realtime.
BENCHMARK(BM_MeasureLoudness)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_MeasureLoudnessOnWorkers)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_LoudnessMatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ProfileNoiseReduction)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_AdaptiveNoiseReduction)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_TimeStretch)->Arg(150)->Arg(70)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Speed200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_DeClick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DeClip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Spectrum16384)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// A tile is short work, so no iteration count is fixed and the library repeats it until the timing
// is steady enough.
BENCHMARK(BM_SpectrogramTile)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ShortNoiseSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace sound_app::dsp
