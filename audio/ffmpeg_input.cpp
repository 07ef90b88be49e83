#include "audio/ffmpeg_input.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/opt.h>
}

#include <fmt/format.h>

#include <cerrno>
#include <limits>
#include <mutex>
#include <string_view>

#include "audio/ffmpeg_error.h"

namespace sound_app::audio {
namespace {

using base::AudioError;

constexpr int kBufferBytes = 64 * 1024;
// The WAV demuxer's largest packet once the streams are analysed. Its own 4 KiB
// packets cost a copy into a run of our PCM decoder and an allocation each;
// packets this large are read straight into their buffer and converted from it.
// The analysis itself keeps the small packets: it looks for other codecs inside
// a 16-bit track, at every doubling of the bytes it holds until they pass its
// probe size, and two packets of this size would have it scan 12 MiB.
constexpr std::int64_t kWavPacketBytes = std::int64_t{4} << 20;

// FFmpeg would write its own log lines to standard error; its failures reach
// callers as errors instead.
void silence_ffmpeg_log() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

int refuse_nested_open(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
  return AVERROR(EPERM);
}

}  // namespace

int FfmpegInput::read_callback(void* opaque, std::uint8_t* buffer, int size) {
  auto* input = static_cast<FfmpegInput*>(opaque);
  const auto count = input->source_.read(std::span(buffer, static_cast<std::size_t>(size)));
  if (!count) {
    input->io_error_ = count.error();
    return AVERROR(EIO);
  }
  return *count == 0 ? AVERROR_EOF : static_cast<int>(*count);
}

std::int64_t FfmpegInput::seek_callback(void* opaque, std::int64_t offset, int whence) {
  auto* input = static_cast<FfmpegInput*>(opaque);
  ByteSource& source = input->source_;
  whence &= ~AVSEEK_FORCE;
  if (whence == AVSEEK_SIZE) {
    const auto size = source.size();
    return size ? static_cast<std::int64_t>(*size) : AVERROR(ENOSYS);
  }
  std::int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = static_cast<std::int64_t>(source.position());
  } else if (whence == SEEK_END) {
    const auto size = source.size();
    if (!size) {
      input->io_error_ = size.error();
      return AVERROR(EIO);
    }
    base = static_cast<std::int64_t>(*size);
  } else if (whence != SEEK_SET) {
    return AVERROR(EINVAL);
  }
  std::int64_t target = 0;
  if (__builtin_add_overflow(base, offset, &target) || target < 0) {
    return AVERROR(EINVAL);
  }
  if (auto moved = source.seek(static_cast<std::uint64_t>(target)); !moved) {
    input->io_error_ = moved.error();
    return AVERROR(EIO);
  }
  return target;
}

std::expected<void, AudioError> FfmpegInput::analyse_streams() {
  AVFormatContext* format = format_.get();
  if (const int analysed = avformat_find_stream_info(format, nullptr); analysed < 0) {
    return std::unexpected(error_for(analysed));
  }
  if (std::string_view(format->iformat->name) == "wav") {
    // Only a matter of speed: a demuxer without the option keeps its own packets.
    (void)av_opt_set_int(format->priv_data, "max_size", kWavPacketBytes, 0);
  }
  return {};
}

AudioError FfmpegInput::error_for(int code) {
  if (io_error_) {
    return *io_error_;
  }
  return from_decoder_error(code);
}

std::expected<std::unique_ptr<FfmpegInput>, AudioError> FfmpegInput::open(
    ByteSource& source, const std::optional<std::string>& hint) {
  silence_ffmpeg_log();
  std::unique_ptr<FfmpegInput> input(new FfmpegInput(source));

  AvBuffer buffer(static_cast<std::uint8_t*>(av_malloc(kBufferBytes)));
  if (!buffer) {
    return std::unexpected(AudioError(base::IoError::from_errno(ENOMEM)));
  }
  input->io_.reset(avio_alloc_context(buffer.get(), kBufferBytes, 0, input.get(), &read_callback,
                                      nullptr, &seek_callback));
  if (!input->io_) {
    return std::unexpected(AudioError(base::IoError::from_errno(ENOMEM)));
  }
  (void)buffer.release();  // the I/O context owns it now

  // The probe takes the hint as the file name, so the extension is its first guess.
  const std::string probe_name = hint ? "." + *hint : std::string();
  const AVInputFormat* format = nullptr;
  const int probed = av_probe_input_buffer2(input->io_.get(), &format, probe_name.c_str(), nullptr, 0, 0);
  if (probed < 0 || format == nullptr) {
    if (input->io_error_) {
      return std::unexpected(AudioError(*input->io_error_));
    }
    if (probed == AVERROR_INVALIDDATA) {  // no demuxer recognised the content
      return std::unexpected(AudioError::unsupported_format("the format was not recognised"));
    }
    return std::unexpected(from_decoder_error(probed));
  }
  if (av_match_list(format->name, kAcceptedContainers, ',') <= 0) {
    return std::unexpected(
        AudioError::unsupported_format(fmt::format("{} files are not opened", format->name)));
  }

  FormatContextPtr context(avformat_alloc_context());
  if (!context) {
    return std::unexpected(AudioError(base::IoError::from_errno(ENOMEM)));
  }
  context->pb = input->io_.get();
  context->flags |= AVFMT_FLAG_CUSTOM_IO;
  context->io_open = &refuse_nested_open;
  context->format_whitelist = av_strdup(kAcceptedContainers);
  context->protocol_whitelist = av_strdup("file");
  // avformat_open_input takes the context over: on failure it frees it (but
  // leaves our AVIO alone) and clears the pointer.
  AVFormatContext* opening = context.release();
  const int opened = avformat_open_input(&opening, probe_name.c_str(), format, nullptr);
  input->format_.reset(opening);
  if (opened < 0) {
    // A demuxer chosen on a weak guess (little more than the file name) that
    // cannot read the header means the content was not recognised at all.
    if (opened == AVERROR_INVALIDDATA && probed <= AVPROBE_SCORE_RETRY && !input->io_error_) {
      return std::unexpected(AudioError::unsupported_format("the format was not recognised"));
    }
    return std::unexpected(input->error_for(opened));
  }
  return input;
}

}  // namespace sound_app::audio
