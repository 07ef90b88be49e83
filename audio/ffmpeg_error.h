#pragma once

#include <string>

#include "base/audio_error.h"

namespace sound_app::audio {

// FFmpeg's text for an AVERROR code.
std::string ffmpeg_error_text(int code);

// Maps an AVERROR code of the decoders to an AudioError: end of file (met
// while probing or reading a header) is damaged data "file ends early",
// invalid data is damaged data with FFmpeg's text, a system error number is an
// I/O error, a missing demuxer or decoder or an unimplemented feature is an
// unsupported format, and a changed input is "stream layout changed".
base::AudioError from_decoder_error(int code);

}  // namespace sound_app::audio
