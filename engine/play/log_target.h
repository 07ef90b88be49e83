#pragma once

#include <string_view>

namespace sound_app::editor::play {

// The log target of everything the editor's player, commands and takes log.
inline constexpr std::string_view kLogTarget = "sound_app::editor::play";

}  // namespace sound_app::editor::play
