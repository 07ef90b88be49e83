#pragma once

// Keeping the user's own favourites in favourites.json after the list changed.

#include <expected>

#include "base/io_error.h"
#include "editor/editor.h"

namespace sound_app::editor {

// Writes the favourites that are not built-in presets; without a data folder there is nowhere
// to keep them and nothing is written. A failure is logged as a warning under `log_target`.
std::expected<void, base::IoError> save_user_favourites(Editor& editor, std::string_view log_target);

}  // namespace sound_app::editor
