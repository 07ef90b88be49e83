/*
 * Decodes packets through one FFmpeg codec context and hands the frames to a sink. create sets up
 * the context and a single frame that is reused; send feeds one packet, then receive_frames takes
 * out what the codec has ready. Damaged data is reported as an outcome and not as an error, which
 * keeps it apart from failures such as an unsupported sample format or an error from the sink.
 */
#include <fmt/format.h>

#include <algorithm>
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
  // Has to be set before avcodec_open2. With one thread FFmpeg does no frame threading, which
  // would hold frames back until later packets arrive.
  decoder->context_->thread_count = 1;
  if (const int opened = avcodec_open2(decoder->context_.get(), codec, nullptr); opened < 0) {
    return std::unexpected(from_decoder_error(opened));
  }
  return decoder;
}

std::string FfmpegPacketDecoder::codec_name() const { return context_->codec->name; }

void DecodedFrame::convert(std::size_t channel, std::span<float> out) const {
  convert_channel(format, planes, channels, channel, out);
}

std::expected<FrameDecoder::Outcome, AudioError> FfmpegPacketDecoder::receive_frames(
    DecodedFrameSink& sink) {
  while (true) {
    const int received = avcodec_receive_frame(context_.get(), frame_.get());
    // Both codes are the normal way out: EAGAIN means the codec wants another packet, end of file
    // that it is fully drained.
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
      return Outcome::Decoded;
    }
    if (is_damaged_data(received)) {
      return Outcome::Damaged;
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
    // The planes point into frame_'s own buffers, so a sink must convert or copy what it needs
    // before take returns. The counts are clamped at 0 because a negative int would turn into a
    // huge unsigned value.
    const DecodedFrame frame{
        .sample_rate = static_cast<std::uint32_t>(std::max(frame_->sample_rate, 0)),
        .channels = static_cast<std::size_t>(std::max(frame_->ch_layout.nb_channels, 0)),
        .frames = static_cast<std::size_t>(std::max(frame_->nb_samples, 0)),
        .format = format,
        .planes = frame_->extended_data,
    };
    auto taken = sink.take(frame);
    // Released before the result is looked at, so the frame is let go on the error path too.
    av_frame_unref(frame_.get());
    if (!taken) {
      return std::unexpected(taken.error());
    }
  }
}

std::expected<FrameDecoder::Outcome, AudioError> FfmpegPacketDecoder::send(
    const AVPacket* packet, DecodedFrameSink& sink) {
  const int sent = avcodec_send_packet(context_.get(), packet);
  // A null packet starts the draining. Sending it again yields AVERROR_EOF, which is let through,
  // and receive_frames then ends with Decoded.
  if (packet == nullptr) {
    if (sent < 0 && sent != AVERROR_EOF) {
      return std::unexpected(from_decoder_error(sent));
    }
  } else if (is_damaged_data(sent)) {
    return Outcome::Damaged;
  } else if (sent < 0) {
    return std::unexpected(from_decoder_error(sent));
  }
  return receive_frames(sink);
}

}  // namespace sound_app::audio
