#include <fmt/format.h>
#include <opus/opus.h>

#include <algorithm>

#include "audio/packet_decoder.h"

extern "C" {
#include <libavutil/intreadwrite.h>
}

namespace sound_app::audio {
namespace {

using base::AudioError;

constexpr int kOpusRate = 48'000;
// The longest Opus packet: 120 ms at 48 kHz.
constexpr int kMaxFrames = 5760;
// What a packet that libopus refuses stands for: 20 ms of silence.
constexpr int kLostPacketFrames = 960;

// The frames that the container asks to drop at the start and the end of a
// packet (FFmpeg's skip-samples side data).
struct PacketTrims {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
};

PacketTrims trims_of(const AVPacket& packet) {
  std::size_t size = 0;
  const std::uint8_t* data = av_packet_get_side_data(&packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
  if (data == nullptr || size < 8) {
    return {};
  }
  return {AV_RL32(data), AV_RL32(data + 4)};
}

}  // namespace

std::expected<std::unique_ptr<OpusPacketDecoder>, AudioError> OpusPacketDecoder::create(
    int channels, std::uint64_t pre_skip) {
  if (channels <= 0) {
    return std::unexpected(AudioError::damaged("Opus track without channels"));
  }
  if (channels > 2) {
    return std::unexpected(AudioError::unsupported_format("Opus files with more than two channels"));
  }
  int status = OPUS_OK;
  OpusDecoder* decoder = opus_decoder_create(kOpusRate, channels, &status);
  if (decoder == nullptr || status != OPUS_OK) {
    if (decoder != nullptr) {
      opus_decoder_destroy(decoder);
    }
    return std::unexpected(
        AudioError::damaged(fmt::format("{}: {}", "opus_decoder_create", opus_strerror(status))));
  }
  return std::unique_ptr<OpusPacketDecoder>(new OpusPacketDecoder(decoder, channels, pre_skip));
}

OpusPacketDecoder::OpusPacketDecoder(OpusDecoder* decoder, int channels, std::uint64_t pre_skip)
    : decoder_(decoder),
      channels_(channels),
      pending_skip_(pre_skip),
      scratch_(static_cast<std::size_t>(channels) * kMaxFrames) {}

OpusPacketDecoder::~OpusPacketDecoder() { opus_decoder_destroy(decoder_); }

std::expected<FrameDecoder::Outcome, AudioError> OpusPacketDecoder::send(const AVPacket* packet,
                                                                        DecodedFrameSink& sink) {
  if (packet == nullptr) {
    return Outcome::Decoded;  // libopus holds nothing back
  }
  // An empty packet is decoded as lost, which lets libopus conceal it.
  const unsigned char* data = packet->size > 0 ? packet->data : nullptr;
  int frames = opus_decode_float(decoder_, data, packet->size, scratch_.data(), kMaxFrames, 0);
  if (frames < 0) {
    frames = kLostPacketFrames;
    std::fill_n(scratch_.begin(), static_cast<std::size_t>(kLostPacketFrames) * channels_, 0.0f);
  }
  const auto decoded = static_cast<std::uint64_t>(frames);

  // FFmpeg states the encoder delay twice, as the track's initial padding and
  // as the first packet's start trim: both mean the same frames, dropped once.
  const PacketTrims trims = trims_of(*packet);
  pending_skip_ = std::max<std::uint64_t>(pending_skip_, trims.start);
  const std::uint64_t first = std::min(pending_skip_, decoded);
  pending_skip_ -= first;
  const std::uint64_t last = std::max(first, decoded - std::min<std::uint64_t>(trims.end, decoded));
  const auto channels = static_cast<std::size_t>(channels_);
  const auto* kept = reinterpret_cast<const std::uint8_t*>(scratch_.data() + first * channels);
  const std::uint8_t* const planes[] = {kept};
  const DecodedFrame frame{
      .sample_rate = kOpusRate,
      .channels = channels,
      .frames = static_cast<std::size_t>(last - first),
      .format = AV_SAMPLE_FMT_FLT,
      .planes = planes,
  };
  if (auto taken = sink.take(frame); !taken) {
    return std::unexpected(taken.error());
  }
  return Outcome::Decoded;
}

}  // namespace sound_app::audio
