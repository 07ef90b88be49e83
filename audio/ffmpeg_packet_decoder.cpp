#include <fmt/format.h>

#include <cerrno>

#include "audio/ffmpeg_error.h"
#include "audio/ffmpeg_samples.h"
#include "audio/packet_decoder.h"

namespace sound_app::audio {
namespace {

using base::AudioError;

bool is_damaged_data(int code) { return code == AVERROR_INVALIDDATA || code == AVERROR(EIO); }

}  // namespace

std::expected<std::unique_ptr<FfmpegPacketDecoder>, AudioError> FfmpegPacketDecoder::create(
    const AVCodecParameters& parameters) {
  const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
  if (codec == nullptr) {
    return std::unexpected(from_decoder_error(AVERROR_DECODER_NOT_FOUND));
  }
  std::unique_ptr<FfmpegPacketDecoder> decoder(new FfmpegPacketDecoder());
  decoder->context_.reset(avcodec_alloc_context3(codec));
  decoder->frame_.reset(av_frame_alloc());
  if (!decoder->context_ || !decoder->frame_) {
    return std::unexpected(AudioError(base::IoError::from_errno(ENOMEM)));
  }
  if (const int copied = avcodec_parameters_to_context(decoder->context_.get(), &parameters); copied < 0) {
    return std::unexpected(from_decoder_error(copied));
  }
  decoder->context_->thread_count = 1;
  if (const int opened = avcodec_open2(decoder->context_.get(), codec, nullptr); opened < 0) {
    return std::unexpected(from_decoder_error(opened));
  }
  return decoder;
}

std::string FfmpegPacketDecoder::codec_name() const { return context_->codec->name; }

std::expected<void, AudioError> FfmpegPacketDecoder::receive_frames(SampleCollector& collector,
                                                                    bool& damaged) {
  while (true) {
    const int received = avcodec_receive_frame(context_.get(), frame_.get());
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
      return {};
    }
    if (is_damaged_data(received)) {
      damaged = true;
      return {};
    }
    if (received < 0) {
      return std::unexpected(from_decoder_error(received));
    }
    const auto format = static_cast<AVSampleFormat>(frame_->format);
    if (!is_convertible(format)) {
      av_frame_unref(frame_.get());
      const char* name = av_get_sample_fmt_name(format);
      return std::unexpected(AudioError::unsupported_format(
          fmt::format("samples of the form {}", name != nullptr ? name : "unknown")));
    }
    const auto channels = static_cast<std::size_t>(std::max(frame_->ch_layout.nb_channels, 0));
    const auto frames = static_cast<std::size_t>(std::max(frame_->nb_samples, 0));
    const std::uint8_t* const* planes = frame_->extended_data;
    auto appended = collector.append(
        static_cast<std::uint32_t>(std::max(frame_->sample_rate, 0)), channels, frames,
        [&](std::size_t channel, std::span<float> out) {
          convert_channel(format, planes, channels, channel, out);
        });
    av_frame_unref(frame_.get());
    if (!appended) {
      return appended;
    }
  }
}

std::expected<void, AudioError> FfmpegPacketDecoder::decode(const AVPacket& packet,
                                                            SampleCollector& collector) {
  bool damaged = false;
  const int sent = avcodec_send_packet(context_.get(), &packet);
  if (is_damaged_data(sent)) {
    damaged = true;
  } else if (sent < 0) {
    return std::unexpected(from_decoder_error(sent));
  } else if (auto received = receive_frames(collector, damaged); !received) {
    return received;
  }
  if (damaged) {
    return collector.count_damaged();
  }
  collector.count_decoded();
  return {};
}

std::expected<void, AudioError> FfmpegPacketDecoder::drain(SampleCollector& collector) {
  if (const int sent = avcodec_send_packet(context_.get(), nullptr); sent < 0 && sent != AVERROR_EOF) {
    return std::unexpected(from_decoder_error(sent));
  }
  bool damaged = false;
  if (auto received = receive_frames(collector, damaged); !received) {
    return received;
  }
  return damaged ? collector.count_damaged() : std::expected<void, AudioError>{};
}

}  // namespace sound_app::audio
