// Cost of the real-time effect processors: every kind at its defaults and at a
// heavy setting, stereo 48 kHz in 512-frame blocks, one chain of all twenty kinds,
// the pitch shifter with its pitch automated, and the limiter at 768 kHz. Counters: ns_per_sample (per channel sample) and
// rt_fraction (CPU time over the audio time processed; 1 is the whole budget of
// one core). Both print with SI prefixes: rt_fraction=2.5m is 0.0025, and the
// trailing "s" of ns_per_sample comes from Google Benchmark's inverted-rate
// format (ns_per_sample=13.7s reads 13.7 ns).
//
// BM_File/<setting> runs one setting over the raw 32-bit float stereo file named
// by ORV_DSP_PEER_FILE; dsp_vs_peers.sh uses it for the comparison with sox and
// rubberband.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dsp/effects/effect_factory.h"
#include "dsp/tests/effect_test_support.h"

namespace sound_app::dsp {
namespace {

using session::Effect;

constexpr std::size_t kBlock = 512;
constexpr std::size_t kChannels = 2;

void add_counters(benchmark::State& state, std::size_t frames_per_iteration, double rate) {
  using benchmark::Counter;
  const auto per_iteration = Counter::kIsIterationInvariantRate | Counter::kInvert;
  state.counters["rt_fraction"] =
      Counter(static_cast<double>(frames_per_iteration) / rate, per_iteration);
  state.counters["ns_per_sample"] =
      Counter(static_cast<double>(frames_per_iteration * kChannels) * 1e-9, per_iteration);
}

void run_blocks(benchmark::State& state, std::vector<Effect> chain, std::uint32_t rate) {
  std::vector<std::unique_ptr<EffectProcessor>> processors;
  for (const Effect& effect : chain) {
    processors.push_back(build_effect_processor(effect, rate, kChannels));
  }
  ChannelList block = testing::noise_channels(kChannels, kBlock, 1);
  const std::vector<float*> pointers = testing::pointers(block);
  for (auto _ : state) {
    for (auto& processor : processors) {
      processor->process(pointers, 0, kBlock);
    }
    benchmark::ClobberMemory();
  }
  add_counters(state, kBlock, rate);
}

// The pitch shifter as an automated insert: the engine gives it a new pitch
// every 32 frames, here sweeping the whole semitone range and back.
void run_automated_pitch(benchmark::State& state) {
  constexpr std::size_t kStep = 32;
  constexpr std::size_t kSweepSteps = 3000;
  auto processor = build_effect_processor(Effect(session::PitchShift{}), 48000, kChannels);
  ChannelList block = testing::noise_channels(kChannels, kBlock, 1);
  const std::vector<float*> pointers = testing::pointers(block);
  std::size_t step = 0;
  for (auto _ : state) {
    for (std::size_t start = 0; start < kBlock; start += kStep, ++step) {
      const std::size_t phase = step % (2 * kSweepSteps);
      const std::size_t rise = phase < kSweepSteps ? phase : 2 * kSweepSteps - phase;
      processor->set_param(0, -24.0F + 48.0F * static_cast<float>(rise) / kSweepSteps);
      processor->process(pointers, start, start + kStep);
    }
    benchmark::ClobberMemory();
  }
  add_counters(state, kBlock, 48000.0);
}

struct Setting {
  std::string name;
  Effect effect;
};

std::vector<Setting> settings() {
  std::vector<Setting> list;
  for (const auto kind : testing::all_kinds()) {
    const std::string tag(Effect::tag_of(kind));
    list.push_back({tag + "/default", Effect::with_defaults(kind)});
    list.push_back({tag + "/heavy", testing::heavy_effect(kind)});
  }
  return list;
}

// Reads the raw interleaved stereo file into planar channels.
ChannelList read_peer_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<float> interleaved;
  float frame[kChannels];
  while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
    interleaved.insert(interleaved.end(), frame, frame + kChannels);
  }
  ChannelList channels(kChannels, std::vector<float>(interleaved.size() / kChannels));
  for (std::size_t i = 0; i < channels[0].size(); ++i) {
    for (std::size_t c = 0; c < kChannels; ++c) channels[c][i] = interleaved[i * kChannels + c];
  }
  return channels;
}

void run_file(benchmark::State& state, Effect effect) {
  const char* path = std::getenv("ORV_DSP_PEER_FILE");
  if (path == nullptr) {
    state.SkipWithError("ORV_DSP_PEER_FILE names no file");
    return;
  }
  const ChannelList original = read_peer_file(path);
  for (auto _ : state) {
    state.PauseTiming();
    ChannelList channels = original;
    const std::vector<float*> pointers = testing::pointers(channels);
    auto processor = build_effect_processor(effect, 48000, kChannels);
    state.ResumeTiming();
    for (std::size_t start = 0; start < channels[0].size(); start += kBlock) {
      processor->process(pointers, start, std::min(channels[0].size(), start + kBlock));
    }
    benchmark::ClobberMemory();
  }
  add_counters(state, original[0].size(), 48000.0);
}

const bool registered = [] {
  for (const Setting& setting : settings()) {
    benchmark::RegisterBenchmark(("BM_Kind/" + setting.name).c_str(), run_blocks,
                                 std::vector<Effect>{setting.effect}, 48000U);
    benchmark::RegisterBenchmark(("BM_File/" + setting.name).c_str(), run_file, setting.effect)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  std::vector<Effect> all_twenty;
  for (const auto kind : testing::all_kinds()) all_twenty.push_back(Effect::with_defaults(kind));
  benchmark::RegisterBenchmark("BM_ChainOfAllTwenty", run_blocks, all_twenty, 48000U);
  benchmark::RegisterBenchmark("BM_PitchShiftAutomated", run_automated_pitch);
  benchmark::RegisterBenchmark("BM_Limiter768k", run_blocks,
                               std::vector<Effect>{Effect(session::Limiter{})}, 768000U);
  return true;
}();

}  // namespace
}  // namespace sound_app::dsp
