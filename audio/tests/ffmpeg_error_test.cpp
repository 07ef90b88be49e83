/*
 * Checks how from_decoder_error turns FFmpeg error codes into the program's own AudioError, as a
 * single table of code, kind and full message. The kind matters as much as the text, since it
 * separates damaged data, unsupported formats and read failures.
 */
#include "audio/ffmpeg_error.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/error.h>
}

#include <cerrno>
#include <string>
#include <vector>

namespace sound_app::audio {
namespace {

using Kind = base::AudioError::Kind;

TEST(FfmpegErrorTest, OneTableOfCodes) {
  struct Case {
    int code;
    Kind kind;
    std::string message;
  };
  // End of file and a changed stream layout have wording of their own, while the other AVERROR_
  // codes end in FFmpeg's description. The EIO message is built through IoError, so the test holds
  // no copy of the system's text.
  const std::vector<Case> cases = {
      {AVERROR_EOF, Kind::Damaged, "damaged audio data: file ends early"},
      {AVERROR_INVALIDDATA, Kind::Damaged,
       "damaged audio data: Invalid data found when processing input"},
      {AVERROR(EIO), Kind::Io, base::AudioError(base::IoError::from_errno(EIO)).message()},
      {AVERROR_DEMUXER_NOT_FOUND, Kind::UnsupportedFormat,
       "not a supported audio format: Demuxer not found"},
      {AVERROR_DECODER_NOT_FOUND, Kind::UnsupportedFormat,
       "not a supported audio format: Decoder not found"},
      {AVERROR_PATCHWELCOME, Kind::UnsupportedFormat,
       "not a supported audio format: Not yet implemented in FFmpeg, patches welcome"},
      {AVERROR_INPUT_CHANGED, Kind::Damaged, "damaged audio data: stream layout changed"},
      {AVERROR_BUG, Kind::Damaged, "damaged audio data: Internal bug, should not have happened"},
  };
  for (const Case& c : cases) {
    const base::AudioError error = from_decoder_error(c.code);
    EXPECT_EQ(error.kind(), c.kind) << c.message;
    EXPECT_EQ(error.message(), c.message);
  }
}

}  // namespace
}  // namespace sound_app::audio
