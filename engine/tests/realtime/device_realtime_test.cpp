// Proves that the device callbacks and the render they run never allocate,
// lock, wait or write: the guard is raised around every data and error callback
// while the user-interface side sends every kind of command, swaps graphs every
// 10 ms and swaps the capture target and the monitor. Once on the scripted
// library's clocked threads for each device format, once on a real PortAudio
// stream on ALSA's null device.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "base/testing/call_counter.h"
#include "dsp/tests/signals.h"
#include "engine/device_streams.h"
#include "engine/playback_graph.h"
#include "engine/portaudio_library.h"
#include "engine/tests/fake_devices.h"
#include "engine/tests/session_builder.h"
#include "session/effect_kinds.h"

namespace sound_app::engine {
namespace {

namespace realtime = base::testing::realtime;
using namespace std::chrono_literals;
using testing::FakeDeviceLibrary;
using testing::FakeStreamCore;
using testing::SessionBuilder;

// A device library whose callbacks run under the guard.
class GuardedLibrary final : public DeviceLibrary {
 public:
  // Keeps a reference, so the wrapped library must outlive this one. The tests declare the wrapped
  // library first, which makes it the last to be destroyed.
  explicit GuardedLibrary(DeviceLibrary& inner) : inner_(inner) {}
  bool has_host(std::string_view host) const override { return inner_.has_host(host); }
  DeviceResult<std::vector<std::unique_ptr<AudioDevice>>> devices() override { return inner_.devices(); }
  DeviceResult<std::unique_ptr<AudioDevice>> default_device(Direction direction) override {
    return inner_.default_device(direction);
  }
  DeviceResult<std::unique_ptr<AudioStream>> build_stream(AudioDevice& device, Direction direction,
                                                          const StreamSettings& settings, DataCallback data,
                                                          ErrorCallback error) override {
    // The wrapping lambdas own the callbacks and do not capture `this`, so a stream does not
    // depend on the wrapper once it is built.
    return inner_.build_stream(
        device, direction, settings,
        [data = std::move(data)](void* samples, std::size_t count, StreamInstants at) mutable {
          // Raised before the engine's callback and lowered when it returns, so the device
          // library's own work around it is not counted. The command thread allocates all the
          // while, so an empty count relies on the guard applying to the thread that raised it.
          const realtime::ForbiddenCallGuard guard;
          data(samples, count, at);
        },
        [error = std::move(error)](const DeviceError& raised) mutable {
          const realtime::ForbiddenCallGuard guard;
          error(raised);
        });
  }

 private:
  DeviceLibrary& inner_;
};

MixGraph playback_mix(std::uint32_t rate) {
  SessionBuilder builder;
  const std::uint64_t media = builder.add_media(
      {dsp::testing::white_noise(0.3, 48000), dsp::testing::sine(220.0, 0.4, 48000, 48000)}, 48000);
  builder.add_track(2);
  builder.add_track(1);
  builder.add_clip(0, media, 0, 48000);
  builder.add_clip(1, media, 1000, 40000);
  builder.track(0).inserts = {{session::Effect::with_defaults(session::EffectKind::Compressor), true, {}},
                              {session::Effect::with_defaults(session::EffectKind::Reverb), true, {}}};
  builder.track(1).inserts = {{session::Effect::with_defaults(session::EffectKind::Equalizer), true, {}}};
  // Compiled for the rate of the device it will play on; at a rate other than 48000 the media is
  // resampled here, outside the callbacks.
  return builder.compile(rate, 1024);
}

// Every command kind in turn, with the objects swapped on their own schedule.
void play_with_everything(EngineHandle& handle, std::shared_ptr<CaptureRing> capture,
                          MonitorSource fed_monitor, std::chrono::milliseconds length) {
  std::vector<EngineCommand> kinds;
  // The upper bound is included on purpose of coverage: the last command is of a kind the engine
  // does not know, and the callback must get past it under the guard too.
  for (std::uint8_t kind = 1; kind <= kFirstUnknownCommandKind; ++kind) {
    if (kind == 7 || kind == 8) continue;  // the objects go through the handle's own calls
    EngineCommand command;
    command.kind = kind;
    command.flag = 1;
    command.value = 0.5f;
    // Kinds 4 and 5 get 1 and 2000 in the first two words. Others get a small value that varies
    // with the kind: kind 9 gets 0 and kind 10 gets 1, with 0 in the second word.
    command.word1 = kind == 4 || kind == 5 ? 1 : kind % 3;
    command.word2 = kind == 16 ? 4 : kind == 4 || kind == 5 ? 2000 : 0;
    command.word3 = 90000;
    // For kinds 16 and 17 the helper's command replaces the generic one whole, fields set above
    // included.
    if (kind == 16) command = metronome_command(true, 140.0f, 0.5f, 3);
    if (kind == 17) command = count_in_command(200.0f, 0.5f, 4, 3000);
    kinds.push_back(command);
  }
  // The steady clock keeps the length of the run independent of changes to the system time.
  const auto until = std::chrono::steady_clock::now() + length;
  std::size_t round = 0;
  std::optional<MonitorSource> monitor = std::move(fed_monitor);
  // With a pause of 10 ms per round, 300 ms allow at most about 30 rounds, each with a newly
  // compiled graph handed to the running callback.
  while (std::chrono::steady_clock::now() < until) {
    (void)handle.install_graph(playback_graph(playback_mix(handle.sample_rate())));
    // Results are dropped here: a refused command is no failure, as the callbacks are what is
    // tested. Play follows the whole set, in case one of the kinds has left playback stopped.
    for (const EngineCommand& command : kinds) (void)handle.send(command, false);
    (void)handle.send(EngineCommand::of(CommandKind::Play), false);
    // Acts in rounds 0, 3, 6 and so on, by turns with the ring (even rounds) and with null (odd
    // rounds), so capturing starts and stops while the input is running.
    if (round % 3 == 0) (void)handle.set_capture_target(round % 2 == 0 ? capture : nullptr);
    // Rounds 1, 5, 9 and so on. The first swap installs the monitor that the input feeds; later
    // ones install a new ring that nothing writes to, so the callback also meets an empty source.
    // Refilling `monitor` right after the move keeps it ready for the next swap.
    if (round % 4 == 1) {
      (void)handle.set_input_monitor(std::move(monitor), 1.0f);
      monitor = MonitorSource{std::make_shared<SampleRing>(4096), {}};
    }
    ++round;
    std::this_thread::sleep_for(10ms);
  }
}

// Takes what the input side captures, as the take writer would.
std::jthread drain(std::shared_ptr<CaptureRing> capture) {
  // The thread holds its own share of the ring. Destroying the returned jthread requests the stop
  // and joins, so callers end it by leaving the scope.
  return std::jthread([capture](std::stop_token stop) {
    // A shared pointer to the member `samples` that owns the whole CaptureRing, so the reader
    // keeps the ring alive without a separate allocation for the samples.
    SampleRingReader reader(std::shared_ptr<SampleRing>(capture, &capture->samples));
    std::vector<float> samples(capture->samples.capacity());
    while (!stop.stop_requested()) {
      // Asks for no more than is waiting. The vector was made at the ring's capacity, so these
      // resizes stay within its storage.
      samples.resize(reader.waiting());
      (void)reader.read(samples);
      std::this_thread::sleep_for(1ms);
    }
  });
}

template <typename Sample>
std::string counts_on_the_fake(SampleFormat format) {
  // `Sample` has to be the C++ type of `format`, since the scripted streams are pulled and pushed
  // in that type below.
  FakeDeviceLibrary fake;
  testing::FakeDeviceSpec spec;
  spec.uid = "card";
  spec.name = "card";
  spec.output_ranges = std::vector{testing::range(2, format, 48000, 48000)};
  spec.input_ranges = std::vector{testing::range(2, format, 48000, 48000)};
  fake.specs = {spec};
  fake.default_output = 0;
  fake.default_input = 0;
  GuardedLibrary library(fake);

  // The output is opened before the input, which makes it streams[0] and the input streams[1]; the
  // threads below rely on that order.
  auto output = open_output_stream(library, std::nullopt);
  EXPECT_TRUE(output.has_value());
  auto capture = std::make_shared<CaptureRing>(48000 * 2);
  auto [monitor_writer, monitor_reader] = make_sample_ring(48000);
  auto input = open_input_stream(library, {}, CaptureInput(capture, std::move(monitor_writer), 2, 2));
  EXPECT_TRUE(input.has_value());
  // ASSERT macros cannot be used in a function that returns a value. The text returned is not
  // empty, so the caller's comparison fails as well.
  if (!output || !input) return "no streams";

  // Counting starts after both streams are open, as opening them may allocate.
  realtime::reset_counts();
  {
    std::size_t calls = 0;
    // Pulls 512 frames, 10.7 ms of sound at 48 kHz, every 500 µs, about twenty times faster than
    // real time, to bring many callbacks into a short test.
    std::jthread out = testing::drive_clocked(fake.streams[0], [&calls](FakeStreamCore& core) {
      (void)core.pull<Sample>(512);
      if (++calls % 50 == 0) {
        core.raise({DeviceErrorKind::Xrun, {}});
        // Too long for a string's inline storage, so an error callback that copied the text would
        // allocate and be counted. The error itself is built out here, before the guard is raised.
        core.raise({DeviceErrorKind::Backend, "a device-thread error with a long text to keep"});
      }
    }, 500us);
    // 256 stereo frames of silence, made once and copied into the thread's lambda, so that pushing
    // needs no new buffer.
    const std::vector<Sample> block(2 * 256, Sample{});
    std::jthread in = testing::drive_clocked(fake.streams[1], [block](FakeStreamCore& core) {
      core.push<Sample>(block);
    }, 500us);
    std::jthread drained = drain(capture);
    // Runs on this thread. Leaving the scope afterwards stops and joins the three threads, so the
    // counts are read when no callback is running any more.
    play_with_everything(*output->handle, capture, MonitorSource{monitor_reader.ring(), monitor_reader.cursor()},
                         300ms);
  }
  // 300 ms at one pull per 500 µs are 600 at best. Asking for 100 shows that the callbacks really
  // ran, with room for a slow machine.
  EXPECT_GT(output->handle->status()->render_count.load(), 100u);
  return realtime::describe_counts();
}

TEST(DeviceRealtime, TheFakesClockedThreadsInEveryFormat) {
  EXPECT_EQ(counts_on_the_fake<float>(SampleFormat::F32), "");
  EXPECT_EQ(counts_on_the_fake<std::int32_t>(SampleFormat::I32), "");
  EXPECT_EQ(counts_on_the_fake<std::int16_t>(SampleFormat::I16), "");
}

class AllocatingInsert final : public dsp::EffectProcessor {
 public:
  void process(dsp::ChannelPointers, std::size_t, std::size_t) override {
    // Each call allocates a new vector and frees the one before, so a single rendered block is
    // enough to be noticed.
    held_ = std::make_unique<std::vector<float>>(64);
  }
  void reset() override {}
  std::size_t latency() const override { return 0; }
  bool set_param(std::uint32_t, float) override { return false; }

 private:
  std::unique_ptr<std::vector<float>> held_;
};

TEST(DeviceRealtime, AnAllocatingInsertTripsTheGuard) {
  FakeDeviceLibrary fake;
  testing::FakeDeviceSpec spec;
  spec.uid = "card";
  spec.output_ranges = std::vector{testing::range(2, SampleFormat::F32, 48000, 48000)};
  fake.specs = {spec};
  fake.default_output = 0;
  GuardedLibrary library(fake);
  auto output = open_output_stream(library, std::nullopt);
  ASSERT_TRUE(output.has_value());
  MixGraph graph = playback_mix(48000);
  // Swapped in after compiling, because the session knows no such effect. It goes to the graph's
  // first insert, which the render has to run.
  graph.tracks[0].inserts[0].processor = std::make_unique<AllocatingInsert>();
  ASSERT_TRUE(output->handle->install_graph(playback_graph(std::move(graph))).has_value());
  ASSERT_TRUE(output->handle->send(EngineCommand::of(CommandKind::Play), false).has_value());
  // Installing the graph and sending Play come first; what is counted is the one callback that the
  // pull below runs on this thread.
  realtime::reset_counts();
  (void)fake.streams[0]->pull<float>(256);
  // Proves that an allocation deep inside the render reaches the counters, which gives the empty
  // results of the other tests their meaning.
  EXPECT_NE(realtime::describe_counts(), "");
}

// PortAudio on ALSA's null device, which takes and gives silence far faster than
// real time.
TEST(DeviceRealtime, ARealPortAudioStreamOnTheNullDevice) {
  const char* source = std::getenv("ORV_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  // ALSA reads this variable when its configuration is loaded, so it has to be set before
  // PortAudio is opened and looks for devices.
  const std::string config = std::string(source) + "/engine/tests/data/alsa-null.conf";
  ::setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
  auto portaudio = PortAudioLibrary::open();
  if (!portaudio) GTEST_SKIP() << portaudio.error().message();
  GuardedLibrary library(**portaudio);
  const std::optional<std::string> id = device_id("alsa", "default");
  const auto found = find_device(library, id, Direction::Output);
  // A machine without this ALSA device skips the test instead of failing it. The uid is compared
  // too, so that the test does not go on with some other device.
  if (!found || (*found)->uid().value_or("") != "default") GTEST_SKIP() << "no ALSA null device";

  auto output = open_output_stream(library, id);
  ASSERT_TRUE(output.has_value()) << output.error().message();
  EXPECT_EQ(output->config.channels, 2);  // the 128-channel plugin opens in stereo
  auto capture = std::make_shared<CaptureRing>(48000 * 2);
  auto [monitor_writer, monitor_reader] = make_sample_ring(48000);
  auto input = open_input_stream(library, {.device_id = id, .rate = std::nullopt, .buffer_frames = std::nullopt},
                                 CaptureInput(capture, std::move(monitor_writer), 2, 2));
  ASSERT_TRUE(input.has_value()) << input.error().message();

  // Both streams are open by now, so what PortAudio and the engine allocate to start them is left
  // out.
  realtime::reset_counts();
  {
    std::jthread drained = drain(capture);
    play_with_everything(*output->handle, capture, MonitorSource{monitor_reader.ring(), monitor_reader.cursor()},
                         300ms);
  }
  const std::string counts = realtime::describe_counts();
  // A lower bar than on the scripted library, as here PortAudio's own thread and buffer sizes
  // decide how often the callback runs.
  EXPECT_GT(output->handle->status()->render_count.load(), 20u);
  EXPECT_FALSE(output->status->lost.load());
  EXPECT_EQ(counts, "");

  // Restarting PortAudio would close the streams: refused while one is open.
  input->stream.reset();
  EXPECT_EQ((*portaudio)->refresh_devices(), false);
  output->stream.reset();
  EXPECT_EQ((*portaudio)->refresh_devices(), true);
  // Looks the device up anew through the same wrapper: the library must still work after its
  // restart, and the device found before it is not used again.
  const auto again = find_device(library, id, Direction::Output);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ((*again)->uid().value_or(""), "default");
}

}  // namespace
}  // namespace sound_app::engine
