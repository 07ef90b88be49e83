#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

#include "audio/ffmpeg_handles.h"
#include "audio/packet_decoder.h"
#include "audio/sample_collector.h"
#include "base/audio_error.h"

namespace sound_app::audio {

// What a decoder made of a run of packets, kept to be handed to the
// collector later, in stream order, exactly as decoding straight into it
// would have: each packet's frames and then its outcome.
class DecodeRecord {
 public:
  DecodeRecord() = default;
  // Records into `buffer`, emptied first, so that its memory is used again.
  explicit DecodeRecord(std::vector<float> buffer) : samples_(std::move(buffer)) { samples_.clear(); }

  // The buffer of the samples, for another record.
  std::vector<float> take_buffer() && { return std::move(samples_); }

  // Decodes the packets in turn, then drains the decoder when `drain` is set;
  // stops after the first packet that fails.
  void decode(FrameDecoder& decoder, std::span<const PacketPtr> packets, bool drain);

  // Gives the collector every frame and outcome, with the samples, counts
  // and first failure of FrameDecoder's decode and drain; the frames
  // between damaged packets go in at once, copied on the data-parallel pool.
  [[nodiscard]] std::expected<void, base::AudioError> replay(SampleCollector& collector) const;

  // True when a packet failed; the record ends with it.
  bool failed() const { return !packets_.empty() && !packets_.back().outcome; }

  // True when the last `count` packets of this record and of `other` all
  // decoded undamaged into the same samples, to the bit, of the same form. Both must hold at
  // least `count` packets.
  bool same_tail(const DecodeRecord& other, std::size_t count) const;
  // True when the last `count` packets all decoded undamaged.
  bool clean_tail(std::size_t count) const;

 private:
  struct Frame {
    std::uint32_t sample_rate;
    AVSampleFormat format;  // the decoder's, which follows the sample size it decodes at
    std::size_t channels;
    std::size_t frames;
    std::size_t offset;  // of its first channel's samples in samples_; the others follow
  };
  struct Packet {
    std::expected<FrameDecoder::Outcome, base::AudioError> outcome;
    std::size_t frames_end;  // one past its last frame in frames_
    bool drain;
  };
  class Sink;

  void record(FrameDecoder& decoder, const AVPacket* packet);
  std::span<const float> samples_of(const Frame& frame) const;

  std::vector<float> samples_;
  std::vector<Frame> frames_;
  std::vector<Packet> packets_;
};

}  // namespace sound_app::audio
