/*
 * Gathers the whole frames of PCM packets in a pending buffer and converts each full run to floats
 * per channel in parallel tasks. Large packets, full runs and the final drain all go through
 * convert, and the order of the frames is kept throughout. The caller has to drain after the last
 * packet, or the frames still pending never reach the collector. A packet is counted as decoded or
 * damaged when it arrives, before its samples are converted.
 */
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <bit>
#include <cstring>

#include "audio/ffmpeg_samples.h"
#include "audio/packet_decoder.h"

namespace sound_app::audio {
namespace {

// Bytes gathered before they are converted: enough to share out, little
// enough to stay near the cache.
constexpr std::size_t kRunBytes = std::size_t{4} << 20;
// A packet of at least this many bytes is converted where it lies, without
// being gathered.
constexpr std::size_t kLargePacketBytes = std::size_t{1} << 20;
// Frames converted by one task.
constexpr std::size_t kSliceFrames = 16'384;

// `bytes_per_sample` is the width in the packet and `format` the form handed to convert_channel.
// They differ in size for 24-bit samples alone, which take 3 bytes and are widened to 4 first.
struct PcmForm {
  AVCodecID codec;
  AVSampleFormat format;
  unsigned bytes_per_sample;
};

constexpr PcmForm kForms[] = {
    {AV_CODEC_ID_PCM_U8, AV_SAMPLE_FMT_U8, 1},     {AV_CODEC_ID_PCM_S16LE, AV_SAMPLE_FMT_S16, 2},
    {AV_CODEC_ID_PCM_S24LE, AV_SAMPLE_FMT_S32, 3}, {AV_CODEC_ID_PCM_S32LE, AV_SAMPLE_FMT_S32, 4},
    {AV_CODEC_ID_PCM_F32LE, AV_SAMPLE_FMT_FLT, 4}, {AV_CODEC_ID_PCM_F64LE, AV_SAMPLE_FMT_DBL, 8},
};

// 24-bit samples as FFmpeg's decoder gives them: in the top bits of 32.
void widen_24_bit(const std::uint8_t* in, std::size_t samples, std::int32_t* out) {
  for (std::size_t i = 0; i < samples; ++i) {
    // Bytes 01 02 03 become 0x03020100. Building the value unsigned lets the third byte reach the
    // sign bit, and the cast then makes it negative: FF FF FF gives -256.
    const std::uint32_t value = std::uint32_t{in[3 * i]} << 8 | std::uint32_t{in[3 * i + 1]} << 16 |
                                std::uint32_t{in[3 * i + 2]} << 24;
    out[i] = static_cast<std::int32_t>(value);
  }
}

}  // namespace

std::unique_ptr<PcmPacketDecoder> PcmPacketDecoder::create(const AVCodecParameters& parameters) {
  // The samples are read in place as native numbers, which only fits little-endian data on a
  // system of the same order.
  if constexpr (std::endian::native != std::endian::little) {
    return nullptr;
  }
  const int channels = parameters.ch_layout.nb_channels;
  // A positive channel count also keeps the frame size, a divisor in decode and convert, from
  // being zero.
  if (channels <= 0 || parameters.sample_rate <= 0) {
    return nullptr;
  }
  for (const PcmForm& form : kForms) {
    // FFmpeg's decoder is looked up for its name only and never opened; a form for which the
    // library has no decoder is not taken.
    const AVCodec* codec = avcodec_find_decoder(form.codec);
    if (form.codec == parameters.codec_id && codec != nullptr) {
      return std::unique_ptr<PcmPacketDecoder>(
          new PcmPacketDecoder(codec->name, form.format, form.bytes_per_sample, static_cast<std::size_t>(channels),
                               static_cast<std::uint32_t>(parameters.sample_rate)));
    }
  }
  return nullptr;
}

PcmPacketDecoder::PcmPacketDecoder(std::string codec_name, AVSampleFormat format, unsigned bytes_per_sample,
                                   std::size_t channels, std::uint32_t sample_rate)
    : codec_name_(std::move(codec_name)),
      format_(format),
      bytes_per_sample_(bytes_per_sample),
      channels_(channels),
      sample_rate_(sample_rate) {}

std::expected<void, base::AudioError> PcmPacketDecoder::decode(const AVPacket& packet,
                                                               SampleCollector& collector) {
  const std::size_t frame_bytes = channels_ * bytes_per_sample_;
  const auto size = static_cast<std::size_t>(std::max(packet.size, 0));
  // With 16-bit stereo a frame is 4 bytes: a packet of 3 is damaged and one of 10 keeps 8. An
  // empty packet passes and counts as decoded, though it adds no frames.
  if (size % frame_bytes != 0 && size < frame_bytes) {
    return collector.count_damaged();
  }
  collector.count_decoded();
  const std::span<const std::uint8_t> whole_frames(packet.data, size - size % frame_bytes);
  // The shortcut needs an empty buffer, since converting at once would put this packet ahead of
  // frames that still wait.
  if (pending_.empty() && whole_frames.size() >= kLargePacketBytes) {
    return convert(whole_frames, collector);
  }
  pending_.insert(pending_.end(), whole_frames.begin(), whole_frames.end());
  // The size is tested after the whole packet is added, so a run may exceed 4 MiB.
  return pending_.size() >= kRunBytes ? drain(collector) : std::expected<void, base::AudioError>{};
}

std::expected<void, base::AudioError> PcmPacketDecoder::drain(SampleCollector& collector) {
  // The buffer is cleared only after the conversion, which reads from it, and also when that
  // fails, so a failed run is not converted again. Clearing keeps the capacity for the next run.
  auto converted = convert(pending_, collector);
  pending_.clear();
  return converted;
}

std::expected<void, base::AudioError> PcmPacketDecoder::convert(std::span<const std::uint8_t> run,
                                                                SampleCollector& collector) const {
  const std::size_t frame_bytes = channels_ * bytes_per_sample_;
  const std::size_t frames = run.size() / frame_bytes;
  return collector.append_all(sample_rate_, channels_, frames, [&](std::span<const std::span<float>> out) {
    // Each task writes its own range of frames in the output channels, so no locking is needed.
    // The call returns after all slices are done, which keeps `run` and `out` valid for them.
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, frames, kSliceFrames), [&](const auto& slice) {
      const std::size_t length = slice.size();
      const std::uint8_t* bytes = run.data() + slice.begin() * frame_bytes;
      // Each worker thread keeps its buffer from slice to slice, which saves an allocation per
      // task and is never shared between threads.
      thread_local std::vector<std::int32_t> widened;
      if (bytes_per_sample_ == 3) {
        widened.resize(length * channels_);
        widen_24_bit(bytes, length * channels_, widened.data());
        bytes = reinterpret_cast<const std::uint8_t*>(widened.data());
      }
      // The samples are interleaved, so a single plane serves all channels and `c` selects one of
      // them.
      const std::uint8_t* const planes[] = {bytes};
      for (std::size_t c = 0; c < channels_; ++c) {
        convert_channel(format_, planes, channels_, c, out[c].subspan(slice.begin(), length));
      }
    });
  });
}

}  // namespace sound_app::audio
