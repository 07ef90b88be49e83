/*
 * Drives the packet loop with scripted packets in place of a real file, then tests the sample
 * conversion by itself. play() hands a script to a ScriptedSource, lets read_packets() pull from
 * it into a SampleCollector, and returns either the finished audio or the error, along with the
 * number of decode calls. The tests use this to pin down damage counters, format changes, limits
 * and the handling of non-finite samples.
 */
#include "audio/packet_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "audio/ffmpeg_samples.h"

namespace sound_app::audio {
namespace {

using base::AudioError;

// One scripted step of a stream.
struct Step {
  enum Kind { Frames, Damaged, OtherTrack, Failure } kind = Frames;
  std::uint32_t rate = 8000;
  std::size_t channels = 1;
  std::vector<float> interleaved;  // Frames: packed float samples
};

Step frames(std::size_t channels, std::vector<float> interleaved, std::uint32_t rate = 8000) {
  return {Step::Frames, rate, channels, std::move(interleaved)};
}
Step of_kind(Step::Kind kind) {
  Step step;
  step.kind = kind;
  return step;
}
Step damaged() { return of_kind(Step::Damaged); }
Step other_track() { return of_kind(Step::OtherTrack); }

// A packet source that plays a script, converting its packed float frames as
// the FFmpeg decoder does.
class ScriptedSource final : public PacketSource {
 public:
  explicit ScriptedSource(std::vector<Step> script) : script_(std::move(script)) {}

  std::expected<Packet, AudioError> read_packet() override {
    if (next_ >= script_.size()) {
      return Packet::End;
    }
    // Points into script_, which is not changed after construction, so the pointer stays valid
    // until the next read. decode_packet() works on this step and may be called only after a read
    // has set it.
    current_ = &script_[next_++];
    switch (current_->kind) {
      case Step::OtherTrack:
        return Packet::OtherTrack;
      case Step::Failure:
        return std::unexpected(AudioError::damaged("scripted failure"));
      default:
        // A damaged step is also reported as a packet of the chosen track, because the damage
        // shows only when the packet is decoded.
        return Packet::ChosenTrack;
    }
  }
  std::expected<void, AudioError> decode_packet(SampleCollector& collector) override {
    // Counted before the damage check, so the total covers decode attempts, failed ones included.
    ++decoded_;
    if (current_->kind == Step::Damaged) {
      return collector.count_damaged();
    }
    collector.count_decoded();
    const std::size_t channels = current_->channels;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(current_->interleaved.data());
    // Packed samples share a single plane whatever the channel count; convert_channel() picks one
    // channel out of it.
    const std::uint8_t* planes[] = {bytes};
    // The third argument is a frame count: 6 interleaved samples in 2 channels make 3 frames. The
    // callback fills the output of one channel at a time.
    return collector.append(current_->rate, channels, current_->interleaved.size() / channels,
                            [&](std::size_t channel, std::span<float> out) {
                              convert_channel(AV_SAMPLE_FMT_FLT, planes, channels, channel, out);
                            });
  }
  std::expected<void, AudioError> drain(SampleCollector&) override { return {}; }

  std::size_t decoded() const { return decoded_; }

 private:
  std::vector<Step> script_;
  std::size_t next_ = 0;
  const Step* current_ = nullptr;
  std::size_t decoded_ = 0;
};

struct Outcome {
  std::expected<dsp::AudioBuffer, AudioError> audio;
  std::size_t decoded;
};

Outcome play(std::vector<Step> script, session::AudioLimits limits = {}) {
  ScriptedSource source(std::move(script));
  SampleCollector collector(limits);
  // The packet limit is given to the loop and the other limits to the collector. On an error the
  // collector is dropped unfinished, so audio gathered before the failure is not returned.
  if (auto read = read_packets(source, collector, limits.max_packets); !read) {
    return {std::unexpected(read.error()), source.decoded()};
  }
  return {std::move(collector).finish(), source.decoded()};
}

std::vector<Step> repeated(std::vector<Step> block, int times) {
  std::vector<Step> script;
  for (int i = 0; i < times; ++i) {
    script.insert(script.end(), block.begin(), block.end());
  }
  return script;
}

std::string error_of(const Outcome& outcome) {
  // Success gets a text of its own, so a test that expects an error fails with a readable
  // comparison instead of reading an error that is not there.
  return outcome.audio ? std::string("success") : outcome.audio.error().message();
}

TEST(PacketLoopTest, DamagedPacketCounters) {
  const Step good = frames(1, {0.5f});
  // 64 damaged packets in a row are still tolerated and the 65th ends the decode. The first script
  // therefore fails only at the end, because nothing was decoded.
  std::vector<Step> sixty_four(64, damaged());
  std::vector<Step> sixty_five(65, damaged());

  EXPECT_EQ(error_of(play(sixty_four)), "damaged audio data: no audio could be decoded");
  EXPECT_EQ(error_of(play(sixty_five)), "damaged audio data: too many damaged packets");

  // 64 in a row, then a good one, repeated: fine until the 4097th in all.
  std::vector<Step> block = sixty_four;
  block.push_back(good);
  // 64 blocks hold 64 * 64 = 4096 damaged packets and 64 good ones of one frame each. This passes
  // only if a good packet resets the count of damage in a row while the total keeps growing.
  const Outcome sixty_four_runs = play(repeated(block, 64));
  ASSERT_TRUE(sixty_four_runs.audio.has_value()) << error_of(sixty_four_runs);
  EXPECT_EQ(sixty_four_runs.audio->frames(), 64u);

  std::vector<Step> over = repeated(block, 64);
  // The last block ended with a good packet, so this one is the first in its row. Only the total,
  // now 4097, can refuse it.
  over.push_back(damaged());
  EXPECT_EQ(error_of(play(over)), "damaged audio data: too many damaged packets");
}

TEST(PacketLoopTest, FormatMustNotChange) {
  EXPECT_EQ(error_of(play({frames(1, {0.1f}), frames(1, {0.1f}, 16000)})),
            "damaged audio data: channel count or sample rate changes inside the file");
  EXPECT_EQ(error_of(play({frames(1, {0.1f}), frames(2, {0.1f, 0.2f})})),
            "damaged audio data: channel count or sample rate changes inside the file");
  // Packets without frames add nothing and fix no format.
  const Outcome empty_first = play({frames(2, {}), frames(1, {0.1f}), frames(1, {0.2f})});
  ASSERT_TRUE(empty_first.audio.has_value()) << error_of(empty_first);
  // The empty stereo packet came first, yet the result is mono: the format is fixed by the first
  // packet that has frames.
  EXPECT_EQ(empty_first.audio->channels.size(), 1u);
  EXPECT_EQ(error_of(play({frames(1, {0.1f}, 500)})), "over a limit: sample rate 500 Hz");
}

TEST(PacketLoopTest, BudgetAndPacketLimit) {
  session::AudioLimits limits;
  // The budget counts samples over all channels, not frames. Two stereo frames and one more use 4
  // + 2 = 6 and just fit; a second packet of two frames would bring it to 8.
  limits.max_samples = 6;
  EXPECT_TRUE(play({frames(2, {1, 2, 3, 4}), frames(2, {5, 6})}, limits).audio.has_value());
  EXPECT_EQ(error_of(play({frames(2, {1, 2, 3, 4}), frames(2, {5, 6, 7, 8})}, limits)),
            "over a limit: too much audio to hold in memory");

  limits = {};
  limits.max_packets = 3;
  // Exactly at the limit: the end of the stream after the third packet must not count as a fourth.
  const Outcome three = play({other_track(), frames(1, {0.1f}), other_track()}, limits);
  ASSERT_TRUE(three.audio.has_value());
  EXPECT_EQ(three.decoded, 1u);  // other tracks count but are not decoded
  EXPECT_EQ(error_of(play({other_track(), frames(1, {0.1f}), other_track(), other_track()}, limits)),
            "over a limit: too many packets");
}

TEST(PacketLoopTest, NonFiniteSamplesBecomeZeroAndChannelsSplit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Interleaved, the left channel gets 0.5, -inf, inf and the right one nan, 0.25, -1. Zeros
  // replace the bad values in place, so both channels keep three frames.
  const Outcome outcome = play({frames(2, {0.5f, nan, -inf, 0.25f}), frames(2, {inf, -1.0f})});
  ASSERT_TRUE(outcome.audio.has_value()) << error_of(outcome);
  EXPECT_EQ(outcome.audio->channels[0], (std::vector<float>{0.5f, 0.0f, 0.0f}));
  EXPECT_EQ(outcome.audio->channels[1], (std::vector<float>{0.0f, 0.25f, -1.0f}));
  EXPECT_EQ(outcome.audio->sample_rate, 8000u);
}

TEST(PacketLoopTest, ReadErrorsEndTheDecode) {
  // One good packet precedes the failure, so success with partial audio would show up here.
  EXPECT_EQ(error_of(play({frames(1, {0.1f}), of_kind(Step::Failure)})),
            "damaged audio data: scripted failure");
}

TEST(SampleConversionTest, FollowsTheTable) {
  const std::uint8_t u8[] = {0, 128, 255};
  const std::int16_t s16[] = {-32768, 0, 16384};
  const std::int32_t s32[] = {std::numeric_limits<std::int32_t>::min(), 1 << 8,
                              std::numeric_limits<std::int32_t>::max()};
  const double dbl[] = {0.1, -2.0, 1e300};
  struct Case {
    AVSampleFormat format;
    const void* data;
    std::vector<float> expected;
  };
  // Integers are divided by half their range, unsigned 8 bit after subtracting 128: 255 gives 127
  // / 128, and 256 in 32 bit gives 2^8 / 2^31 = 2^-23. The largest 32-bit value rounds to exactly
  // 1.0 as a float.
  const std::vector<Case> cases = {
      {AV_SAMPLE_FMT_U8, u8, {-1.0f, 0.0f, 127.0f / 128.0f}},
      {AV_SAMPLE_FMT_S16P, s16, {-1.0f, 0.0f, 0.5f}},
      {AV_SAMPLE_FMT_S32, s32, {-1.0f, 0x1p-23f, 1.0f}},
      {AV_SAMPLE_FMT_DBLP, dbl, {0.1f, -2.0f, 0.0f}},  // too large for float: not finite
  };
  for (const Case& c : cases) {
    const auto* plane = static_cast<const std::uint8_t*>(c.data);
    const std::uint8_t* planes[] = {plane};
    // The size of the output span decides how many samples are converted, so it has to match the
    // three inputs.
    std::vector<float> out(3);
    ASSERT_TRUE(is_convertible(c.format));
    convert_channel(c.format, planes, 1, 0, out);
    EXPECT_EQ(out, c.expected) << av_get_sample_fmt_name(c.format);
  }
  EXPECT_FALSE(is_convertible(AV_SAMPLE_FMT_S64));

  // Packed stereo: channel 1 takes every second sample.
  const std::int16_t packed[] = {0, 16384, 0, -16384};
  const std::uint8_t* planes[] = {reinterpret_cast<const std::uint8_t*>(packed)};
  std::vector<float> right(2);
  // Two channels in one plane, channel 1 wanted: indices 1 and 3 are read, and 16384 / 32768 gives
  // 0.5.
  convert_channel(AV_SAMPLE_FMT_S16, planes, 2, 1, right);
  EXPECT_EQ(right, (std::vector<float>{0.5f, -0.5f}));
}

}  // namespace
}  // namespace sound_app::audio
