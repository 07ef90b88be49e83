// The export's first half: asks where to write the active document, then hands the chosen path
// with the request to the export itself.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "audio/export/export_presets.h"
#include "editor/documents/save_target.h"
#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "editor/tasks/chosen_path_rules.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

// Waits for the save panel; a path chosen carries the format's extension. Anything else ends
// here and releases the request with `answered`, which answers a waiting assistant as cancelled.
void export_path_task(EditorContext& cx, ui::WindowHandle window, ui::SavePanelOptions options, std::uint32_t tab_id,
                      ExportRequest request, Editor::ExportAnswer answered) {
  ask_save_panel(cx, window, std::move(options),
                 [tab_id, request = std::move(request), answered = std::move(answered)](
                     Editor& e, EditorContext& c, std::optional<std::filesystem::path> chosen) mutable {
                   if (!chosen) return;
                   const std::filesystem::path path = chosen_export_path(*chosen, request.format);
                   e.on_export_path_chosen(tab_id, std::move(request), path, std::move(answered), c);
                 });
}

}  // namespace

void Editor::start_export(ExportRequest request, ExportAnswer answered, EditorContext& cx) {
  const document::DocumentTab* tab = active();
  if (!tab || refuse_export_while_busy(*tab, answered)) return;
  ui::SavePanelOptions options;
  options.folder = save_folder(*tab);
  const std::string stem = name_stem(tab->name).value_or(std::string(l10n::texts<l10n::EditorTexts>().untitled));
  options.suggested_name = fmt::format("{}.{}", stem, audio::export_extension(request.format));
  require_export_extension(options, request.format);
  export_path_task(cx, window, std::move(options), tab->id, std::move(request), std::move(answered));
}

}  // namespace sound_app::editor
