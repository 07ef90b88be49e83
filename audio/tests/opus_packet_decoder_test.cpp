/*
 * Feeds Opus packets, made on the spot with libopus, through the packet decoder and counts the
 * frames that come out. A packet can carry FFmpeg's skip-samples side data, so a pre-skip from the
 * track and trims from a packet can be combined in one run. A broken packet and the accepted
 * channel counts are covered as well.
 */
#include <gtest/gtest.h>
#include <opus/opus.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/ffmpeg_handles.h"
#include "audio/packet_decoder.h"

extern "C" {
#include <libavutil/intreadwrite.h>
}

namespace sound_app::audio {
namespace {

// One 20 ms mono packet of a tone, encoded with libopus.
std::vector<std::uint8_t> tone_packet() {
  int status = 0;
  OpusEncoder* encoder = opus_encoder_create(48000, 1, OPUS_APPLICATION_AUDIO, &status);
  std::vector<float> tone(960);
  for (std::size_t i = 0; i < tone.size(); ++i) {
    tone[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / 48000.0f);
  }
  std::vector<std::uint8_t> packet(1500);
  const int size = opus_encode_float(encoder, tone.data(), 960, packet.data(), 1500);
  opus_encoder_destroy(encoder);
  // A negative libopus error code becomes an empty packet here, which the emptiness check in the
  // trimming test reports.
  packet.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  return packet;
}

struct Packet {
  PacketPtr packet{av_packet_alloc()};
  Packet(std::vector<std::uint8_t> bytes, std::uint32_t trim_start = 0, std::uint32_t trim_end = 0) {
    // Allocates the payload and sets its size, so it has to run before the copy into packet->data.
    av_new_packet(packet.get(), static_cast<int>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), packet->data);
    if (trim_start != 0 || trim_end != 0) {
      // The start count sits at byte 0 and the end count at byte 4, both 32-bit little-endian. A
      // packet without trims gets no side data at all, which is a different input from one that
      // states zero.
      std::uint8_t* side = av_packet_new_side_data(packet.get(), AV_PKT_DATA_SKIP_SAMPLES, 10);
      AV_WL32(side, trim_start);
      AV_WL32(side + 4, trim_end);
    }
  }
};

// Frames that a run of packets leaves with the given track pre-skip.
std::expected<dsp::AudioBuffer, base::AudioError> decode_all(std::uint64_t pre_skip,
                                                             const std::vector<Packet*>& packets) {
  // One decoder serves the whole run, so pre-skip left over from one packet reaches the next. With
  // 1000 to skip and packets of 960 frames, the first yields nothing and the second loses the
  // remaining 40, leaving 920.
  auto decoder = OpusPacketDecoder::create(1, pre_skip);
  EXPECT_TRUE(decoder.has_value());
  SampleCollector collector(session::AudioLimits{});
  for (Packet* packet : packets) {
    if (auto decoded = (*decoder)->decode(*packet->packet, collector); !decoded) {
      return std::unexpected(decoded.error());
    }
  }
  return std::move(collector).finish();
}

TEST(OpusPacketDecoderTest, DropsThePreSkipOnceAndTheEndTrim) {
  const std::vector<std::uint8_t> bytes = tone_packet();
  ASSERT_FALSE(bytes.empty());
  Packet plain(bytes);
  Packet first_with_skip(bytes, 312);
  Packet last_with_trim(bytes, 0, 100);

  // The pre-skip stated both by the track and by the first packet counts once.
  EXPECT_EQ(decode_all(312, {&first_with_skip, &plain})->frames(), 648u + 960u);
  // Only the track states the pre-skip here, and the count is the same: 960 - 312 = 648 from the
  // first packet.
  EXPECT_EQ(decode_all(312, {&plain, &plain})->frames(), 648u + 960u);
  // A pre-skip longer than a packet carries into the next.
  EXPECT_EQ(decode_all(1000, {&plain, &plain})->frames(), 920u);
  EXPECT_EQ(decode_all(0, {&plain, &last_with_trim})->frames(), 960u + 860u);
  const auto rate = decode_all(0, {&plain});
  EXPECT_EQ(rate->sample_rate, 48000u);
}

TEST(OpusPacketDecoderTest, AFailedPacketIsTwentyMillisecondsOfSilence) {
  Packet broken({0xFF, 0xFF, 0xFF});
  const auto decoded = decode_all(0, {&broken});
  ASSERT_TRUE(decoded.has_value()) << decoded.error().message();
  // The failed packet is not an error for the caller. 960 frames at 48 kHz last 20 ms, so audio
  // after a lost packet of that length keeps its position.
  ASSERT_EQ(decoded->frames(), 960u);
  EXPECT_TRUE(std::ranges::all_of(decoded->channels[0], [](float s) { return s == 0.0f; }));
}

TEST(OpusPacketDecoderTest, ChannelCounts) {
  EXPECT_EQ(OpusPacketDecoder::create(0, 0).error().message(),
            "damaged audio data: Opus track without channels");
  EXPECT_EQ(OpusPacketDecoder::create(3, 0).error().message(),
            "not a supported audio format: Opus files with more than two channels");
  EXPECT_TRUE(OpusPacketDecoder::create(2, 0).has_value());
}

}  // namespace
}  // namespace sound_app::audio
