#include "audio/stretches/stretch_decode.h"

#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>
#include <opus/opus.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "audio/packet_decoder.h"
#include "audio/stretches/decode_record.h"

extern "C" {
#include <libavutil/mathematics.h>
}

namespace sound_app::audio {
namespace {

using base::AudioError;

// How a decoder of the codec is primed: the packets before its stretch that
// it decodes first, at least `packets` of them and `bytes` in all, and how
// many of their last ones must come out as the decoder before the seam gave
// them; and whether every packet of a stretch decoded apart, not only its
// first, must be one a seam can stand on.
struct Priming {
  std::size_t packets;
  std::size_t bytes;
  std::size_t compared;
  bool every_packet_trusted = false;
};

// A FLAC frame stands alone; one frame before the stretch brings the
// decoder's stream parameters along. An MP3 frame takes up to 511 bytes of
// its data from the frames before it and overlaps the granule before it:
// 2 KiB and ten frames are more than that reservoir, with the overlap and
// the synthesis filter's history filled after it. An Opus decoder predicts
// each frame's band energies from the frame before and filters through the
// overlap, pitch and de-emphasis histories: measured on music and speech,
// a fresh decoder gives the same samples to the bit after about 48 packets,
// so 64 (1.28 s of 20 ms packets, never less than 160 ms) with the last four
// compared. Its noise floor settles later, and only the concealment of a
// frame left out reads it, so a stretch with such a frame anywhere is left to
// the decoder before it.
Priming priming_for(AVCodecID codec) {
  switch (codec) {
    case AV_CODEC_ID_FLAC:
      return Priming{1, 0, 1};
    case AV_CODEC_ID_OPUS:
      return Priming{64, 0, 4, true};
    default:
      return Priming{10, 2048, 2};
  }
}

// The most frames a stretch holds, whatever its packet count, so that the
// stretches in flight stay small beside the decoded track even where the
// blocks are far longer than the track declares.
constexpr std::int64_t kMostStretchFrames = std::int64_t{1} << 20;

// True when the Opus packet holds frames that libopus decodes from their
// bytes: it conceals a frame of one byte or none, and a packet it refuses
// stands for silence.
bool opus_frames_decode(const AVPacket& packet) {
  unsigned char toc = 0;
  const unsigned char* frames[48];
  opus_int16 sizes[48];
  const int count = opus_packet_parse(packet.data, packet.size, &toc, frames, sizes, nullptr);
  return count < 0 || std::all_of(sizes, sizes + count, [](opus_int16 size) { return size > 1; });
}

// True when a seam can stand on the packet: it begins with a FLAC frame's
// sync code, or an MPEG layer III header of a known bit rate (a free-format
// stream has none) and sample rate, or it is an Opus packet whose frames
// libopus decodes rather than conceals.
bool trusted_packet(AVCodecID codec, const AVPacket& packet) {
  if (codec == AV_CODEC_ID_OPUS) {
    return packet.size > 0 && opus_frames_decode(packet);
  }
  if (packet.size < 4) {
    return false;
  }
  const std::uint8_t* bytes = packet.data;
  if (codec == AV_CODEC_ID_FLAC) {
    return bytes[0] == 0xFF && (bytes[1] & 0xFE) == 0xF8;
  }
  const bool sync = bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
  const unsigned version = (bytes[1] >> 3) & 0x3;
  const unsigned layer = (bytes[1] >> 1) & 0x3;
  const unsigned bit_rate = bytes[2] >> 4;
  const unsigned sample_rate = (bytes[2] >> 2) & 0x3;
  return sync && version != 1 && layer == 1 && bit_rate != 0 && bit_rate != 15 && sample_rate != 3;
}

struct Stretch {
  std::size_t index = 0;
  std::vector<PacketPtr> priming;  // the last packets of the stretch before
  std::vector<PacketPtr> packets;
  bool trusted = false;            // every priming packet and the first one (or all) are trusted
  bool last = false;               // the track ends after the packets: the decoder is drained
  std::optional<AudioError> read_error;  // reading failed after the packets
  std::unique_ptr<FrameDecoder> decoder;
  bool decoded = false;
  DecodeRecord primed;
  DecodeRecord record;
};
using StretchPtr = std::shared_ptr<Stretch>;

// The sample buffers of the records, handed from stretch to stretch: fresh
// memory for each would cost a page fault per page, which the kernel takes
// one thread at a time.
class BufferPool {
 public:
  std::vector<float> take() {
    const std::scoped_lock lock(mutex_);
    if (buffers_.empty()) {
      return {};
    }
    std::vector<float> buffer = std::move(buffers_.back());
    buffers_.pop_back();
    return buffer;
  }
  void give(std::vector<float> buffer) {
    const std::scoped_lock lock(mutex_);
    buffers_.push_back(std::move(buffer));
  }

 private:
  std::mutex mutex_;
  std::vector<std::vector<float>> buffers_;
};

// Reads the track's packets, a stretch at a time.
class StretchReader {
 public:
  StretchReader(FfmpegInput& input, int stream_index, std::size_t stretch_packets,
                std::uint64_t max_packets)
      : input_(input),
        stream_index_(stream_index),
        stream_(*input.context()->streams[stream_index]),
        codec_(stream_.codecpar->codec_id),
        priming_(priming_for(codec_)),
        stretch_packets_(stretch_packets),
        max_packets_(max_packets) {}

  Priming priming() const { return priming_; }

  // The next stretch; none once the track has ended or reading has failed.
  [[nodiscard]] StretchPtr next() {
    if (ended_) {
      return nullptr;
    }
    auto stretch = std::make_shared<Stretch>();
    stretch->index = next_index_++;
    stretch->priming = std::exchange(tail_, {});
    std::int64_t frames = 0;
    while (stretch->packets.size() < stretch_packets_ && frames < kMostStretchFrames && !ended_) {
      frames += read_packet(*stretch);
    }
    const auto all_trusted = [&](std::span<const PacketPtr> packets) {
      return std::ranges::all_of(packets, [&](const PacketPtr& p) { return trusted(*p); });
    };
    stretch->trusted = stretch->index > 0 && !stretch->packets.empty() && all_trusted(stretch->priming) &&
                       all_trusted(priming_.every_packet_trusted ? std::span(stretch->packets)
                                                                 : std::span(stretch->packets).first(1));
    keep_tail(*stretch);
    return stretch;
  }

 private:
  bool trusted(const AVPacket& packet) const { return trusted_packet(codec_, packet); }

  // Reads a packet, adding it to the stretch when it is of the track;
  // returns the frames it declares.
  std::int64_t read_packet(Stretch& stretch) {
    PacketPtr packet(av_packet_alloc());
    if (!packet) {
      end_with(stretch, AudioError(base::IoError::from_errno(ENOMEM)));
      return 0;
    }
    const int read = av_read_frame(input_.context(), packet.get());
    if (read == AVERROR_EOF) {
      stretch.last = true;
      ended_ = true;
    } else if (read < 0) {
      end_with(stretch, input_.error_for(read));
    } else if (++packets_read_ > max_packets_) {
      end_with(stretch, AudioError::over_limit("too many packets"));
    } else if (packet->stream_index == stream_index_) {
      const std::int64_t frames = av_rescale_q(std::max<std::int64_t>(packet->duration, 0), stream_.time_base,
                                               AVRational{1, stream_.codecpar->sample_rate});
      stretch.packets.push_back(std::move(packet));
      return frames;
    }
    return 0;
  }

  void end_with(Stretch& stretch, AudioError error) {
    stretch.read_error = std::move(error);
    ended_ = true;
  }

  // Shares the stretch's last packets with the next stretch, to prime its decoder.
  void keep_tail(const Stretch& stretch) {
    std::size_t count = 0;
    std::size_t bytes = 0;
    while (count < stretch.packets.size() && (count < priming_.packets || bytes < priming_.bytes)) {
      ++count;
      bytes += static_cast<std::size_t>(stretch.packets[stretch.packets.size() - count]->size);
    }
    for (const PacketPtr& packet : std::span(stretch.packets).last(count)) {
      tail_.emplace_back(av_packet_clone(packet.get()));
      if (!tail_.back()) {
        tail_.clear();  // an unprimed stretch is decoded by the decoder before it
        return;
      }
    }
  }

  FfmpegInput& input_;
  int stream_index_;
  const AVStream& stream_;
  AVCodecID codec_;
  Priming priming_;
  std::size_t stretch_packets_;
  std::uint64_t max_packets_;
  std::uint64_t packets_read_ = 0;
  std::size_t next_index_ = 0;
  bool ended_ = false;
  std::vector<PacketPtr> tail_;
};

// Joins the decoded stretches into the collector in stream order.
class StretchJoiner {
 public:
  StretchJoiner(SampleCollector& collector, Priming priming, std::unique_ptr<FrameDecoder> first,
                BufferPool& buffers)
      : collector_(collector), priming_(priming), current_(std::move(first)), buffers_(buffers) {}

  void join(Stretch& stretch) {
    if (failure_) {
      return;
    }
    if (seam_holds(stretch)) {
      current_ = std::move(stretch.decoder);
      ++kept_seams_;
    } else {
      stretch.record = DecodeRecord(std::move(stretch.record).take_buffer());
      stretch.record.decode(*current_, stretch.packets, stretch.last);
    }
    if (auto replayed = stretch.record.replay(collector_); !replayed) {
      fail(replayed.error());
    } else if (stretch.read_error) {
      fail(*stretch.read_error);
    }
    buffers_.give(std::move(previous_).take_buffer());
    buffers_.give(std::move(stretch.primed).take_buffer());
    previous_ = std::move(stretch.record);
  }

  bool failed() const { return failed_.load(std::memory_order_relaxed); }
  const std::optional<AudioError>& failure() const { return failure_; }
  std::string codec_name() const { return current_->codec_name(); }
  std::size_t kept_seams() const { return kept_seams_; }

 private:
  bool seam_holds(const Stretch& stretch) const {
    return stretch.decoded && stretch.priming.size() >= priming_.packets &&
           previous_.clean_tail(stretch.priming.size()) &&
           stretch.primed.same_tail(previous_, priming_.compared);
  }

  void fail(AudioError error) {
    failure_ = std::move(error);
    failed_.store(true, std::memory_order_relaxed);
  }

  SampleCollector& collector_;
  Priming priming_;
  std::unique_ptr<FrameDecoder> current_;
  BufferPool& buffers_;
  DecodeRecord previous_;
  std::size_t kept_seams_ = 0;
  std::optional<AudioError> failure_;
  std::atomic<bool> failed_{false};
};

// Lowers `value` to `candidate` when that is lower.
void lower_to(std::atomic<std::size_t>& value, std::size_t candidate) {
  std::size_t seen = value.load();
  while (candidate < seen && !value.compare_exchange_weak(seen, candidate)) {
  }
}

}  // namespace

std::optional<std::size_t> packets_per_stretch(const AVFormatContext& format, const AVStream& stream,
                                               const StretchPlan& plan) {
  const AVCodecParameters& parameters = *stream.codecpar;
  const std::string_view container = format.iformat != nullptr ? format.iformat->name : "";
  const bool splits = (container == "flac" && parameters.codec_id == AV_CODEC_ID_FLAC) ||
                      (container == "mp3" && parameters.codec_id == AV_CODEC_ID_MP3) ||
                      (container == "ogg" && parameters.codec_id == AV_CODEC_ID_OPUS);
  if (!splits || parameters.sample_rate <= 0) {
    return std::nullopt;
  }
  double seconds = 0.0;
  if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0) {
    seconds = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
  } else if (format.duration != AV_NOPTS_VALUE && format.duration > 0) {
    seconds = static_cast<double>(format.duration) / AV_TIME_BASE;
  }
  if (seconds < plan.shortest_seconds) {
    return std::nullopt;
  }
  const Priming priming = priming_for(parameters.codec_id);
  std::size_t packets = plan.stretch_packets;
  if (packets == 0) {
    // Opus packets declare no size to the track; most are 20 ms.
    const int usual_frames = parameters.codec_id == AV_CODEC_ID_OPUS ? 960 : 4096;
    const int frame_size = parameters.frame_size > 0 ? parameters.frame_size : usual_frames;
    packets = static_cast<std::size_t>(
        std::ceil(StretchPlan::kStretchSeconds * parameters.sample_rate / frame_size));
  }
  // Each stretch must hold the priming of the one after it.
  return std::max(packets, priming.packets + 1);
}

std::expected<std::string, AudioError> decode_in_stretches(FfmpegInput& input, int stream_index,
                                                           std::size_t stretch_packets,
                                                           SampleCollector& collector,
                                                           std::uint64_t max_packets,
                                                           std::size_t* kept_seams) {
  const AVCodecParameters& parameters = *input.context()->streams[stream_index]->codecpar;
  auto first = make_frame_decoder(parameters, true);
  if (!first) {
    return std::unexpected(first.error());
  }
  StretchReader reader(input, stream_index, stretch_packets, max_packets);
  BufferPool buffers;
  StretchJoiner joiner(collector, reader.priming(), std::move(*first), buffers);
  // Stretches past one whose decoder failed are left to the joiner, which
  // decodes them only when that failure turns out not to be one decode's.
  std::atomic<std::size_t> failed_stretch{std::numeric_limits<std::size_t>::max()};

  const auto read = [&](tbb::flow_control& control) -> StretchPtr {
    StretchPtr stretch = joiner.failed() ? nullptr : reader.next();
    if (!stretch) {
      control.stop();
    }
    return stretch;
  };
  const auto decode = [&](StretchPtr stretch) -> StretchPtr {
    if (stretch->index == 0 || !stretch->trusted || stretch->index > failed_stretch.load() ||
        joiner.failed()) {
      return stretch;  // decoded by the joiner, on the decoder before it
    }
    auto decoder = make_frame_decoder(parameters, false);
    if (!decoder) {
      return stretch;
    }
    stretch->primed = DecodeRecord(buffers.take());
    stretch->record = DecodeRecord(buffers.take());
    stretch->primed.decode(**decoder, stretch->priming, false);
    stretch->record.decode(**decoder, stretch->packets, stretch->last);
    stretch->decoder = std::move(*decoder);
    stretch->decoded = true;
    if (stretch->record.failed()) {
      lower_to(failed_stretch, stretch->index);
    }
    return stretch;
  };
  const auto join = [&](StretchPtr stretch) { joiner.join(*stretch); };

  const auto tokens = static_cast<std::size_t>(2 * tbb::this_task_arena::max_concurrency());
  tbb::parallel_pipeline(
      tokens, tbb::make_filter<void, StretchPtr>(tbb::filter_mode::serial_in_order, read) &
                  tbb::make_filter<StretchPtr, StretchPtr>(tbb::filter_mode::parallel, decode) &
                  tbb::make_filter<StretchPtr, void>(tbb::filter_mode::serial_in_order, join));
  if (kept_seams != nullptr) {
    *kept_seams = joiner.kept_seams();
  }
  if (joiner.failure()) {
    return std::unexpected(*joiner.failure());
  }
  return joiner.codec_name();
}

}  // namespace sound_app::audio
