#pragma once

#include <cstdint>
#include <expected>
#include <memory>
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

// FFmpeg's decoder for a track, on one thread.
class FfmpegPacketDecoder final : public PacketDecoder {
 public:
  [[nodiscard]] static std::expected<std::unique_ptr<FfmpegPacketDecoder>, base::AudioError> create(
      const AVCodecParameters& parameters);

  [[nodiscard]] std::expected<void, base::AudioError> decode(const AVPacket& packet,
                                                             SampleCollector& collector) override;
  [[nodiscard]] std::expected<void, base::AudioError> drain(SampleCollector& collector) override;
  std::string codec_name() const override;

 private:
  FfmpegPacketDecoder() = default;
  // Hands every frame the decoder has ready to the collector; sets `damaged`
  // when the decoder reports damaged data instead.
  [[nodiscard]] std::expected<void, base::AudioError> receive_frames(SampleCollector& collector,
                                                                     bool& damaged);

  CodecContextPtr context_;
  FramePtr frame_;
};

// Opus through libopus at 48 kHz, dropping the encoder delay and the trims
// that the container sets on its packets.
class OpusPacketDecoder final : public PacketDecoder {
 public:
  // `pre_skip` is the encoder delay the track declares, in 48 kHz frames.
  [[nodiscard]] static std::expected<std::unique_ptr<OpusPacketDecoder>, base::AudioError> create(
      int channels, std::uint64_t pre_skip);
  ~OpusPacketDecoder() override;

  [[nodiscard]] std::expected<void, base::AudioError> decode(const AVPacket& packet,
                                                             SampleCollector& collector) override;
  [[nodiscard]] std::expected<void, base::AudioError> drain(SampleCollector&) override { return {}; }
  std::string codec_name() const override { return "opus"; }

 private:
  OpusPacketDecoder(OpusDecoder* decoder, int channels, std::uint64_t pre_skip);

  OpusDecoder* decoder_;
  int channels_;
  std::uint64_t pending_skip_;
  std::vector<float> scratch_;
};

// Plain little-endian PCM, the forms of WAV: a packet's bytes are the samples
// themselves (24-bit ones widened to 32 bits, as FFmpeg's decoder widens
// them). They are gathered into runs of a few MiB and converted to float on
// the data-parallel pool, a slice of frames per task, giving exactly what
// FFmpeg's PCM decoder followed by convert_channel gives. Like that decoder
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
  // Converts and appends the gathered frames.
  [[nodiscard]] std::expected<void, base::AudioError> flush(SampleCollector& collector);

  std::string codec_name_;
  AVSampleFormat format_;  // the form convert_channel reads the samples in
  unsigned bytes_per_sample_;
  std::size_t channels_;
  std::uint32_t sample_rate_;
  std::vector<std::uint8_t> pending_;
};

}  // namespace sound_app::audio
