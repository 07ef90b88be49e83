// The commands that take the active document's markers out as a text list and bring a list
// in: both ask a panel first, and the rest follows its answer.

#include <fmt/format.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/marker_text.h"
#include "editor/actions/marker_list_file.h"
#include "editor/documents/save_target.h"
#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

// Writes the text where the save panel answers, in the background, and hands the outcome to
// the editor; a cancelled panel ends it without a word.
void marker_list_save_task(EditorContext& cx, ui::WindowHandle window, ui::SavePanelOptions options,
                           std::string text) {
  ask_save_panel(cx, window, std::move(options),
                 [text = std::move(text)](Editor&, EditorContext& c, std::optional<std::filesystem::path> chosen) {
                   if (!chosen) return;
                   in_background(
                       c, [path = *chosen, text] { return write_marker_list(path, text); },
                       [path = *chosen](Editor& e, EditorContext& done, std::expected<void, std::string> saved) {
                         e.on_text_saved(path, std::move(saved), done);
                       });
                 });
}

}  // namespace

void Editor::export_markers(EditorContext& cx) {
  const document::DocumentTab* tab = active();
  if (!tab) return;
  const std::vector<session::Marker> markers = active_markers();
  if (markers.empty()) return;
  ui::SavePanelOptions options;
  options.folder = save_folder(*tab);
  options.suggested_name = fmt::format("{} {}.txt", name_stem(tab->name).value_or(""),
                                       l10n::texts<l10n::EditorTexts>().markers_file_suffix);
  marker_list_save_task(cx, window, std::move(options), audio::MarkerText::export_list(markers, tab->sample_rate()));
}

void Editor::import_markers(EditorContext& cx) {
  if (!active()) return;
  ui::OpenPanelOptions options;
  options.files = true;
  options.folders = false;
  options.multiple = false;
  ask_open_panel(cx, window, std::move(options),
                 [](Editor& e, EditorContext& c, std::optional<std::vector<std::filesystem::path>> chosen) {
                   if (chosen && !chosen->empty()) e.import_marker_list(chosen->front(), c);
                 });
}

}  // namespace sound_app::editor
