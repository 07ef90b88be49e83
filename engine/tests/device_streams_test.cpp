// Device identifiers, stream formats, the output and input streams with their
// callbacks and conversions, stream errors and device information, on the
// scripted device library.

#include "engine/device_streams.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/testing/captured_log.h"
#include "engine/device_info.h"
#include "engine/tests/fake_devices.h"

namespace sound_app::engine {
namespace {

using testing::FakeDeviceLibrary;
using testing::FakeDeviceSpec;
using testing::range;

// Serves both directions with one stereo range wide enough for the usual rates, so a test
// overrides only the field it is about. The default rate is left as the fake sets it, which the
// tests below see as 48000 Hz.
FakeDeviceSpec stereo_device(std::string uid, SampleFormat format = SampleFormat::F32) {
  FakeDeviceSpec spec;
  spec.uid = uid;
  spec.name = uid + " name";
  spec.output_ranges = std::vector{range(2, format, 8000, 192000)};
  spec.input_ranges = std::vector{range(2, format, 8000, 192000)};
  return spec;
}

// Three devices that can be found, behind one that cannot. After the insertion the indexes are 0
// unreadable, 1 "Built-in", 2 "USB" and 3 the empty uid, so both defaults mean "Built-in" and
// specs[2] is "USB".
FakeDeviceLibrary three_devices() {
  FakeDeviceLibrary library;
  library.specs = {stereo_device("Built-in"), stereo_device("USB"), stereo_device("")};
  FakeDeviceSpec unreadable = stereo_device("x");
  unreadable.uid.reset();
  // Placed in front so that a search meets the failing uid before any match; a search that gave up
  // at the first error would never reach "USB".
  library.specs.insert(library.specs.begin(), unreadable);
  library.default_output = 1;
  library.default_input = 1;
  return library;
}

// An identifier is a host name, a colon and the device's uid. The host matches in any letter case,
// the uid only exactly. An identifier that matches nothing is no error: the default device of the
// direction is opened instead.
TEST(FindDevice, OpensTheNamedDeviceOrElseTheDefault) {
  struct Row {
    std::optional<std::string> id;
    std::string uid;
  };
  // "alsaa:" and "als:" show that the whole host part is compared, not a prefix of it. "alsa:" is
  // a full match for the device with the empty uid, while "USB" without a host falls back to the
  // default.
  const Row rows[] = {
      {"alsa:USB", "USB"},       {"ALSA:USB", "USB"},        {"Alsa:USB", "USB"},
      {"alsa:", ""},             {"alsa:Nope", "Built-in"},  {"jack:USB", "Built-in"},
      {"coreaudio:USB", "Built-in"}, {"USB", "Built-in"},    {"alsaa:USB", "Built-in"},
      {"als:USB", "Built-in"},   {std::nullopt, "Built-in"}, {"alsa:usb", "Built-in"},
  };
  FakeDeviceLibrary library = three_devices();
  for (const Row& row : rows) {
    const auto device = find_device(library, row.id, Direction::Output);
    ASSERT_TRUE(device.has_value()) << row.id.value_or("none");
    EXPECT_EQ((*device)->uid().value(), row.uid) << row.id.value_or("none");
  }
  // A listing that fails is treated like one without a match, so even "alsa:USB", found above, now
  // gives the default input.
  library.list_fails = true;
  EXPECT_EQ(find_device(library, "alsa:USB", Direction::Input).value()->uid().value(), "Built-in");
}

// The fallback is the last resort, so a missing default is where the search fails. Opening and
// probing pass that error on with its text unchanged, without the "audio device:" prefix that
// other failures carry.
TEST(FindDevice, WithoutADefaultThereIsNoAudioDevice) {
  FakeDeviceLibrary library = three_devices();
  library.default_input.reset();
  const auto device = find_device(library, "alsa:gone", Direction::Input);
  ASSERT_FALSE(device.has_value());
  EXPECT_EQ(device.error().kind(), base::AudioError::Kind::NoDevice);
  EXPECT_EQ(device.error().message(), "no audio device");
  // The empty request names no device, so it depends on the default input that was just removed.
  const auto opened = open_input_stream(library, {}, CaptureInput(std::make_shared<CaptureRing>(8), {}, 1, 1));
  ASSERT_FALSE(opened.has_value());
  EXPECT_EQ(opened.error().message(), "no audio device");
  const auto probed = probe_input_device(library, {});
  ASSERT_FALSE(probed.has_value());
  EXPECT_EQ(probed.error().message(), "no audio device");
}

// Ranges that do not contain the wanted rate drop out first. Among the others the sample format
// decides before the channel count: float, then i32, then i16.
TEST(ChooseStreamConfig, PrefersFloatThenWiderRangesThenTheLast) {
  struct Row {
    const char* name;
    std::vector<ConfigRange> ranges;
    std::uint16_t channels;
    SampleFormat format;
  };
  // In "float over wider i16" two float channels beat eight integer ones. In "stereo after the
  // widest" 128 channels listed first lose to 2 listed last, so the largest count does not simply
  // win; position decides between them. In "rate outside the float range" 48000 lies above 44100,
  // which leaves only the mono i16 range.
  const Row rows[] = {
      {"float over wider i16", {range(8, SampleFormat::I16, 48000, 48000), range(2, SampleFormat::F32, 44100, 48000)}, 2, SampleFormat::F32},
      {"last of 1, 2, 8", {range(1, SampleFormat::F32, 48000, 48000), range(2, SampleFormat::F32, 48000, 48000), range(8, SampleFormat::F32, 48000, 48000)}, 8, SampleFormat::F32},
      {"stereo after the widest", {range(128, SampleFormat::F32, 48000, 48000), range(2, SampleFormat::F32, 48000, 48000)}, 2, SampleFormat::F32},
      {"mono only", {range(1, SampleFormat::F32, 48000, 48000), range(1, SampleFormat::F32, 48000, 48000)}, 1, SampleFormat::F32},
      {"i32 before i16", {range(2, SampleFormat::I16, 48000, 48000), range(2, SampleFormat::I32, 48000, 48000)}, 2, SampleFormat::I32},
      {"rate outside the float range", {range(2, SampleFormat::F32, 8000, 44100), range(1, SampleFormat::I16, 48000, 96000)}, 1, SampleFormat::I16},
  };
  for (const Row& row : rows) {
    FakeDeviceSpec spec = stereo_device("d");
    spec.output_ranges = row.ranges;
    const auto config = choose_stream_config(testing::FakeDevice(spec), {}, Direction::Output);
    ASSERT_TRUE(config.has_value()) << row.name;
    EXPECT_EQ(config->channels, row.channels) << row.name;
    EXPECT_EQ(config->format, row.format) << row.name;
    // The request is empty, so the rate is the device's default, and with no buffer size asked for
    // none is fixed.
    EXPECT_EQ(config->rate, 48000u) << row.name;
    EXPECT_FALSE(config->fixed_buffer.has_value()) << row.name;
  }
}

TEST(ChooseStreamConfig, RefusesRatesWithoutAUsableFormat) {
  FakeDeviceSpec spec = stereo_device("d");
  // Each range fails for its own reason: I24 and U8 contain 48000 Hz but are formats the engine
  // does not convert, and the float range stops at 44100 Hz.
  spec.output_ranges = std::vector{range(2, SampleFormat::I24, 48000, 48000), range(2, SampleFormat::U8, 48000, 48000),
                                   range(2, SampleFormat::F32, 44100, 44100)};
  const auto config = choose_stream_config(testing::FakeDevice(spec), {}, Direction::Output);
  ASSERT_FALSE(config.has_value());
  EXPECT_EQ(config.error().message(), "audio device: the device does not play 48000 Hz in a format we support");

  // With no rate in the request the default has to be read, so a failed read is reported as such
  // and not as an unsupported rate.
  spec.default_rate.reset();
  const auto unreadable = choose_stream_config(testing::FakeDevice(spec), {}, Direction::Output);
  ASSERT_FALSE(unreadable.has_value());
  EXPECT_EQ(unreadable.error().message(), "audio device: cannot read the property");
}

// Both limits are inclusive: 64 and 512 pass for a range of 64 to 512. 513 is neither clamped nor
// refused; the stream opens without a fixed buffer size. Where the range states no limits, the
// wanted size is taken as it is.
TEST(ChooseStreamConfig, FixesTheBufferOnlyWithinTheRangesLimits) {
  struct Row {
    std::optional<BufferRange> buffer;
    std::optional<std::uint32_t> wanted;
    std::optional<std::uint32_t> fixed;
  };
  const Row rows[] = {
      {std::nullopt, 256, 256},       {BufferRange{64, 512}, 64, 64}, {BufferRange{64, 512}, 512, 512},
      {BufferRange{64, 512}, 513, std::nullopt}, {BufferRange{64, 512}, std::nullopt, std::nullopt},
  };
  for (const Row& row : rows) {
    FakeDeviceSpec spec = stereo_device("d");
    spec.input_ranges = std::vector{range(2, SampleFormat::F32, 48000, 48000, row.buffer)};
    StreamRequest request;
    request.buffer_frames = row.wanted;
    request.rate = 48000;
    const auto config = choose_stream_config(testing::FakeDevice(spec), request, Direction::Input);
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->fixed_buffer, row.fixed) << row.wanted.value_or(0);
  }
}

// The two formats scale differently. i16 multiplies by 32767, so full scale is symmetric and
// -32768 is never produced. i32 multiplies by 2^31, so -1.0 lands exactly on the minimum, while
// 1.0 would be one too many and saturates at 2147483647.
TEST(DeviceSamples, ConvertWithTheirScalesAndSaturate) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    float sample;
    std::int16_t i16;
    std::int32_t i32;
  };
  // 0.5 becomes 16383 because 0.5 * 32767 = 16383.5 is truncated, not rounded. -7.0 gives -32767,
  // the same as -1.0, so i16 samples are limited to -1..1 before scaling. NaN has no ordering to
  // clamp by and must come out as silence.
  const Row rows[] = {
      {1.0f, 32767, 2147483647},   {-1.0f, -32767, std::numeric_limits<std::int32_t>::min()},
      {1.5f, 32767, 2147483647},   {-7.0f, -32767, std::numeric_limits<std::int32_t>::min()},
      {nan, 0, 0},                 {0.5f, 16383, 1073741824},
      {0.0f, 0, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(device_i16(row.sample), row.i16) << row.sample;
    EXPECT_EQ(device_i32(row.sample), row.i32) << row.sample;
  }
}

// An output stream whose engine hears `left`/`right` through its input monitor.
struct OutputRig {
  // Leaves one device with a single 48000 Hz range, so the format and channel count under test are
  // the only ones that can be chosen. EXPECT is used because the ASSERT macros of GoogleTest
  // return from the function, which a constructor does not allow.
  explicit OutputRig(SampleFormat format, std::uint16_t channels = 2) {
    FakeDeviceSpec spec = stereo_device("out", format);
    spec.output_ranges = std::vector{range(channels, format, 48000, 48000)};
    library.specs = {spec};
    library.default_output = 0;
    auto opened = open_output_stream(library, std::nullopt);
    EXPECT_TRUE(opened.has_value());
    output = std::move(*opened);
  }
  // Fills a ring that holds exactly this many interleaved stereo frames, then hands its reading
  // end, ring and cursor, to the engine with a gain of 1.0. The command waits until a pull makes
  // the callback render, so call this before pull.
  void monitor(float left, float right, std::size_t frames) {
    auto [writer, reader] = make_sample_ring(2 * frames);
    std::vector<float> samples;
    for (std::size_t i = 0; i < frames; ++i) samples.insert(samples.end(), {left, right});
    EXPECT_TRUE(writer.write(samples));
    EXPECT_TRUE(output.handle->set_input_monitor(MonitorSource{reader.ring(), reader.cursor()}, 1.0f).has_value());
  }
  // The library keeps the streams it built, and the newest one is the rig's.
  testing::FakeStreamCore& stream() { return *library.streams.back(); }

  // Declared before output because members are destroyed in reverse order: the stream goes first,
  // then the library that made it.
  FakeDeviceLibrary library;
  OutputStream output;
};

TEST(OutputStream, RendersIntegerFormatsInChunksOfTheScratchBuffer) {
  OutputRig rig(SampleFormat::I16);
  EXPECT_TRUE(rig.stream().playing);
  EXPECT_EQ(rig.stream().settings.channels, 2);
  EXPECT_EQ(rig.stream().settings.format, SampleFormat::I16);
  rig.monitor(1.0f, -1.0f, 5000);
  // 5000 stereo frames are 10000 samples. The scratch buffer takes 8192 of them, or 4096 frames,
  // which leaves 904 frames for the second call.
  const auto out = rig.stream().pull<std::int16_t>(5000);
  // 8192 samples, then 1808: two render calls; the monitor lags at most three
  // of the engine's blocks, so only what was asked for in time is heard.
  EXPECT_EQ(rig.output.handle->status()->render_count.load(), 2u);
  EXPECT_EQ(out[0], 32767);
  // Follows the symmetric i16 scale, so -1.0 does not reach -32768.
  EXPECT_EQ(out[1], -32767);
  EXPECT_EQ(rig.output.config.rate, 48000u);
}

// The engine's sound is stereo whatever the device has. Wider devices get it on their first two
// channels and silence on the rest; a mono device gets the mean of both sides.
TEST(OutputStream, ThirtyTwoBitAndFloatAndWideDevices) {
  OutputRig wide(SampleFormat::I32, 6);
  wide.monitor(-1.0f, 0.5f, 100);
  const auto out = wide.stream().pull<std::int32_t>(100);
  EXPECT_EQ(out[0], std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(out[1], 1073741824);
  // Frames are interleaved, so indexes 0 to 5 are the six channels of the first frame. The unused
  // ones must be written as zero, or the device would play whatever its buffer held before.
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(out[5], 0);

  OutputRig plain(SampleFormat::F32, 1);
  plain.monitor(0.2f, 0.6f, 10);
  const auto mono = plain.stream().pull<float>(10, {.callback_ns = 1000, .device_ns = 4500});
  // (0.2 + 0.6) / 2 = 0.4.
  EXPECT_FLOAT_EQ(mono[3], 0.4f);
  // Output latency is the time the device will play the buffer minus the time of the callback:
  // 4500 - 1000 = 3500 ns.
  EXPECT_EQ(plain.output.status->latency_ns.load(), 3500u);
  plain.stream().pull<float>(10, {.callback_ns = 9000, .device_ns = 4500});
  EXPECT_EQ(plain.output.status->latency_ns.load(), 0u);  // a negative latency counts as none
}

// A mono device feeds a stereo ring here, so each device sample appears twice in a row in what is
// read back.
TEST(InputStream, ConvertsDeviceSamplesIntoTheCaptureRing) {
  for (const SampleFormat format : {SampleFormat::I16, SampleFormat::I32, SampleFormat::F32}) {
    FakeDeviceLibrary library;
    FakeDeviceSpec spec = stereo_device("mic", format);
    spec.input_ranges = std::vector{range(1, format, 44100, 44100)};
    // Has to move along with the range: the empty request opens at the default rate, and the range
    // admits nothing but 44100 Hz.
    spec.default_rate = 44100;
    library.specs = {spec};
    library.default_input = 0;
    auto capture = std::make_shared<CaptureRing>(64);
    capture->active = 1;
    auto opened = open_input_stream(library, {}, CaptureInput(capture, {}, 1, 2));
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->name, "mic name");
    EXPECT_EQ(opened->sample_rate, 44100u);
    EXPECT_EQ(opened->channels, 1);
    std::vector<float> expected;
    // Input divides by 32768, not by the 32767 used for output, so -32768 maps exactly to -1.0 and
    // 32767 stays just below 1.0.
    if (format == SampleFormat::I16) {
      library.streams[0]->push<std::int16_t>({-32768, 32767}, {.callback_ns = 50, .device_ns = 20});
      expected = {-1.0f, -1.0f, 32767.0f / 32768.0f, 32767.0f / 32768.0f};
    } else if (format == SampleFormat::I32) {
      // 1 << 30 is half of 2^31, hence 0.5.
      library.streams[0]->push<std::int32_t>({std::numeric_limits<std::int32_t>::min(), 1 << 30});
      expected = {-1.0f, -1.0f, 0.5f, 0.5f};
    } else {
      library.streams[0]->push<float>({0.25f, -0.75f});
      expected = {0.25f, 0.25f, -0.75f, -0.75f};
    }
    // The aliasing constructor gives a pointer to the samples member that shares ownership of the
    // whole CaptureRing. It therefore counts in capture.use_count() until the reader is cleared
    // below.
    SampleRingReader ring(std::shared_ptr<SampleRing>(capture, &capture->samples));
    std::vector<float> got(ring.waiting());
    ASSERT_TRUE(ring.read(got));
    EXPECT_EQ(got, expected) << static_cast<int>(format);
    if (format == SampleFormat::I16) {
      // Input runs the other way from output: the sound was captured before the callback ran, so
      // the latency is 50 - 20 = 30 ns.
      EXPECT_EQ(opened->status->latency_ns.load(), 30u);
    }
    // Both the reader and the stream must let go first; after that only the test's own pointer may
    // remain.
    ring = {};
    opened->stream.reset();
    EXPECT_EQ(capture.use_count(), 1);  // the callback's side went with the stream
  }
}

// However opening fails, before the stream is built, while building it or when starting it,
// nothing may keep hold of the capture ring.
TEST(InputStream, RefusalsAndFailuresReleaseTheCaptureSide) {
  struct Row {
    const char* name;
    std::vector<ConfigRange> ranges;
    std::uint32_t default_rate;
    std::optional<std::uint32_t> buffer;
    std::optional<DeviceError> build_failure;
    std::optional<DeviceError> play_failure;
    std::string message;
  };
  // The ranges start at 0 Hz so that a rate of 0 gets past the range search and reaches the check
  // of its own. The first row breaks all three limits and reports the channels, the second breaks
  // two and reports the rate, which fixes the order of the checks: channels, rate, buffer.
  const Row rows[] = {
      {"no channels", {range(0, SampleFormat::F32, 0, 48000)}, 0, 0, std::nullopt, std::nullopt,
       "audio device: channel count must be at least 1"},
      {"rate 0", {range(1, SampleFormat::F32, 0, 48000)}, 0, 0, std::nullopt, std::nullopt,
       "audio device: sample rate must be at least 1 Hz"},
      {"buffer 0", {range(1, SampleFormat::F32, 0, 48000)}, 48000, 0, std::nullopt, std::nullopt,
       "audio device: buffer size must be greater than 0"},
      {"build", {range(1, SampleFormat::F32, 0, 48000)}, 48000, std::nullopt,
       DeviceError{DeviceErrorKind::PermissionDenied, ""}, std::nullopt, "access to the microphone was not allowed"},
      {"play", {range(1, SampleFormat::F32, 0, 48000)}, 48000, std::nullopt, std::nullopt,
       DeviceError{DeviceErrorKind::Backend, "the server went away"}, "audio device: the server went away"},
  };
  for (const Row& row : rows) {
    FakeDeviceLibrary library;
    FakeDeviceSpec spec = stereo_device("mic");
    spec.input_ranges = row.ranges;
    spec.default_rate = row.default_rate;
    library.specs = {spec};
    library.default_input = 0;
    library.build_failure = row.build_failure;
    library.play_failure = row.play_failure;
    auto capture = std::make_shared<CaptureRing>(8);
    StreamRequest request;
    request.buffer_frames = row.buffer;
    const auto opened = open_input_stream(library, request, CaptureInput(capture, {}, 1, 1));
    ASSERT_FALSE(opened.has_value()) << row.name;
    EXPECT_EQ(opened.error().message(), row.message) << row.name;
    // The failed result is still alive here, so a count of 1 also shows that the error holds no
    // reference to the ring.
    EXPECT_EQ(capture.use_count(), 1) << row.name;
    // Matters most for "play", where the stream was already built and has to be dropped again.
    // Where none was built the loop has nothing to check.
    for (const auto& stream : library.streams) EXPECT_TRUE(stream->dropped) << row.name;
  }
}

// Probing picks the device and its configuration as opening would, but builds no stream, which the
// empty library.streams confirms. A device whose name cannot be read gives an empty name here, not
// its identifier as audio_device_info does.
TEST(ProbeInputDevice, GivesWhatTheStreamWouldOpenWith) {
  FakeDeviceLibrary library = three_devices();
  // Index 2 is "USB", because the unreadable device sits at index 0.
  library.specs[2].input_ranges = std::vector{range(8, SampleFormat::I16, 96000, 96000)};
  library.specs[2].default_rate = 96000;
  library.specs[2].name.reset();
  const auto probe = probe_input_device(library, {.device_id = "alsa:USB", .rate = std::nullopt, .buffer_frames = std::nullopt});
  ASSERT_TRUE(probe.has_value());
  EXPECT_EQ(probe->name, "");
  EXPECT_EQ(probe->sample_rate, 96000u);
  EXPECT_EQ(probe->channels, 8);
  EXPECT_TRUE(library.streams.empty());
}

// Stream errors are handled in two steps: on_stream_error only updates the status, and
// take_pending_log, called later, writes the line. An xrun raises a counter, the three kinds that
// mean the device is gone set the lost flag, and the rest leave a text to log.
TEST(StreamErrors, CountLoseOrWaitToBeLogged) {
  struct Row {
    DeviceError error;
    std::uint64_t xruns;
    bool lost;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {{DeviceErrorKind::Xrun, ""}, 1, false, {}},
      {{DeviceErrorKind::DeviceNotAvailable, ""}, 0, true, {}},
      {{DeviceErrorKind::RouteChanged, ""}, 0, true, {}},
      {{DeviceErrorKind::StreamInvalidated, ""}, 0, true, {}},
      {{DeviceErrorKind::Backend, "the server crashed"}, 0, false, {"[WARN audio] audio stream: the server crashed"}},
      {{DeviceErrorKind::DeviceBusy, ""}, 0, false, {"[WARN audio] audio stream: the device is busy"}},
  };
  for (const Row& row : rows) {
    base::testing::CapturedLog log(base::log::Level::Warn);
    StreamStatus status;
    on_stream_error(status, row.error);
    EXPECT_TRUE(log.lines.empty());  // nothing is logged where the error arrives
    status.take_pending_log();
    EXPECT_EQ(status.xruns.load(), row.xruns);
    EXPECT_EQ(status.lost.load(), row.lost);
    EXPECT_EQ(log.lines, row.lines);
  }
}

// The status has room for one waiting text. While it is taken, a further error loses its text and
// is only counted; once the text has been logged, the slot accepts the next one.
TEST(StreamErrors, KeepOneTextAtATimeCutToItsSlot) {
  base::testing::CapturedLog log(base::log::Level::Warn);
  StreamStatus status;
  // Longer than the slot, so only the first kTextSlot characters survive.
  const std::string long_text(300, 'x');
  on_stream_error(status, {DeviceErrorKind::Backend, long_text});
  on_stream_error(status, {DeviceErrorKind::Other, "second"});
  EXPECT_EQ(status.unlogged_errors(), 1u);
  status.take_pending_log();
  // The second call finds the slot empty and must not log the same text again.
  status.take_pending_log();
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "[WARN audio] audio stream: " + std::string(StreamStatus::kTextSlot, 'x'));
  on_stream_error(status, {DeviceErrorKind::Other, "third"});
  status.take_pending_log();
  EXPECT_EQ(log.lines.back(), "[WARN audio] audio stream: third");
}

// The three kinds that mark a running stream as lost also share the "no audio device" message, and
// any text they carry is dropped, as the "x" in the first row shows. Refused permission has a
// message of its own. The others keep the "audio device:" prefix, followed by their text or, if it
// is empty, by a description of the kind.
TEST(MapDeviceError, FollowsTheKindTable) {
  struct Row {
    DeviceError error;
    std::string message;
  };
  const Row rows[] = {
      {{DeviceErrorKind::RouteChanged, "x"}, "no audio device"},
      {{DeviceErrorKind::DeviceNotAvailable, ""}, "no audio device"},
      {{DeviceErrorKind::StreamInvalidated, ""}, "no audio device"},
      {{DeviceErrorKind::PermissionDenied, ""}, "access to the microphone was not allowed"},
      {{DeviceErrorKind::DeviceBusy, ""}, "audio device: the device is busy"},
      {{DeviceErrorKind::Backend, "host said no"}, "audio device: host said no"},
      {{DeviceErrorKind::Xrun, ""}, "audio device: buffer underrun or overrun"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(map_device_error(row.error).message(), row.message) << static_cast<int>(row.error.kind);
  }
}

TEST(AudioDeviceInfo, DescribesADeviceForTheMenus) {
  struct Row {
    const char* name;
    std::vector<ConfigRange> ranges;
    std::vector<std::uint32_t> rates;
    std::optional<BufferRange> buffer;
    std::uint16_t max_channels;
  };
  // Copied into a vector so that it compares directly with info->sample_rates.
  const std::vector<std::uint32_t> all(STANDARD_SAMPLE_RATES.begin(), STANDARD_SAMPLE_RATES.end());
  // The rates are the standard ones that fall inside a range: 44100 to 48000 gives just those two,
  // and 12000 gives none although the range is valid. "wide" takes its rates from the first range
  // but its buffer limits and its 6 channels from the second. An empty list of ranges still gives
  // a description, with 0 channels.
  const Row rows[] = {
      {"narrow", {range(2, SampleFormat::F32, 44100, 48000, BufferRange{14, 4096})}, {44100, 48000}, BufferRange{14, 4096}, 2},
      {"wide", {range(1, SampleFormat::I16, 8000, 192000), range(6, SampleFormat::F32, 48000, 48000, BufferRange{32, 64})}, all, BufferRange{32, 64}, 6},
      {"odd rate", {range(2, SampleFormat::F32, 12000, 12000)}, {}, std::nullopt, 2},
      {"none", {}, {}, std::nullopt, 0},
  };
  for (const Row& row : rows) {
    FakeDeviceSpec spec = stereo_device("card");
    spec.output_ranges = row.ranges;
    const auto info = audio_device_info(testing::FakeDevice(spec), "alsa:card", Direction::Output);
    ASSERT_TRUE(info.has_value()) << row.name;
    EXPECT_EQ(info->id, "alsa:card");
    EXPECT_EQ(info->name, "card name");
    EXPECT_EQ(info->sample_rates, row.rates) << row.name;
    EXPECT_EQ(info->buffer_frames, row.buffer) << row.name;
    EXPECT_EQ(info->max_channels, row.max_channels) << row.name;
    EXPECT_EQ(info->default_rate, 48000u);
    EXPECT_TRUE(info->is_system_default);
  }
  FakeDeviceSpec spec = stereo_device("card");
  spec.name.reset();
  spec.default_rate.reset();
  // With the name unreadable the identifier takes its place, and with the default rate unreadable
  // 48000 is assumed, so neither stops the description.
  const auto unnamed = audio_device_info(testing::FakeDevice(spec), std::nullopt, Direction::Input);
  ASSERT_TRUE(unnamed.has_value());
  EXPECT_EQ(unnamed->name, "alsa:card");
  EXPECT_EQ(unnamed->default_rate, 48000u);
  EXPECT_FALSE(unnamed->is_system_default);
  // The default is matched on the whole identifier; "alsa:car" is only a prefix of "alsa:card".
  EXPECT_FALSE(audio_device_info(testing::FakeDevice(spec), "alsa:car", Direction::Input)->is_system_default);
  // Unset ranges mean the device could not be read, which fails, unlike the empty list above.
  spec.input_ranges.reset();
  EXPECT_FALSE(audio_device_info(testing::FakeDevice(spec), std::nullopt, Direction::Input).has_value());
  // The output ranges are still set, so this failure comes from the missing uid alone.
  spec.uid.reset();
  EXPECT_FALSE(audio_device_info(testing::FakeDevice(spec), std::nullopt, Direction::Output).has_value());
  EXPECT_EQ(STANDARD_SAMPLE_RATES.size(), 11u);
}

}  // namespace
}  // namespace sound_app::engine
