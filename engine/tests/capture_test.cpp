// Recording from the input callback's side to the finished take file: the input
// side's peaks, monitor and capture copy, the writer thread with its header
// refresh, limit and repair.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <chrono>
#include <thread>
#include <vector>

#include "audio/loaded_audio.h"
#include "base/testing/captured_log.h"
#include "base/testing/manual_clock.h"
#include "base/testing/temp_folder.h"
#include "engine/capture_input.h"
#include "engine/take_file.h"
#include "engine/take_writer.h"

namespace sound_app::engine {
namespace {

using namespace std::chrono_literals;

float peak(const std::atomic<std::uint32_t>& bits) { return std::bit_cast<float>(bits.load()); }

std::vector<float> take_all(SampleRingReader& reader) {
  std::vector<float> out(reader.waiting());
  EXPECT_TRUE(reader.read(out));
  return out;
}

// Frame i, channel k of a block carries ±(10 (i + 1) + k) / 100.
std::vector<float> block(std::size_t frames, std::size_t channels) {
  std::vector<float> samples;
  for (std::size_t i = 0; i < frames; ++i) {
    for (std::size_t k = 0; k < channels; ++k) {
      const float magnitude = static_cast<float>(10 * (i + 1) + k) / 100.0f;
      samples.push_back(i % 2 == 0 ? -magnitude : magnitude);
    }
  }
  return samples;
}

TEST(PushInput, KeepsPeaksFeedsTheMonitorAndCapturesWhileActive) {
  struct Row {
    std::size_t device_channels;
    std::size_t recorded;
  };
  const Row layouts[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {4, 2}};
  for (const Row& layout : layouts) {
    for (const bool active : {false, true}) {
      for (const bool closed : {false, true}) {
        SCOPED_TRACE(testing::Message() << layout.device_channels << " channels, " << layout.recorded
                                        << " recorded, active " << active << ", closed " << closed);
        auto capture = std::make_shared<CaptureRing>(64);
        capture->active = active ? 1 : 0;
        capture->closed = closed ? 1 : 0;
        auto [monitor_writer, monitor] = make_sample_ring(64);
        CaptureInput input(capture, std::move(monitor_writer), layout.device_channels, layout.recorded);
        const std::vector<float> samples = block(3, layout.device_channels);
        input.push_input(samples.data(), samples.size());

        const std::size_t c = layout.device_channels;
        const std::size_t second = std::min<std::size_t>(1, c - 1);
        auto at = [&](std::size_t frame, std::size_t channel) { return samples[frame * c + channel]; };
        EXPECT_FLOAT_EQ(peak(capture->peak_left), 0.30f);
        EXPECT_FLOAT_EQ(peak(capture->peak_right), layout.recorded == 2 ? (30.0f + second) / 100.0f : 0.0f);

        std::vector<float> heard;
        for (std::size_t i = 0; i < 3; ++i) {
          heard.push_back(at(i, 0));
          heard.push_back(at(i, layout.recorded == 2 ? second : 0));
        }
        EXPECT_EQ(take_all(monitor), heard);

        std::vector<float> captured;
        if (active && !closed) {
          for (std::size_t i = 0; i < 3; ++i) {
            captured.push_back(at(i, 0));
            if (layout.recorded == 2) captured.push_back(at(i, second));
          }
        }
        SampleRingReader ring(std::shared_ptr<SampleRing>(capture, &capture->samples));
        EXPECT_EQ(take_all(ring), captured);
        EXPECT_EQ(capture->dropped_frames.load(), 0u);
      }
    }
  }
}

TEST(PushInput, DropsABlockThatDoesNotFitWholeAndCountsItsFrames) {
  auto capture = std::make_shared<CaptureRing>(10);
  capture->active = 1;
  CaptureInput input(capture, {}, 2, 2);
  const std::vector<float> first = block(4, 2);
  input.push_input(first.data(), first.size());
  const std::vector<float> second = block(2, 2);
  input.push_input(second.data(), second.size());  // 4 samples, 2 free
  EXPECT_EQ(capture->dropped_frames.load(), 2u);
  SampleRingReader ring(std::shared_ptr<SampleRing>(capture, &capture->samples));
  EXPECT_EQ(take_all(ring), first);
}

TEST(PushInput, LeavesOutWhatTheMonitorHasNoRoomForAndIgnoresNaNPeaks) {
  auto capture = std::make_shared<CaptureRing>(10);
  auto [monitor_writer, monitor] = make_sample_ring(5);  // two stereo frames fit
  CaptureInput input(capture, std::move(monitor_writer), 1, 1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> samples = {0.5f, nan, -0.7f, 0.1f};
  input.push_input(samples.data(), samples.size());
  std::vector<float> heard = take_all(monitor);
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[0], 0.5f);
  EXPECT_TRUE(std::isnan(heard[2]));
  EXPECT_FLOAT_EQ(peak(capture->peak_left), 0.7f);
}

// A take file whose appends fail once `limit` bytes have gone in, the last
// append cut off part-way, and whose writes at an offset can be made to fail.
class FailingFile final : public TakeFile {
 public:
  FailingFile(std::unique_ptr<TakeFile> inner, std::uint64_t limit)
      : inner_(std::move(inner)), limit_(limit) {}
  std::expected<void, base::IoError> append(std::span<const std::uint8_t> bytes) override {
    const std::uint64_t room = limit_ - std::min(limit_, appended_);
    if (bytes.size() <= room) {
      appended_ += bytes.size();
      return inner_->append(bytes);
    }
    appended_ = limit_;
    (void)inner_->append(bytes.first(static_cast<std::size_t>(room)));
    return std::unexpected(base::IoError::from_errno(ENOSPC));
  }
  std::expected<void, base::IoError> write_at(std::uint64_t offset,
                                              std::span<const std::uint8_t> bytes) override {
    if (fail_writes_at->load()) return std::unexpected(base::IoError::from_errno(EIO));
    return inner_->write_at(offset, bytes);
  }
  std::expected<std::size_t, base::IoError> read_at(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    return inner_->read_at(offset, buffer);
  }
  std::expected<std::uint64_t, base::IoError> size() override { return inner_->size(); }
  std::expected<void, base::IoError> sync() override { return inner_->sync(); }
  std::expected<void, base::IoError> close() override { return inner_->close(); }

  std::shared_ptr<std::atomic<bool>> fail_writes_at = std::make_shared<std::atomic<bool>>(false);

 private:
  std::unique_ptr<TakeFile> inner_;
  std::uint64_t limit_;
  std::uint64_t appended_ = 0;
};

std::uint32_t le32_at(const std::filesystem::path& path, std::uint64_t offset) {
  std::array<std::uint8_t, 4> bytes{};
  const int fd = ::open(path.c_str(), O_RDONLY);
  EXPECT_EQ(::pread(fd, bytes.data(), 4, static_cast<off_t>(offset)), 4);
  ::close(fd);
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// Waits until `done` holds; the writer thread works at its own pace.
template <typename Done>
bool eventually(Done done) {
  for (int i = 0; i < 20000 && !done(); ++i) std::this_thread::sleep_for(1ms);
  return done();
}

struct TakeRig {
  explicit TakeRig(std::uint16_t channels = 2, std::size_t ring_seconds = 10)
      : capture(std::make_shared<CaptureRing>(48000 * ring_seconds * channels)),
        input(capture, {}, channels, channels),
        channels(channels) {
    capture->active = 1;
  }
  std::unique_ptr<TakeFile> new_file() {
    auto file = create_take_file(path, 48000, channels);
    EXPECT_TRUE(file.has_value());
    return std::move(*file);
  }
  // `clock` none: the system's.
  void start(std::unique_ptr<TakeFile> file, std::shared_ptr<const base::Clock> clock = nullptr,
             std::uint64_t data_bytes = 0) {
    TakeWriterSetup setup{.file = std::move(file), .capture = capture, .stop = stop, .clock = std::move(clock),
                          .data_bytes = data_bytes, .channels = channels,
                          .format = audio::PcmDepth::Float32, .dither = {}};
    recorder.path = path;
    recorder.stop = stop;
    recorder.capture = capture;
    recorder.sample_rate = 48000;
    recorder.channels = channels;
    recorder.writer = start_take_writer(
        [setup = std::move(setup)]() mutable { return run_take_writer(std::move(setup)); });
  }
  void push(std::size_t frames, float value = 0.25f) {
    const std::vector<float> samples(frames * channels, value);
    input.push_input(samples.data(), samples.size());
    pushed += samples.size();
  }
  // Whether the writer has taken everything pushed so far: the ring's room,
  // seen from where the input side's writing stands, is all of it.
  bool drained() {
    SampleRing::Cursor writer{pushed, 0};
    return capture->samples.free_space(writer, capture->samples.capacity()) ==
           capture->samples.capacity();
  }

  base::testing::TempFolder folder;
  std::filesystem::path path = folder / "take.wav";
  std::shared_ptr<CaptureRing> capture;
  std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
  CaptureInput input;
  TakeRecorder recorder;
  std::uint16_t channels;
  std::uint64_t pushed = 0;
};

TEST(TakeWriter, WritesThreeSecondsOfStereoWithExactSizes) {
  TakeRig rig;
  rig.start(rig.new_file());
  for (int i = 0; i < 3 * 48000 / 1000; ++i) rig.push(1000, 0.125f);
  const auto take = rig.recorder.finish();
  ASSERT_TRUE(take.has_value()) << take.error().message();
  EXPECT_EQ(take->frames, 144000u);
  EXPECT_EQ(take->end, TakeEnd::Finished);
  EXPECT_EQ(le32_at(rig.path, 4), 1152036u);
  EXPECT_EQ(le32_at(rig.path, 40), 1152000u);
  EXPECT_EQ(std::filesystem::file_size(rig.path), 44u + 1152000u);
  const auto loaded = audio::load_audio_file(rig.path);
  ASSERT_TRUE(loaded.has_value());
  ASSERT_EQ(loaded->samples.channels.size(), 2u);
  EXPECT_EQ(loaded->samples.frames(), 144000u);
  EXPECT_EQ(loaded->samples.channels[1][143999], 0.125f);
}

TEST(TakeWriter, RefreshesTheHeaderEveryTwoSecondsOfItsClock) {
  TakeRig rig;
  const auto clock = std::make_shared<base::testing::ManualClock>();
  rig.start(rig.new_file(), clock);
  rig.push(48000);
  // Let the writer take the samples; its header stays at the start's sizes.
  ASSERT_TRUE(eventually([&] { return rig.drained(); }));
  clock->advance(1500ms);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(le32_at(rig.path, 40), 0u);
  clock->advance(1000ms);  // 2.5 s since the start
  ASSERT_TRUE(eventually([&] { return le32_at(rig.path, 40) == 384000u; }));
  EXPECT_EQ(le32_at(rig.path, 4), 384036u);
  EXPECT_EQ(std::filesystem::file_size(rig.path), 44u + 384000u);
  ASSERT_TRUE(rig.recorder.finish().has_value());
}

TEST(TakeWriter, HoldsItsClockUntilItEnds) {
  TakeRig rig;
  auto clock = std::make_shared<base::testing::ManualClock>();
  const std::weak_ptr<base::testing::ManualClock> held = clock;
  rig.start(rig.new_file(), std::move(clock));
  rig.push(48000);
  ASSERT_TRUE(eventually([&] { return rig.drained(); }));
  EXPECT_FALSE(held.expired()) << "the starter let go; the writer still reads the clock";
  const auto take = rig.recorder.finish();
  ASSERT_TRUE(take.has_value());
  EXPECT_EQ(take->frames, 48000u);
  EXPECT_TRUE(held.expired());
}

TEST(TakeWriter, AFailingFileEndsTheTakeCutShortWithTheWholeFramesInIt) {
  base::testing::CapturedLog log(base::log::Level::Warn);
  TakeRig rig;
  constexpr std::uint64_t kFailAfter = 80003;  // off a block of 8 bytes
  rig.start(std::make_unique<FailingFile>(rig.new_file(), kFailAfter));
  for (int i = 0; i < 20; ++i) rig.push(1000);
  const auto take = rig.recorder.finish();
  ASSERT_TRUE(take.has_value()) << take.error().message();
  EXPECT_EQ(take->end, TakeEnd::CutShort);
  EXPECT_EQ(take->frames, kFailAfter / 8);
  EXPECT_EQ(le32_at(rig.path, 40), kFailAfter / 8 * 8);
  EXPECT_EQ(le32_at(rig.path, 4), 36u + kFailAfter / 8 * 8);
  EXPECT_EQ(rig.capture->closed.load(), 1);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "[WARN audio] recording cut short: " +
                              base::AudioError(base::IoError::from_errno(ENOSPC)).message());

  // Later input is not copied any more.
  SampleRingReader after(std::shared_ptr<SampleRing>(rig.capture, &rig.capture->samples),
                         {rig.pushed, 0});
  rig.capture->active = 1;
  rig.push(10);
  EXPECT_EQ(after.waiting(), 0u);
}

TEST(TakeWriter, AFailedRepairGivesTheStoppingErrorAndKeepsTheLastRefresh) {
  base::testing::CapturedLog log(base::log::Level::Warn);
  TakeRig rig;
  const auto clock = std::make_shared<base::testing::ManualClock>();
  auto failing = std::make_unique<FailingFile>(rig.new_file(), 16000 + 5);
  const auto fail_writes_at = failing->fail_writes_at;
  rig.start(std::move(failing), clock);
  rig.push(1000);
  ASSERT_TRUE(eventually([&] { return rig.drained(); }));
  clock->advance(2s);
  ASSERT_TRUE(eventually([&] { return le32_at(rig.path, 40) == 8000u; }));
  fail_writes_at->store(true);
  rig.push(2000);
  const auto take = rig.recorder.finish();
  ASSERT_FALSE(take.has_value());
  EXPECT_EQ(take.error().message(), base::AudioError(base::IoError::from_errno(ENOSPC)).message());
  EXPECT_EQ(le32_at(rig.path, 40), 8000u);
  EXPECT_EQ(le32_at(rig.path, 4), 8036u);
  EXPECT_EQ(std::filesystem::file_size(rig.path), 44u + 16005u);  // never truncated
}

TEST(TakeWriter, StopsAtTheWavLimitBeforeTheBlockThatWouldCrossIt) {
  TakeRig rig(2, 1);
  // A sparse take whose data already reaches within 8048 bytes of 2^32.
  constexpr std::uint64_t kAlready = (std::uint64_t{1} << 32) - 8048;
  static_assert(kAlready % 8 == 0);
  auto file = rig.new_file();
  const int fd = ::open(rig.path.c_str(), O_RDWR);
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(44 + kAlready)), 0);
  ASSERT_EQ(::lseek(fd, 0, SEEK_END), static_cast<off_t>(44 + kAlready));
  file = std::make_unique<DescriptorTakeFile>(base::File(fd));
  rig.start(std::move(file), nullptr, kAlready);

  rig.push(1000);  // 8000 bytes: 40 + data + 4 stays below 2^32
  ASSERT_TRUE(eventually([&] { return rig.drained(); }));
  rig.push(1);  // 8 more bytes would reach it
  const auto take = rig.recorder.finish();
  ASSERT_TRUE(take.has_value()) << take.error().message();
  EXPECT_EQ(take->end, TakeEnd::LimitReached);
  EXPECT_EQ(take->frames, (kAlready + 8000) / 8);
  EXPECT_EQ(le32_at(rig.path, 40), static_cast<std::uint32_t>(kAlready + 8000));
  EXPECT_EQ(le32_at(rig.path, 4), static_cast<std::uint32_t>(kAlready + 8000 + 36));
}

// Header bytes of a WAV file with its chunks, for the repair.
std::vector<std::uint8_t> wav(std::initializer_list<std::pair<const char*, std::vector<std::uint8_t>>> chunks,
                              const char* riff = "RIFF", const char* wave = "WAVE") {
  std::vector<std::uint8_t> bytes(riff, riff + 4);
  bytes.insert(bytes.end(), {0, 0, 0, 0});
  bytes.insert(bytes.end(), wave, wave + 4);
  for (const auto& [id, body] : chunks) {
    bytes.insert(bytes.end(), id, id + 4);
    const auto size = static_cast<std::uint32_t>(body.size());
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8), 0, 0});
    bytes.insert(bytes.end(), body.begin(), body.end());
    if (body.size() % 2 == 1) bytes.push_back(0);
  }
  return bytes;
}

std::vector<std::uint8_t> fmt(std::uint16_t block_align, std::size_t size = 16) {
  std::vector<std::uint8_t> body(size, 0);
  if (size >= 14) {
    body[12] = static_cast<std::uint8_t>(block_align);
    body[13] = static_cast<std::uint8_t>(block_align >> 8);
  }
  return body;
}

TEST(RepairWavSizes, RefusesWhatIsNoWavFileOrIsDamaged) {
  struct Row {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string message;
  };
  std::vector<std::uint8_t> cut = wav({});
  const std::vector<std::uint8_t> fmt_head = {'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 2, 0};
  cut.insert(cut.end(), fmt_head.begin(), fmt_head.end());
  const Row rows[] = {
      {"short", {'R', 'I', 'F', 'F', 0, 0}, "not a supported audio format: not a WAV file"},
      {"riff", wav({{"fmt ", fmt(8)}}, "RIFX"), "not a supported audio format: not a WAV file"},
      {"wave", wav({{"fmt ", fmt(8)}}, "RIFF", "AVI "), "not a supported audio format: not a WAV file"},
      {"fmt short", wav({{"fmt ", fmt(8, 14)}, {"data", {}}}), "damaged audio data: format chunk too short"},
      {"fmt cut", cut, "damaged audio data: format chunk cut short"},
      {"data first", wav({{"data", {1, 2}}, {"fmt ", fmt(8)}}), "damaged audio data: data before format"},
      {"align 0", wav({{"fmt ", fmt(0)}, {"data", {1, 2}}}), "damaged audio data: data before format"},
      {"no data", wav({{"fmt ", fmt(8)}, {"LIST", {1, 2, 3}}}), "damaged audio data: no data chunk"},
  };
  base::testing::TempFolder folder;
  for (const Row& row : rows) {
    const auto path = folder.write(std::string(row.name) + ".wav", row.bytes);
    DescriptorTakeFile file(base::File(::open(path.c_str(), O_RDWR)));
    const auto repaired = repair_wav_sizes(file);
    ASSERT_FALSE(repaired.has_value()) << row.name;
    EXPECT_EQ(repaired.error().message(), row.message) << row.name;
    EXPECT_EQ(base::testing::read_file_text(path).size(), row.bytes.size()) << row.name;
  }
}

TEST(RepairWavSizes, CountsTheWholeBlocksAfterTheDataChunk) {
  base::testing::TempFolder folder;
  // An odd chunk (padded) before the data, and a block cut off at the end.
  std::vector<std::uint8_t> bytes = wav({{"fmt ", fmt(6)}, {"LIST", {1, 2, 3}}, {"data", {}}});
  bytes.resize(bytes.size() + 6 * 5 + 4, 7);
  const auto path = folder.write("take.wav", bytes);
  DescriptorTakeFile file(base::File(::open(path.c_str(), O_RDWR)));
  const auto repaired = repair_wav_sizes(file);
  ASSERT_TRUE(repaired.has_value()) << repaired.error().message();
  EXPECT_EQ(repaired->data_bytes, 30u);
  EXPECT_EQ(repaired->block_align, 6);
  const std::uint64_t data_at = 12 + 24 + 12;
  EXPECT_EQ(le32_at(path, data_at + 4), 30u);
  EXPECT_EQ(le32_at(path, 4), data_at + 30);
  EXPECT_EQ(std::filesystem::file_size(path), bytes.size());
}

}  // namespace
}  // namespace sound_app::engine
