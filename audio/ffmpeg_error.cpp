/*
 * Turns FFmpeg's integer codes into text and into AudioError values. from_decoder_error matches
 * the named codes first, then takes small negative numbers as system errors, and reports what is
 * left as damaged data.
 */
#include "audio/ffmpeg_error.h"

extern "C" {
#include <libavutil/error.h>
}

namespace sound_app::audio {

std::string ffmpeg_error_text(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  // The result can be ignored: av_strerror writes a generic message even for a code it does not
  // know.
  av_strerror(code, text, sizeof text);
  return text;
}

base::AudioError from_decoder_error(int code) {
  using base::AudioError;
  switch (code) {
    case AVERROR_EOF:
      return AudioError::damaged("file ends early");
    case AVERROR_INVALIDDATA:
      return AudioError::damaged(ffmpeg_error_text(code));
    case AVERROR_DEMUXER_NOT_FOUND:
    case AVERROR_DECODER_NOT_FOUND:
    case AVERROR_PATCHWELCOME:
    case AVERROR_STREAM_NOT_FOUND:
    case AVERROR_PROTOCOL_NOT_FOUND:
      return AudioError::unsupported_format(ffmpeg_error_text(code));
    case AVERROR_INPUT_CHANGED:
      return AudioError::damaged("stream layout changed");
    default:
      break;
  }
  // AVERROR(e) is the negated system error number; FFmpeg's own codes are
  // negated four-character tags, far outside that range.
  constexpr int kLargestErrno = 4095;
  // AVERROR(ENOENT), -2 on Linux, reaches from_errno as 2.
  if (code < 0 && code >= -kLargestErrno) {
    return base::IoError::from_errno(-code);
  }
  return AudioError::damaged(ffmpeg_error_text(code));
}

}  // namespace sound_app::audio
