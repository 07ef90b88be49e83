#pragma once

// The extension a chosen save or export path must carry. The save panel is given the rule, so
// that it asks about replacing the file that will really be written; the path it answers is put
// through the same rule once more, for panels that do not apply it.

#include <filesystem>

#include "audio/export_format.h"
#include "ui/services/panels.h"

namespace sound_app::editor {

// A session: "zsound". A single file's name stands as typed: the save refuses a name whose
// extension cannot be written rather than writing another file than the one named.
void require_save_extension(ui::SavePanelOptions& options, bool session);
// The format's own extension; any other one (compared lower-cased) is replaced.
void require_export_extension(ui::SavePanelOptions& options, const audio::ExportFormat& format);

// The path with the rule applied: an extension is the text after the last '.' of the last
// component, unless that '.' is its first character or the component is "..".
std::filesystem::path chosen_save_path(const std::filesystem::path& path, bool session);
std::filesystem::path chosen_export_path(const std::filesystem::path& path, const audio::ExportFormat& format);

}  // namespace sound_app::editor
