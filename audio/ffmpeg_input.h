#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "audio/byte_source.h"
#include "audio/ffmpeg_handles.h"
#include "base/audio_error.h"

namespace sound_app::audio {

// The containers that may be opened. Nothing else is read, so no playlist,
// concatenation list or image sequence can send the demuxer to other files.
inline constexpr const char* kAcceptedContainers = "wav,w64,aiff,caf,flac,mp3,ogg,mov,matroska,aac";

// An opened demuxer over a byte source, read through a 64 KiB buffer. Every
// attempt of the demuxer to open another file or URL is refused.
class FfmpegInput {
 public:
  // Probes the source (the hint, an extension, is tried first) and opens the
  // demuxer of an accepted container.
  [[nodiscard]] static std::expected<std::unique_ptr<FfmpegInput>, base::AudioError> open(
      ByteSource& source, const std::optional<std::string>& hint);

  FfmpegInput(const FfmpegInput&) = delete;
  FfmpegInput& operator=(const FfmpegInput&) = delete;

  AVFormatContext* context() const { return format_.get(); }

  // Reads the start of the streams for what their headers leave out (some
  // demuxers, FLAC and MP3, leave the rate and channels to it), then lets
  // the WAV demuxer read the rest in large packets.
  [[nodiscard]] std::expected<void, base::AudioError> analyse_streams();

  // The error for a failed FFmpeg call: the source's own I/O error when one
  // caused it, else the mapping of the code.
  base::AudioError error_for(int code);

 private:
  explicit FfmpegInput(ByteSource& source) : source_(source) {}

  static int read_callback(void* opaque, std::uint8_t* buffer, int size);
  static std::int64_t seek_callback(void* opaque, std::int64_t offset, int whence);

  ByteSource& source_;
  IoContextPtr io_;
  InputFormatPtr format_;  // declared after io_, so it is closed before the I/O it reads through
  std::optional<base::IoError> io_error_;
};

}  // namespace sound_app::audio
