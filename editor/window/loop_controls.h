#pragma once

#include <optional>
#include <string>

namespace sound_app::editor {

// "Now {short} LUFS, whole {whole} LUFS", each to one decimal or "-" while not measured.
std::string loudness_text(std::optional<double> short_term, std::optional<double> integrated);

}  // namespace sound_app::editor
