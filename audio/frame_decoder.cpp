/*
 * Connects packet decoding to sample collection and picks the decoder for a codec. decode and
 * drain both go through send_to, which wraps the collector in a CollectorSink for one send call
 * and then records the outcome in the collector. A null packet stands for draining.
 */
#include "audio/packet_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace sound_app::audio {
namespace {

using base::AudioError;

// Appends the frames to the collector.
class CollectorSink final : public DecodedFrameSink {
 public:
  explicit CollectorSink(SampleCollector& collector) : collector_(collector) {}

  std::expected<void, AudioError> take(const DecodedFrame& frame) override {
    return collector_.append(frame.sample_rate, frame.channels, frame.frames,
                             [&](std::size_t channel, std::span<float> out) { frame.convert(channel, out); });
  }

 private:
  SampleCollector& collector_;
};

}  // namespace

std::expected<void, AudioError> FrameDecoder::send_to(const AVPacket* packet, SampleCollector& collector) {
  CollectorSink sink(collector);
  const auto outcome = send(packet, sink);
  if (!outcome) {
    return std::unexpected(outcome.error());
  }
  // A damaged packet is no failure by itself: the collector counts it, and an error comes back
  // only if count_damaged returns one.
  if (*outcome == Outcome::Damaged) {
    return collector.count_damaged();
  }
  // Draining hands over no packet, so it adds nothing to the decoded count.
  if (packet != nullptr) {
    collector.count_decoded();
  }
  return {};
}

std::expected<void, AudioError> FrameDecoder::decode(const AVPacket& packet, SampleCollector& collector) {
  return send_to(&packet, collector);
}

std::expected<void, AudioError> FrameDecoder::drain(SampleCollector& collector) { return send_to(nullptr, collector); }

std::expected<std::unique_ptr<FrameDecoder>, AudioError> make_frame_decoder(const AVCodecParameters& parameters,
                                                                            bool at_track_start) {
  if (parameters.codec_id == AV_CODEC_ID_OPUS) {
    // The padding is signed, so only a positive value is cast: -1 would turn into a skip of nearly
    // 2^64. Away from the track start the skip is 0.
    const std::uint64_t pre_skip = at_track_start && parameters.initial_padding > 0
                                       ? static_cast<std::uint64_t>(parameters.initial_padding)
                                       : 0;
    return OpusPacketDecoder::create(parameters.ch_layout.nb_channels, pre_skip);
  }
  return FfmpegPacketDecoder::create(parameters);
}

}  // namespace sound_app::audio
