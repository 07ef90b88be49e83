#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "audio/ffmpeg_handles.h"
#include "audio/sample_collector.h"
#include "base/audio_error.h"

struct OpusDecoder;

namespace sound_app::audio {

// Turns the packets of one track into samples.
class PacketDecoder {
 public:
  virtual ~PacketDecoder() = default;
  [[nodiscard]] virtual std::expected<void, base::AudioError> decode(const AVPacket& packet,
                                                                     SampleCollector& collector) = 0;
  [[nodiscard]] virtual std::expected<void, base::AudioError> drain(SampleCollector& collector) = 0;
  // The codec's short name, such as "flac" or "opus".
  virtual std::string codec_name() const = 0;
};

// A frame of samples as a decoder gives it, of a form convert_channel reads.
struct DecodedFrame {
  std::uint32_t sample_rate;
  std::size_t channels;
  std::size_t frames;
  AVSampleFormat format;
  const std::uint8_t* const* planes;

  // Writes channel `channel` as 32-bit floats (convert_channel).
  void convert(std::size_t channel, std::span<float> out) const;
};

// Where a decoder hands the frames of a packet.
class DecodedFrameSink {
 public:
  virtual ~DecodedFrameSink() = default;
  [[nodiscard]] virtual std::expected<void, base::AudioError> take(const DecodedFrame& frame) = 0;
};

// A decoder that hands the frames of each packet to a sink, so that they may
// be kept and given to the collector later, as the stretches are; decode and
// drain are send with the collector as the sink, which then counts the
// outcome.
class FrameDecoder : public PacketDecoder {
 public:
  // What a packet came to when it did not fail.
  enum class Outcome { Decoded, Damaged };

  // Decodes the packet, or drains the decoder for none, handing each frame
  // to the sink.
  [[nodiscard]] virtual std::expected<Outcome, base::AudioError> send(const AVPacket* packet,
                                                                      DecodedFrameSink& sink) = 0;

  [[nodiscard]] std::expected<void, base::AudioError> decode(const AVPacket& packet,
                                                             SampleCollector& collector) final;
  [[nodiscard]] std::expected<void, base::AudioError> drain(SampleCollector& collector) final;

 private:
  [[nodiscard]] std::expected<void, base::AudioError> send_to(const AVPacket* packet,
                                                              SampleCollector& collector);
};

// FFmpeg's decoder for a track, on one thread.
class FfmpegPacketDecoder final : public FrameDecoder {
 public:
  [[nodiscard]] static std::expected<std::unique_ptr<FfmpegPacketDecoder>, base::AudioError> create(
      const AVCodecParameters& parameters);

  [[nodiscard]] std::expected<Outcome, base::AudioError> send(const AVPacket* packet,
                                                              DecodedFrameSink& sink) override;
  std::string codec_name() const override;

 private:
  FfmpegPacketDecoder() = default;
  // Hands every frame the decoder has ready to the sink; Damaged when the
  // decoder reports damaged data instead.
  [[nodiscard]] std::expected<Outcome, base::AudioError> receive_frames(DecodedFrameSink& sink);

  CodecContextPtr context_;
  FramePtr frame_;
};

// Opus through libopus at 48 kHz, dropping the encoder delay and the trims
// that the container sets on its packets. Every packet counts as decoded: one
// that libopus refuses stands for 20 ms of silence, an empty one is
// concealed from what came before.
class OpusPacketDecoder final : public FrameDecoder {
 public:
  // `pre_skip` is the encoder delay the track declares, in 48 kHz frames.
  [[nodiscard]] static std::expected<std::unique_ptr<OpusPacketDecoder>, base::AudioError> create(
      int channels, std::uint64_t pre_skip);
  ~OpusPacketDecoder() override;

  [[nodiscard]] std::expected<Outcome, base::AudioError> send(const AVPacket* packet,
                                                              DecodedFrameSink& sink) override;
  std::string codec_name() const override { return "opus"; }

 private:
  OpusPacketDecoder(OpusDecoder* decoder, int channels, std::uint64_t pre_skip);

  OpusDecoder* decoder_;
  int channels_;
  std::uint64_t pending_skip_;
  std::vector<float> scratch_;
};

// The decoder that hands frames for the track: libopus for Opus, dropping
// the declared encoder delay when it starts at the track's start, else
// FFmpeg's.
[[nodiscard]] std::expected<std::unique_ptr<FrameDecoder>, base::AudioError> make_frame_decoder(
    const AVCodecParameters& parameters, bool at_track_start);

// Plain little-endian PCM, the forms of WAV: a packet's bytes are the samples
// themselves (24-bit ones widened to 32 bits, as FFmpeg's decoder widens
// them). They are gathered into runs of a few MiB and converted to float on
// the data-parallel pool, a slice of frames per task, giving exactly what
// FFmpeg's PCM decoder followed by convert_channel gives; a packet of 1 MiB
// or more is converted where it lies. Like that decoder
// it drops the bytes of a cut-off last frame and takes a packet shorter than
// one frame for a damaged one.
class PcmPacketDecoder final : public PacketDecoder {
 public:
  // Nothing for another codec, for a track that declares no channels or
  // rate, or where the system's byte order is not little-endian.
  static std::unique_ptr<PcmPacketDecoder> create(const AVCodecParameters& parameters);

  [[nodiscard]] std::expected<void, base::AudioError> decode(const AVPacket& packet,
                                                             SampleCollector& collector) override;
  [[nodiscard]] std::expected<void, base::AudioError> drain(SampleCollector& collector) override;
  std::string codec_name() const override { return codec_name_; }

 private:
  PcmPacketDecoder(std::string codec_name, AVSampleFormat format, unsigned bytes_per_sample,
                   std::size_t channels, std::uint32_t sample_rate);
  // Converts and appends the frames of the run.
  [[nodiscard]] std::expected<void, base::AudioError> convert(std::span<const std::uint8_t> run,
                                                              SampleCollector& collector) const;

  std::string codec_name_;
  AVSampleFormat format_;  // the form convert_channel reads the samples in
  unsigned bytes_per_sample_;
  std::size_t channels_;
  std::uint32_t sample_rate_;
  std::vector<std::uint8_t> pending_;
};

}  // namespace sound_app::audio
