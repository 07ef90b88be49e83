#include "audio/stretches/decode_record.h"

#include <algorithm>
#include <cstring>

namespace sound_app::audio {

using base::AudioError;
using Outcome = FfmpegPacketDecoder::Outcome;

// Keeps each frame's samples, converted, one channel after another.
class DecodeRecord::Sink final : public DecodedFrameSink {
 public:
  explicit Sink(DecodeRecord& record) : record_(record) {}

  std::expected<void, AudioError> take(const DecodedFrame& frame) override {
    if (frame.channels == 0 || frame.frames == 0) {
      return {};
    }
    const std::size_t offset = record_.samples_.size();
    record_.samples_.resize(offset + frame.channels * frame.frames);
    for (std::size_t c = 0; c < frame.channels; ++c) {
      frame.convert(c, std::span(record_.samples_).subspan(offset + c * frame.frames, frame.frames));
    }
    record_.frames_.push_back(Frame{frame.sample_rate, frame.channels, frame.frames, offset});
    return {};
  }

 private:
  DecodeRecord& record_;
};

void DecodeRecord::record(FfmpegPacketDecoder& decoder, const AVPacket* packet) {
  Sink sink(*this);
  auto outcome = decoder.send(packet, sink);
  packets_.push_back(Packet{std::move(outcome), frames_.size(), packet == nullptr});
}

void DecodeRecord::decode(FfmpegPacketDecoder& decoder, std::span<const PacketPtr> packets, bool drain) {
  for (const PacketPtr& packet : packets) {
    record(decoder, packet.get());
    if (failed()) {
      return;
    }
  }
  if (drain) {
    record(decoder, nullptr);
  }
}

std::span<const float> DecodeRecord::samples_of(const Frame& frame) const {
  return std::span(samples_).subspan(frame.offset, frame.channels * frame.frames);
}

std::expected<void, AudioError> DecodeRecord::replay(SampleCollector& collector) const {
  std::size_t frame_index = 0;
  for (const Packet& packet : packets_) {
    for (; frame_index < packet.frames_end; ++frame_index) {
      const Frame& frame = frames_[frame_index];
      const std::span<const float> samples = samples_of(frame);
      auto appended = collector.append(frame.sample_rate, frame.channels, frame.frames,
                                       [&](std::size_t channel, std::span<float> out) {
                                         const auto from = samples.subspan(channel * frame.frames, frame.frames);
                                         std::ranges::copy(from, out.begin());
                                       });
      if (!appended) {
        return appended;
      }
    }
    if (!packet.outcome) {
      return std::unexpected(packet.outcome.error());
    }
    if (*packet.outcome == Outcome::Damaged) {
      if (auto counted = collector.count_damaged(); !counted) {
        return counted;
      }
    } else if (!packet.drain) {
      collector.count_decoded();
    }
  }
  return {};
}

bool DecodeRecord::clean_tail(std::size_t count) const {
  if (packets_.size() < count) {
    return false;
  }
  return std::ranges::all_of(std::span(packets_).last(count), [](const Packet& packet) {
    return !packet.drain && packet.outcome && *packet.outcome == Outcome::Decoded;
  });
}

bool DecodeRecord::same_tail(const DecodeRecord& other, std::size_t count) const {
  if (!clean_tail(count) || !other.clean_tail(count)) {
    return false;
  }
  // The frames of the last `count` packets, from the end of the packet before them.
  const auto tail_frames = [count](const DecodeRecord& record) {
    const std::size_t before = record.packets_.size() - count;
    const std::size_t first = before == 0 ? 0 : record.packets_[before - 1].frames_end;
    return std::span(record.frames_).subspan(first);
  };
  const std::span<const Frame> ours = tail_frames(*this);
  const std::span<const Frame> theirs = tail_frames(other);
  return std::ranges::equal(ours, theirs, [&](const Frame& a, const Frame& b) {
    const std::span<const float> a_samples = samples_of(a);
    const std::span<const float> b_samples = other.samples_of(b);
    return a.sample_rate == b.sample_rate && a.channels == b.channels && a.frames == b.frames &&
           std::memcmp(a_samples.data(), b_samples.data(), a_samples.size_bytes()) == 0;
  });
}

}  // namespace sound_app::audio
