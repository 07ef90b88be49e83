#pragma once

#include <cstdint>
#include <string_view>

namespace sound_app::document {

// The label of loudness target 0 to 4 (streaming, podcast, broadcast,
// US broadcast, audiobook) in the current interface language; a static text.
std::string_view loudness_target_label(std::uint8_t index);

}  // namespace sound_app::document
