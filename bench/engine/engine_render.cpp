// The engine's render on the device thread: a 1024-frame stereo block with an
// empty graph, the metronome, the input monitor and 256 queued commands, as a
// fraction of the block's real time (target <= 0.002 on one core); a reverb
// whose tail has decayed to silence against a fresh one (the denormal guard
// keeps them alike); and the integer output callbacks in nanoseconds a sample.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "dsp/tests/signals.h"
#include "engine/device_streams.h"
#include "engine/engine_pair.h"
#include "engine/playback_graph.h"
#include "engine/tests/session_builder.h"
#include "session/effect_kinds.h"

namespace {

using namespace sound_app;
using namespace sound_app::engine;
using Clock = std::chrono::steady_clock;

// Drives the engine on the calling thread, with no audio device. Each benchmark creates an engine
// pair, passes commands through its handle, then calls the render or an output callback block by
// block. Meter samples leave through a ring that is emptied after each block. The seconds of each
// timed call go both to the library, as the iteration's time, and into a running total from which
// the counters are worked out.
constexpr std::uint32_t kRate = 48000;
constexpr std::size_t kBlock = 1024;
// 1024 / 48000 is about 21.33 ms, so a fraction of 0.002 allows about 43 µs for one render.
constexpr double kBlockSeconds = static_cast<double>(kBlock) / kRate;

// Times one call as the iteration's time and gives the seconds it took.
template <typename Call>
double timed(benchmark::State& state, Call call) {
  const auto start = Clock::now();
  call();
  const std::chrono::duration<double> took = Clock::now() - start;
  // The library uses this value only for benchmarks registered with UseManualTime, so each one
  // that calls this helper needs that flag.
  state.SetIterationTime(took.count());
  return took.count();
}

void BM_RenderWithClicksMonitorAndCommands(benchmark::State& state) {
  EnginePair pair = create_engine(kRate, kBlock);
  (void)pair.handle->install_graph(playback_graph(testing::SessionBuilder().compile(kRate, kBlock)));
  (void)pair.handle->send(metronome_command(true, 120.0f, 0.8f, 4), false);
  (void)pair.handle->send(EngineCommand::of(CommandKind::Play), false);
  auto [monitor_writer, monitor_reader] = make_sample_ring(8 * kBlock);
  (void)pair.handle->set_input_monitor(MonitorSource{monitor_reader.ring(), monitor_reader.cursor()}, 1.0f);
  const std::vector<float> input(2 * kBlock, 0.1f);
  std::vector<float> out(2 * kBlock);
  std::vector<float> metered(4 * kBlock);
  EngineCommand volume = EngineCommand::of(CommandKind::MasterVolume);
  volume.value = -3.0f;
  double total = 0.0;
  for (auto _ : state) {
    // Queued before the clock starts: sending is not timed, while whatever the render does with
    // the 256 commands is.
    for (int i = 0; i < 256; ++i) (void)pair.handle->send(volume, false);
    (void)monitor_writer.write(input);
    total += timed(state, [&] { pair.engine->render(out.data(), out.size(), 2); });
    // Sized to what waits in the ring, so the read takes that much; this stays outside the timed
    // call.
    metered.resize(pair.meter.ring.waiting());
    (void)pair.meter.ring.read(metered);
    benchmark::DoNotOptimize(out.data());
  }
  // kAvgIterations divides by the iteration count, which gives the mean render time over the
  // block's length.
  state.counters["fraction_of_real_time"] = benchmark::Counter(
      total / kBlockSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderWithClicksMonitorAndCommands)->UseManualTime();

// A short burst into a reverb, then `seconds_before` of render before timing.
void reverb_blocks(benchmark::State& state, double seconds_before) {
  testing::SessionBuilder builder;
  // 4,800 frames at 48 kHz are 0.1 s of noise, the clip's whole length.
  const std::uint64_t media = builder.add_media({dsp::testing::white_noise(0.5, 4800)}, kRate);
  builder.add_track(1);
  builder.add_clip(0, media, 0, 4800);
  builder.track(0).inserts = {{session::Effect::with_defaults(session::EffectKind::Reverb), true, {}}};
  EnginePair pair = create_engine(kRate, kBlock);
  (void)pair.handle->install_graph(playback_graph(builder.compile(kRate, kBlock)));
  (void)pair.handle->send(EngineCommand::of(CommandKind::Play), false);
  std::vector<float> out(2 * kBlock);
  std::vector<float> metered(4 * kBlock);
  // Unlike in the benchmark above, the meter drain is part of what gets timed, equally for the
  // fresh and the decayed tail.
  auto render = [&] {
    pair.engine->render(out.data(), out.size(), 2);
    metered.resize(pair.meter.ring.waiting());
    (void)pair.meter.ring.read(metered);
  };
  // The cast drops the part block: 0.1 s / 21.33 ms = 4.69 gives 4 blocks, or 4,096 frames, so the
  // fresh case starts timing just before the burst's 4,800 frames end. 120 s gives about 5,625
  // blocks.
  for (std::size_t i = 0; i < static_cast<std::size_t>(seconds_before / kBlockSeconds); ++i) render();
  double total = 0.0;
  for (auto _ : state) {
    total += timed(state, render);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["fraction_of_real_time"] = benchmark::Counter(
      total / kBlockSeconds, benchmark::Counter::kAvgIterations);
}

void BM_ReverbFreshTail(benchmark::State& state) { reverb_blocks(state, 0.1); }
void BM_ReverbDecayedTail(benchmark::State& state) { reverb_blocks(state, 120.0); }
// The tail moves on with every block rendered, so the count is fixed: 500 blocks are about 10.7 s
// of audio in both rows, whatever the machine's speed.
BENCHMARK(BM_ReverbFreshTail)->UseManualTime()->Iterations(500);
BENCHMARK(BM_ReverbDecayedTail)->UseManualTime()->Iterations(500);

// The callback is a template argument, so each sample type gets its own instantiation that names
// its function directly.
template <typename Sample, void (*callback)(OutputCallbackState&, Sample*, std::size_t, StreamInstants)>
void integer_callback(benchmark::State& state) {
  EnginePair pair = create_engine(kRate, kBlock);
  (void)pair.handle->send(metronome_command(true, 120.0f, 0.8f, 4), false);
  (void)pair.handle->send(EngineCommand::of(CommandKind::Play), false);
  // The engine moves into the callback's state, so from here on only the handle and the meter of
  // the pair may be used.
  OutputCallbackState callback_state{std::move(pair.engine), std::vector<float>(2 * kScratchFrames),
                                     std::make_shared<StreamStatus>(), 2};
  std::vector<Sample> device(2 * kBlock);
  std::vector<float> metered(4 * kBlock);
  double total = 0.0;
  for (auto _ : state) {
    total += timed(state, [&] { callback(callback_state, device.data(), device.size(), {}); });
    metered.resize(pair.meter.ring.waiting());
    (void)pair.meter.ring.read(metered);
    benchmark::DoNotOptimize(device.data());
  }
  // Samples are counted per channel, 2,048 a call: a mean of 10 µs a callback would read as about
  // 4.9 ns.
  state.counters["ns_per_sample"] =
      total * 1e9 / (static_cast<double>(device.size()) * static_cast<double>(state.iterations()));
}

void BM_OutputCallbackI16(benchmark::State& state) { integer_callback<std::int16_t, output_callback_i16>(state); }
void BM_OutputCallbackI32(benchmark::State& state) { integer_callback<std::int32_t, output_callback_i32>(state); }
BENCHMARK(BM_OutputCallbackI16)->UseManualTime();
BENCHMARK(BM_OutputCallbackI32)->UseManualTime();

}  // namespace
