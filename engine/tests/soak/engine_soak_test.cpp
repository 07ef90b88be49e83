// Plays an eight-track session with inserts and records at the same time, for
// ORV_SOAK_SECONDS (180 unless set), through a JACK server on its dummy driver,
// which keeps real time. The test thread plays the editor's tick every 40 ms.
// Nothing may be dropped, no stream may report an underrun or overrun or be
// lost, and the take must read back whole.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "audio/loaded_audio.h"
#include "base/testing/peer_tool.h"
#include "base/testing/temp_folder.h"
#include "dsp/tests/signals.h"
#include "engine/device_streams.h"
#include "engine/playback_graph.h"
#include "engine/portaudio_library.h"
#include "engine/take_writer.h"
#include "engine/tests/jack_server.h"
#include "engine/tests/session_builder.h"
#include "session/effect_kinds.h"

namespace sound_app::engine {
namespace {

using namespace std::chrono_literals;
using testing::DummyJackServer;
using testing::SessionBuilder;

// The variable is read on each call, and text that is not a number becomes 0 through atoi, which
// leaves the tick loop without a single pass.
std::chrono::seconds soak_length() {
  const char* seconds = std::getenv("ORV_SOAK_SECONDS");
  return std::chrono::seconds(seconds != nullptr ? std::atoi(seconds) : 180);
}

// Even tracks are stereo and odd ones mono, so the one stereo source goes through both channel
// mappings. Clip t starts at 1000 * t, so the last one spans frames 7000 to 407000 and no two
// clips start together.
MixGraph eight_tracks() {
  SessionBuilder builder;
  const std::uint64_t media = builder.add_media(
      {dsp::testing::white_noise(0.2, 480000), dsp::testing::sine(330.0, 0.3, 48000, 480000)}, 48000);
  for (std::size_t t = 0; t < 8; ++t) {
    builder.add_track(t % 2 == 0 ? 2 : 1);
    builder.add_clip(t, media, 1000 * t, 400000);
    builder.track(t).inserts = {{session::Effect::with_defaults(session::EffectKind::Compressor), true, {}},
                                {session::Effect::with_defaults(session::EffectKind::Equalizer), true, {}}};
  }
  builder.session.master_inserts = {{session::Effect::with_defaults(session::EffectKind::Limiter), true, {}}};
  return builder.compile(48000, 1024);
}

// The tick's share: the output samples into the loudness meter, the peaks taken.
void tick(OutputStream& output, CaptureRing& capture) {
  OutputMeter& meter = output.meter;
  // Rounds down to whole left and right pairs: with 4801 samples waiting it reads 4800 and leaves
  // the last one for the next tick.
  meter.samples.resize(meter.ring.waiting() / 2 * 2);
  // A failed ASSERT in this helper returns from the helper alone; the test carries on with its
  // next step but is still marked as failed.
  ASSERT_TRUE(meter.ring.read(meter.samples));
  std::vector<std::vector<float>> planar(2, std::vector<float>(meter.samples.size() / 2));
  for (std::size_t i = 0; i < planar[0].size(); ++i) {
    planar[0][i] = meter.samples[2 * i];
    planar[1][i] = meter.samples[2 * i + 1];
  }
  if (meter.loudness && !planar[0].empty()) {
    ASSERT_TRUE(meter.loudness->add_frames(planar, 0, planar[0].size()));
  }
  if (const auto& meters = output.handle->meters()) {
    for (std::size_t strip = 0; strip < meters->peaks.size(); ++strip) {
      (void)meters->take_peak(strip, 0);
      (void)meters->take_peak(strip, 1);
    }
  }
  capture.peak_left.exchange(0);
  capture.peak_right.exchange(0);
  output.status->take_pending_log();
}

TEST(EngineSoak, PlaysAndRecordsThroughJackWithoutLoss) {
  ORV_REQUIRE_PEER_TOOL("jackd");
  ASSERT_TRUE(testing::use_no_alsa_device()) << "ORV_SOURCE_DIR is not set";
  // Declared ahead of the library and both streams, so it is destroyed after them and they never
  // outlive their server.
  DummyJackServer server;
  ASSERT_TRUE(server.started());

  auto [library, id] = testing::open_jack_library();
  ASSERT_TRUE(library) << "PortAudio could not be opened";
  ASSERT_TRUE(id.has_value()) << "PortAudio found no JACK device";

  auto output = open_output_stream(*library, id);
  ASSERT_TRUE(output.has_value()) << output.error().message();
  // The graph is compiled for 48000 and the loop is counted in frames, so another rate would upset
  // both.
  ASSERT_EQ(output->config.rate, 48000u);
  // Rate and buffer size stay open; the sample rate the probe reports then sizes the ring and sets
  // up the recorder and the file.
  const StreamRequest request{.device_id = id, .rate = std::nullopt, .buffer_frames = std::nullopt};
  auto probe = probe_input_device(*library, request);
  ASSERT_TRUE(probe.has_value()) << probe.error().message();
  const auto channels = static_cast<std::uint16_t>(std::min<std::uint16_t>(probe->channels, 2));

  // Declared before the recorder, so the recorder goes first and its writer has ended before the
  // folder does.
  base::testing::TempFolder folder;
  TakeRecorder recorder;
  recorder.path = folder / "soak take.wav";
  // Room for ten seconds of interleaved samples: 960000 for a stereo input at 48000. A writer held
  // up for less than that loses nothing.
  const auto capture = std::make_shared<CaptureRing>(std::size_t{probe->sample_rate} * 10 * channels);
  recorder.capture = capture;
  recorder.stop = std::make_shared<std::atomic<bool>>(false);
  recorder.sample_rate = probe->sample_rate;
  recorder.channels = channels;
  auto file = create_take_file(recorder.path, probe->sample_rate, channels);
  ASSERT_TRUE(file.has_value());
  // The writer shares the ring and the stop flag with the recorder, which is how finish can reach
  // it. Offset 40 is where the data size sits in the 44-byte WAV header.
  TakeWriterSetup setup{.file = std::move(*file), .capture = capture, .stop = recorder.stop,
                        .clock = nullptr, .data_bytes = 0, .data_size_at = 40,
                        .channels = channels, .format = audio::PcmDepth::Float32, .dither = {}};
  // The setup owns the open file and is moved out when the body runs, so the body can run once. It
  // starts before the input opens, so the ring has a reader when samples arrive.
  recorder.writer = start_take_writer([setup = std::move(setup)]() mutable { return run_take_writer(std::move(setup)); });
  auto input = open_input_stream(*library, request, CaptureInput(capture, {}, probe->channels, channels));
  ASSERT_TRUE(input.has_value()) << input.error().message();

  EngineHandle& handle = *output->handle;
  // The graph and the capture target go in before Record and Play are sent, so the transport does
  // not start with nothing to play or nowhere to record.
  ASSERT_TRUE(handle.install_graph(playback_graph(eight_tracks())).has_value());
  ASSERT_TRUE(handle.set_capture_target(capture).has_value());
  EngineCommand loop = EngineCommand::of(CommandKind::SetLoop);
  loop.flag = 1;
  loop.word1 = 1;
  // Ten seconds at 48000, as long as the media; a loop of that length goes round about 18 times in
  // 180 seconds.
  loop.word3 = 480000;
  ASSERT_TRUE(handle.send(loop, false).has_value());
  EngineCommand record = EngineCommand::of(CommandKind::Record);
  record.flag = 1;
  ASSERT_TRUE(handle.send(record, false).has_value());
  ASSERT_TRUE(handle.send(EngineCommand::of(CommandKind::Play), false).has_value());

  const auto until = std::chrono::steady_clock::now() + soak_length();
  while (std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(40ms);
    tick(*output, *capture);
    handle.collect_returned();
  }
  ASSERT_TRUE(handle.send(EngineCommand::of(CommandKind::Stop), false).has_value());
  // Leaves the engine time to act on Stop before the counters are read.
  std::this_thread::sleep_for(100ms);

  EXPECT_EQ(handle.status()->dropped_frames.load(), 0u);
  EXPECT_EQ(capture->dropped_frames.load(), 0u);
  EXPECT_EQ(output->status->xruns.load(), 0u);
  EXPECT_EQ(input->status->xruns.load(), 0u);
  EXPECT_FALSE(output->status->lost.load());
  EXPECT_FALSE(input->status->lost.load());
  // Without this, an engine that never started would pass the zero checks above.
  EXPECT_GT(handle.status()->position.load(), 0u);

  // The input closes before finish, so nothing new enters the ring while the writer empties it and
  // closes the file.
  input->stream.reset();
  auto take = recorder.finish();
  ASSERT_TRUE(take.has_value()) << take.error().message();
  EXPECT_EQ(take->end, TakeEnd::Finished);
  EXPECT_GT(take->frames, 0u);
  const auto loaded = audio::load_audio_file(take->path);
  ASSERT_TRUE(loaded.has_value());
  // The recorder's own count must match what a separate read of the file yields.
  EXPECT_EQ(loaded->samples.frames(), take->frames);
  output->stream.reset();
}

}  // namespace
}  // namespace sound_app::engine
