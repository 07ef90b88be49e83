#pragma once

#include <string_view>

namespace sound_app::audio {

// The name of a chapter without a title, with the placeholder {n}.
std::string_view unnamed_chapter_text();

}  // namespace sound_app::audio
