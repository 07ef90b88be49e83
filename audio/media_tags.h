#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

#include <vector>

#include "audio/decoded_audio.h"

namespace sound_app::audio {

// Most characters kept of a tag text and of a chapter name.
inline constexpr std::size_t kMaxTagChars = 4000;
inline constexpr std::size_t kMaxChapterNameChars = 200;
// Most chapters read.
inline constexpr std::size_t kMaxChapters = 999;

// Title, artist, album and comment of the container, then of the chosen track
// (the newer revision wins), and the cover: the last acceptable front cover
// among the attached pictures, else the first acceptable picture.
Tags collect_tags(const AVFormatContext& format, int audio_stream);

// The container's chapters, at most 999, without negative starts, sorted by
// start (stable).
std::vector<ChapterMark> collect_chapters(const AVFormatContext& format);

}  // namespace sound_app::audio
