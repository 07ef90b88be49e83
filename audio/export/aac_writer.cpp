/*
 * Encodes an audio buffer as AAC and muxes it into an already open file descriptor. write_aac_file
 * reduces wide buffers to stereo, then drives AacMuxer in a fixed order: open, make_frame, encode
 * for each block, finish. The encoder's packets go through drain to the muxer, whose bytes reach
 * the file through write_to_file and seek_in_file. Statuses are FFmpeg codes, negative on failure,
 * and become an AudioError that names the failed step.
 */
#include "audio/export/aac_writer.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string_view>

#include "audio/ffmpeg_handles.h"

namespace sound_app::audio {

namespace {

constexpr int kIoBufferSize = 65'536;

base::AudioError codec_error(std::string_view step, int code) {
  return base::AudioError::unsupported_format(
      fmt::format("system codec could not {} ({})", step, code));
}

constexpr std::string_view kCreate = "create the AAC file";
constexpr std::string_view kAcceptFloat = "accept float audio";
constexpr std::string_view kEncode = "encode AAC";
constexpr std::string_view kFinish = "finish the AAC file";

int write_to_file(void* opaque, std::uint8_t* data, int size) {
  const int fd = *static_cast<int*>(opaque);
  int done = 0;
  while (done < size) {
    // write may take less than it was asked to: if 40000 of 65536 bytes go out, the next call
    // sends the remaining 25536. An interrupted call is repeated.
    const ssize_t written = ::write(fd, data + done, static_cast<std::size_t>(size - done));
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return AVERROR(errno);
    }
    done += static_cast<int>(written);
  }
  return size;
}

std::int64_t seek_in_file(void* opaque, std::int64_t offset, int whence) {
  const int fd = *static_cast<int*>(opaque);
  // FFmpeg also asks for the file's size through the seek callback; it expects no move, so the
  // position is put back.
  if (whence == AVSEEK_SIZE) {
    const off_t here = ::lseek(fd, 0, SEEK_CUR);
    const off_t end = ::lseek(fd, 0, SEEK_END);
    ::lseek(fd, here, SEEK_SET);
    return end < 0 ? AVERROR(errno) : end;
  }
  // AVSEEK_FORCE is a flag added to whence that lseek does not know.
  const off_t position = ::lseek(fd, offset, whence & ~AVSEEK_FORCE);
  return position < 0 ? AVERROR(errno) : position;
}

// The muxer and encoder of one file; everything is freed on every path.
class AacMuxer {
 public:
  // The I/O context keeps a pointer to fd_, so the muxer must stay at one address once open has
  // run. The descriptor is borrowed and not closed here.
  explicit AacMuxer(int fd) : fd_(fd) {}

  int open(int channels, int sample_rate, std::int64_t bit_rate) {
    AVFormatContext* format = nullptr;
    if (int status = avformat_alloc_output_context2(&format, nullptr, "ipod", nullptr); status < 0) {
      return status;
    }
    format_.reset(format);
    const AVCodec* aac = avcodec_find_encoder_by_name("aac");
    if (aac == nullptr) {
      return AVERROR_ENCODER_NOT_FOUND;
    }
    codec_.reset(avcodec_alloc_context3(aac));
    if (!codec_) {
      return AVERROR(ENOMEM);
    }
    codec_->sample_fmt = AV_SAMPLE_FMT_FLTP;
    codec_->sample_rate = sample_rate;
    codec_->bit_rate = bit_rate;
    codec_->time_base = AVRational{1, sample_rate};
    av_channel_layout_default(&codec_->ch_layout, channels);
    // Must be set before avcodec_open2: it makes the encoder put its setup data in extradata,
    // where the container's header needs it, instead of in the stream.
    if ((format_->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
      codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (int status = avcodec_open2(codec_.get(), aac, nullptr); status < 0) {
      return status;
    }
    stream_ = avformat_new_stream(format_.get(), nullptr);
    if (stream_ == nullptr) {
      return AVERROR(ENOMEM);
    }
    stream_->time_base = codec_->time_base;
    // Copied after the encoder is opened, since opening fills in values, extradata among them,
    // that the header is written from.
    if (int status = avcodec_parameters_from_context(stream_->codecpar, codec_.get()); status < 0) {
      return status;
    }
    AvBuffer buffer(static_cast<std::uint8_t*>(av_malloc(kIoBufferSize)));
    if (!buffer) {
      return AVERROR(ENOMEM);
    }
    io_.reset(avio_alloc_context(buffer.get(), kIoBufferSize, 1, &fd_, nullptr, write_to_file, seek_in_file));
    if (!io_) {
      return AVERROR(ENOMEM);
    }
    (void)buffer.release();  // the I/O context owns it now
    format_->pb = io_.get();
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    return avformat_write_header(format_.get(), nullptr);
  }

  int frame_size() const { return codec_->frame_size; }

  // Needs an opened encoder: its block size, sample rate and layout shape the one frame that
  // encode fills again for each block.
  int make_frame() {
    frame_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (!frame_ || !packet_) {
      return AVERROR(ENOMEM);
    }
    frame_->format = AV_SAMPLE_FMT_FLTP;
    frame_->nb_samples = codec_->frame_size;
    frame_->sample_rate = codec_->sample_rate;
    if (int status = av_channel_layout_copy(&frame_->ch_layout, &codec_->ch_layout); status < 0) {
      return status;
    }
    return av_frame_get_buffer(frame_.get(), 0);
  }

  // Encodes `frames` frames of every channel from `start`.
  int encode(const dsp::ChannelList& channels, std::size_t start, int frames) {
    // The encoder may still hold a reference to the last block; this gives the frame a buffer of
    // its own before it is overwritten.
    if (int status = av_frame_make_writable(frame_.get()); status < 0) {
      return status;
    }
    frame_->nb_samples = frames;
    // The time base is one sample, so the index of the block's first sample is its timestamp.
    frame_->pts = static_cast<std::int64_t>(start);
    for (std::size_t c = 0; c < channels.size(); ++c) {
      std::copy_n(channels[c].begin() + static_cast<std::ptrdiff_t>(start), frames,
                  reinterpret_cast<float*>(frame_->data[c]));
    }
    if (int status = avcodec_send_frame(codec_.get(), frame_.get()); status < 0) {
      return status;
    }
    return drain();
  }

  int finish() {
    // A null frame switches the encoder to flushing, so drain can collect the packets it held
    // back; the trailer must come after them.
    if (int status = avcodec_send_frame(codec_.get(), nullptr); status < 0) {
      return status;
    }
    if (int status = drain(); status < 0) {
      return status;
    }
    if (int status = av_write_trailer(format_.get()); status < 0) {
      return status;
    }
    avio_flush(io_.get());
    // A failed write can stay recorded in the context without failing an earlier call, so it is
    // picked up here after the last flush.
    return io_->error;
  }

 private:
  int drain() {
    while (true) {
      const int status = avcodec_receive_packet(codec_.get(), packet_.get());
      // The encoder wants more input or, after the null frame, has no packets left; both are a
      // normal end.
      if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
        return 0;
      }
      if (status < 0) {
        return status;
      }
      // The muxer may have chosen another time base for the stream when it wrote the header.
      av_packet_rescale_ts(packet_.get(), codec_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      // Takes over the packet's data and leaves the packet blank, ready for the next receive.
      if (int written = av_interleaved_write_frame(format_.get(), packet_.get()); written < 0) {
        return written;
      }
    }
  }

  int fd_;
  FormatContextPtr format_;
  CodecContextPtr codec_;
  IoContextPtr io_;
  FramePtr frame_;
  PacketPtr packet_;
  AVStream* stream_ = nullptr;
};

}  // namespace

// A kbps of 8 is raised to 32000 bits per second, and 500 is cut to 320000.
std::int64_t aac_bits_per_second(std::uint32_t kbps) {
  return std::int64_t{std::clamp<std::uint32_t>(kbps, 32, 320)} * 1000;
}

std::expected<void, base::AudioError> write_aac_file(base::File& file, const dsp::AudioBuffer& buffer,
                                                     std::uint32_t kbps, const WriteProgress& progress) {
  const dsp::AudioBuffer stereo_or_mono = buffer.channels.size() > 2 ? buffer.to_stereo() : buffer;
  const dsp::ChannelList& channels = stereo_or_mono.channels;
  AacMuxer muxer(file.fd());
  if (int status = muxer.open(static_cast<int>(channels.size()),
                              static_cast<int>(stereo_or_mono.sample_rate), aac_bits_per_second(kbps));
      status < 0) {
    return std::unexpected(codec_error(kCreate, status));
  }
  if (int status = muxer.make_frame(); status < 0) {
    return std::unexpected(codec_error(kAcceptFloat, status));
  }
  const std::size_t frames = stereo_or_mono.frames();
  const auto step = static_cast<std::size_t>(muxer.frame_size());
  // With blocks of 1024, 2500 frames are sent as 1024, 1024 and 452; only the last block may be
  // short. An empty buffer goes straight to finish.
  for (std::size_t start = 0; start < frames; start += step) {
    const auto length = static_cast<int>(std::min(step, frames - start));
    if (int status = muxer.encode(channels, start, length); status < 0) {
      return std::unexpected(codec_error(kEncode, status));
    }
    report_frames(progress, start + static_cast<std::size_t>(length), frames);
  }
  if (int status = muxer.finish(); status < 0) {
    return std::unexpected(codec_error(kFinish, status));
  }
  return {};
}

}  // namespace sound_app::audio
