/*
 * Stores what a decoder yields for a run of packets, so that decoding and collecting can happen at
 * different times. Samples lie in one flat buffer, frames point into it by offset, and each packet
 * notes where its frames end, which ties the three lists together. Replay walks the packets in
 * order, joins neighbouring frames into runs for the collector, and applies each outcome after the
 * frames that came before it. Two records can also be compared over their last packets.
 */
#include "audio/stretches/decode_record.h"

#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <cstring>

namespace sound_app::audio {

using base::AudioError;
using Outcome = FrameDecoder::Outcome;

// Keeps each frame's samples, converted, one channel after another.
class DecodeRecord::Sink final : public DecodedFrameSink {
 public:
  explicit Sink(DecodeRecord& record) : record_(record) {}

  std::expected<void, AudioError> take(const DecodedFrame& frame) override {
    if (frame.channels == 0 || frame.frames == 0) {
      return {};
    }
    // An offset stays valid when the buffer moves as it grows. Two channels of 1,000 frames at
    // offset 5,000 put the second channel at 6,000 and the next frame at 7,000.
    const std::size_t offset = record_.samples_.size();
    record_.samples_.resize(offset + frame.channels * frame.frames);
    for (std::size_t c = 0; c < frame.channels; ++c) {
      frame.convert(c, std::span(record_.samples_).subspan(offset + c * frame.frames, frame.frames));
    }
    record_.frames_.push_back(Frame{frame.sample_rate, frame.format, frame.channels, frame.frames, offset});
    return {};
  }

 private:
  DecodeRecord& record_;
};

void DecodeRecord::record(FrameDecoder& decoder, const AVPacket* packet) {
  Sink sink(*this);
  auto outcome = decoder.send(packet, sink);
  // Read after send, which adds frames through the sink, so frames_end takes in those that came
  // out before a failure too.
  packets_.push_back(Packet{std::move(outcome), frames_.size(), packet == nullptr});
}

void DecodeRecord::decode(FrameDecoder& decoder, std::span<const PacketPtr> packets, bool drain) {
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

namespace {

// Frames of one rate and channel count that follow each other, appended to
// the collector at once: no damaged packet lies between them, so the
// collector counts them as it would one by one, and the copying is shared out.
template <typename Frame>
class FrameRun {
 public:
  explicit FrameRun(std::span<const float> samples) : samples_(samples) {}

  // Adds the frame to the run, appending the run before it when the frame
  // cannot join it.
  std::expected<void, AudioError> add(const Frame& frame, SampleCollector& collector) {
    // Comparing with the first frame is enough, as every frame in the run matched it on joining.
    if (!frames_.empty() &&
        (frame.sample_rate != frames_.front().sample_rate || frame.channels != frames_.front().channels)) {
      if (auto appended = append_to(collector); !appended) {
        return appended;
      }
    }
    frames_.push_back(frame);
    length_ += frame.frames;
    return {};
  }

  std::expected<void, AudioError> append_to(SampleCollector& collector) {
    if (frames_.empty()) {
      return {};
    }
    // Frames of 1,152, 1,152 and 576 start at 0, 1,152 and 2,304, and length_ is 2,880. Known
    // starts give each task its own range of the destinations, so the copies need no order.
    std::vector<std::size_t> starts;  // of each frame in the run
    std::size_t start = 0;
    for (const Frame& frame : frames_) {
      starts.push_back(start);
      start += frame.frames;
    }
    auto appended = collector.append_all(
        frames_.front().sample_rate, frames_.front().channels, length_,
        [&](std::span<const std::span<float>> destinations) {
          tbb::parallel_for(std::size_t{0}, frames_.size(), [&](std::size_t i) {
            const Frame& frame = frames_[i];
            for (std::size_t c = 0; c < destinations.size(); ++c) {
              const auto from = samples_.subspan(frame.offset + c * frame.frames, frame.frames);
              std::ranges::copy(from, destinations[c].begin() + static_cast<std::ptrdiff_t>(starts[i]));
            }
          });
        });
    // The run is emptied even when the append failed.
    frames_.clear();
    length_ = 0;
    return appended;
  }

 private:
  std::span<const float> samples_;
  std::vector<Frame> frames_;
  std::size_t length_ = 0;
};

}  // namespace

std::expected<void, AudioError> DecodeRecord::replay(SampleCollector& collector) const {
  FrameRun<Frame> run(samples_);
  std::size_t frame_index = 0;
  for (const Packet& packet : packets_) {
    // The index carries on from packet to packet; one that gave no frames repeats the previous
    // frames_end and adds nothing.
    for (; frame_index < packet.frames_end; ++frame_index) {
      if (auto added = run.add(frames_[frame_index], collector); !added) {
        return added;
      }
    }
    // The run stays open across decoded packets. A drain is no packet of the stream, so it does
    // not end a row of damaged ones.
    if (packet.outcome && *packet.outcome == Outcome::Decoded) {
      if (!packet.drain) {
        collector.count_decoded();
      }
      continue;
    }
    // Earlier frames go in before the damage is counted or the error returned, so that a budget or
    // format failure among them is reported first.
    if (auto appended = run.append_to(collector); !appended) {
      return appended;
    }
    if (!packet.outcome) {
      return std::unexpected(packet.outcome.error());
    }
    if (auto counted = collector.count_damaged(); !counted) {
      return counted;
    }
  }
  return run.append_to(collector);
}

bool DecodeRecord::clean_tail(std::size_t count) const {
  if (packets_.size() < count) {
    return false;
  }
  // A drain within the last count entries also makes the tail unclean.
  return std::ranges::all_of(std::span(packets_).last(count), [](const Packet& packet) {
    return !packet.drain && packet.outcome && *packet.outcome == Outcome::Decoded;
  });
}

bool DecodeRecord::same_tail(const DecodeRecord& other, std::size_t count) const {
  // This also ensures that both records hold count packets, which the subtraction below needs.
  if (!clean_tail(count) || !other.clean_tail(count)) {
    return false;
  }
  // The frames of the last `count` packets, from the end of the packet before them.
  const auto tail_frames = [count](const DecodeRecord& record) {
    const std::size_t before = record.packets_.size() - count;
    // With 10 packets and a count of 3, before is 7 and the tail starts at the frames_end of
    // packet 6, counted from 0.
    const std::size_t first = before == 0 ? 0 : record.packets_[before - 1].frames_end;
    return std::span(record.frames_).subspan(first);
  };
  const std::span<const Frame> ours = tail_frames(*this);
  const std::span<const Frame> theirs = tail_frames(other);
  return std::ranges::equal(ours, theirs, [&](const Frame& a, const Frame& b) {
    const std::span<const float> a_samples = samples_of(a);
    const std::span<const float> b_samples = other.samples_of(b);
    // The channel and frame counts are compared before the bytes, so memcmp runs only on spans of
    // equal length. Comparing bits tells 0.0 from -0.0.
    return a.sample_rate == b.sample_rate && a.format == b.format && a.channels == b.channels &&
           a.frames == b.frames &&
           std::memcmp(a_samples.data(), b_samples.data(), a_samples.size_bytes()) == 0;
  });
}

}  // namespace sound_app::audio
