/*
 * Writes the extension rule for a save or an export into panel options. The path functions fill
 * fresh options through the same two functions, so a panel and the path it answers follow one
 * rule.
 */
#include "editor/tasks/chosen_path_rules.h"

#include <string>

#include "audio/export/export_presets.h"

namespace sound_app::editor {

void require_save_extension(ui::SavePanelOptions& options, bool session) {
  options.required_extension = session ? "zsound" : "";
  options.accepted_extensions.clear();
}

void require_export_extension(ui::SavePanelOptions& options, const audio::ExportFormat& format) {
  options.required_extension = std::string(audio::export_extension(format));
  // Drops what the caller's options accepted before, so that only the required extension counts.
  options.accepted_extensions.clear();
}

std::filesystem::path chosen_save_path(const std::filesystem::path& path, bool session) {
  ui::SavePanelOptions options;
  require_save_extension(options, session);
  return ui::with_required_extension(path, options);
}

std::filesystem::path chosen_export_path(const std::filesystem::path& path, const audio::ExportFormat& format) {
  ui::SavePanelOptions options;
  require_export_extension(options, format);
  return ui::with_required_extension(path, options);
}

}  // namespace sound_app::editor
