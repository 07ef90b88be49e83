/*
 * Decodes one audio track of a seekable source through FFmpeg. decode_stream_with_plan opens the
 * demuxer, notes the durations from the headers, analyses the streams, picks a track and checks
 * its declared format before decode_track runs. decode_track fills the SampleCollector, either in
 * stretches or packet by packet through DemuxedTrack. These steps share the collector: it may
 * first be told the expected length, then takes the samples, and is finished once at the end.
 */
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "audio/decode.h"
#include "audio/ffmpeg_input.h"
#include "audio/media_tags.h"
#include "audio/packet_decoder.h"
#include "audio/packet_loop.h"
#include "audio/sample_collector.h"
#include "audio/stretches/stretch_decode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/mathematics.h>
}

namespace sound_app::audio {
namespace {

using base::AudioError;

// Reads the packets of a demuxer and decodes those of one track.
class DemuxedTrack final : public PacketSource {
 public:
  // The input and decoder are borrowed and must outlive the track. A failed packet allocation
  // stays as null and is reported by read_packet, since a constructor has no result to return it
  // in.
  DemuxedTrack(FfmpegInput& input, int stream, PacketDecoder& decoder)
      : input_(input), stream_(stream), decoder_(decoder), packet_(av_packet_alloc()) {}
  DemuxedTrack(const DemuxedTrack&) = delete;
  DemuxedTrack& operator=(const DemuxedTrack&) = delete;

  std::expected<Packet, AudioError> read_packet() override {
    if (packet_ == nullptr) {
      return std::unexpected(AudioError(base::IoError::from_errno(ENOMEM)));
    }
    // av_read_frame overwrites the packet without releasing the data of the previous one, so that
    // is let go first. A packet is therefore valid only until the next read.
    av_packet_unref(packet_.get());
    const int read = av_read_frame(input_.context(), packet_.get());
    if (read == AVERROR_EOF) {
      return Packet::End;
    }
    if (read < 0) {
      return std::unexpected(input_.error_for(read));
    }
    return packet_->stream_index == stream_ ? Packet::ChosenTrack : Packet::OtherTrack;
  }
  // Works on the packet that the latest read_packet left behind, so it belongs directly after a
  // read that gave ChosenTrack.
  std::expected<void, AudioError> decode_packet(SampleCollector& collector) override {
    return decoder_.decode(*packet_, collector);
  }
  std::expected<void, AudioError> drain(SampleCollector& collector) override {
    return decoder_.drain(collector);
  }

 private:
  FfmpegInput& input_;
  int stream_;
  PacketDecoder& decoder_;
  PacketPtr packet_;
};

// The lengths that the container's headers declare, per stream, taken before
// FFmpeg's stream analysis can fill in estimates from the bit rate.
std::vector<std::int64_t> declared_durations(const AVFormatContext& format) {
  std::vector<std::int64_t> durations;
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    durations.push_back(format.streams[i]->duration);
  }
  return durations;
}

// Frames that a compressed track may give per byte of its file, beyond what
// any real encoding reaches except near-silence (which then grows as it
// decodes).
constexpr std::uint64_t kMostFramesPerByte = 64;

// The most frames a file of `bytes` bytes can hold: for a codec of a fixed
// size per sample, such as PCM, its bits over the bits of a frame.
std::uint64_t most_frames_in(std::uint64_t bytes, const AVCodecParameters& parameters, int channels) {
  const int bits = av_get_exact_bits_per_sample(parameters.codec_id);
  if (bits > 0) {
    // For 16-bit stereo PCM, 4000 bytes are 32000 bits, and 32 bits per frame give 1000 frames.
    // The channel count must be above 0, which check_declared_format has tested before it calls
    // this.
    return saturating_samples(bytes, 8) / (static_cast<std::uint64_t>(bits) * static_cast<std::uint64_t>(channels));
  }
  return saturating_samples(bytes, kMostFramesPerByte);
}

// Checks the format that the track declares before anything is decoded and
// tells the collector the declared length and what the file can hold.
std::expected<void, AudioError> check_declared_format(const AVStream& stream,
                                                      std::int64_t declared_duration,
                                                      std::uint64_t source_bytes,
                                                      const session::AudioLimits& limits,
                                                      SampleCollector& collector) {
  const AVCodecParameters& parameters = *stream.codecpar;
  const int channels = parameters.ch_layout.nb_channels;
  const int rate = parameters.sample_rate;
  // A header may leave these open; such a track passes here without a limit check, and the
  // collector gets no expected length.
  if (channels <= 0 || rate <= 0) {
    return {};
  }
  if (auto format = session::check_audio_format(limits, static_cast<std::uint32_t>(rate),
                                                static_cast<std::uint64_t>(channels));
      !format) {
    return format;
  }
  // Without a declared length there is nothing to hold against the sample budget, which is no
  // error.
  if (declared_duration == AV_NOPTS_VALUE || declared_duration <= 0) {
    return {};
  }
  // Converts ticks of the stream's time base to frames: 2500 ticks of 1/1000 s at 48000 Hz become
  // 120000 frames.
  const std::int64_t frames = av_rescale_q(declared_duration, stream.time_base, AVRational{1, rate});
  if (frames <= 0) {
    return {};
  }
  if (auto budget = check_sample_budget(limits, static_cast<std::uint64_t>(channels),
                                        static_cast<std::uint64_t>(frames));
      !budget) {
    return budget;
  }
  // Told only once the length has passed the budget, so a header that claims too much ends the
  // decode before the collector hears of it.
  collector.expect_frames(static_cast<std::uint64_t>(frames),
                          most_frames_in(source_bytes, parameters, channels));
  return {};
}

// Tries the PCM decoder first and falls back to a general frame decoder when
// PcmPacketDecoder::create gives none.
std::expected<std::unique_ptr<PacketDecoder>, AudioError> make_decoder(
    const AVCodecParameters& parameters) {
  if (auto pcm = PcmPacketDecoder::create(parameters)) {
    return pcm;
  }
  return make_frame_decoder(parameters, true);
}

// Prefers the bits that carry signal over the bits stored: 24 raw bits in 32 coded bits give 24.
// When neither is above 0, nothing is declared.
std::optional<std::uint32_t> declared_bits(const AVCodecParameters& parameters) {
  const int bits = parameters.bits_per_raw_sample > 0 ? parameters.bits_per_raw_sample
                                                      : parameters.bits_per_coded_sample;
  if (bits <= 0) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(bits);
}

// Decodes the track into the collector, in stretches on every core when a
// stretch size is given; returns the codec's name.
std::expected<std::string, AudioError> decode_track(FfmpegInput& input, int stream_index,
                                                    std::optional<std::size_t> stretch_packets,
                                                    SampleCollector& collector,
                                                    std::uint64_t max_packets, std::size_t* kept_seams) {
  // A stretch size hands the whole track over; otherwise one decoder takes it from start to end.
  if (stretch_packets) {
    return decode_in_stretches(input, stream_index, *stretch_packets, collector, max_packets, kept_seams);
  }
  auto decoder = make_decoder(*input.context()->streams[stream_index]->codecpar);
  if (!decoder) {
    return std::unexpected(decoder.error());
  }
  DemuxedTrack track(input, stream_index, **decoder);
  if (auto read = read_packets(track, collector, max_packets); !read) {
    return std::unexpected(read.error());
  }
  return (*decoder)->codec_name();
}

}  // namespace

std::expected<DecodedAudio, AudioError> decode_stream(ByteSource& source,
                                                      const std::optional<std::string>& hint,
                                                      const session::AudioLimits& limits) {
  return decode_stream_with_plan(source, hint, limits, StretchPlan{});
}

std::expected<DecodedAudio, AudioError> decode_stream_with_plan(ByteSource& source,
                                                                const std::optional<std::string>& hint,
                                                                const session::AudioLimits& limits,
                                                                const StretchPlan& plan) {
  auto input = FfmpegInput::open(source, hint);
  if (!input) {
    return std::unexpected(input.error());
  }
  AVFormatContext* format = (*input)->context();
  const std::vector<std::int64_t> durations = declared_durations(*format);
  if (auto analysed = (*input)->analyse_streams(); !analysed) {
    return std::unexpected(analysed.error());
  }
  // The two -1 arguments leave the choice to FFmpeg: no wanted stream and no related one.
  const int stream_index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (stream_index < 0) {
    return std::unexpected(AudioError::unsupported_format("no audio track"));
  }
  const AVStream& stream = *format->streams[stream_index];
  if (stream.codecpar == nullptr || stream.codecpar->codec_id == AV_CODEC_ID_NONE) {
    return std::unexpected(AudioError::unsupported_format("audio track without codec parameters"));
  }

  SampleCollector collector(limits);
  // A size that cannot be read counts as 0 bytes instead of failing the decode.
  const std::uint64_t source_bytes = source.size().value_or(0);
  // Analysis can add streams that the earlier list of durations does not cover; such a track
  // counts as having no declared length.
  const std::int64_t declared =
      static_cast<std::size_t>(stream_index) < durations.size() ? durations[stream_index] : AV_NOPTS_VALUE;
  if (auto checked = check_declared_format(stream, declared, source_bytes, limits, collector); !checked) {
    return std::unexpected(checked.error());
  }
  auto codec = decode_track(**input, stream_index, packets_per_stretch(*format, stream, plan),
                            collector, limits.max_packets, plan.kept_seams);
  if (!codec) {
    return std::unexpected(codec.error());
  }
  auto samples = std::move(collector).finish();
  if (!samples) {
    return std::unexpected(samples.error());
  }
  // Tags, chapters and the declared bits are read from the demuxer's context, so the input must
  // still be open here.
  return DecodedAudio{
      .samples = std::move(*samples),
      .codec = std::move(*codec),
      .tags = collect_tags(*format, stream_index),
      .chapters = collect_chapters(*format),
      .bits_per_sample = declared_bits(*stream.codecpar),
  };
}

}  // namespace sound_app::audio
