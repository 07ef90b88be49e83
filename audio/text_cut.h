#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "session/chars.h"

namespace sound_app::audio {

// The first `count` characters (Unicode scalar values) of UTF-8 text, or the
// whole text when it is shorter; cuts tags, chapter names and marker texts.
inline std::string take_chars(std::string_view text, std::size_t count) {
  return session::cut_to_chars(text, count);
}

}  // namespace sound_app::audio
