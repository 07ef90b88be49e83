// What the window says once a marker list was written, or why it was not.

#include <string>
#include <utility>

#include "base/fill_placeholders.h"
#include "document/display_file_name.h"
#include "editor/editor.h"
#include "texts/lookup.h"

namespace sound_app::editor {

void Editor::on_text_saved(const std::filesystem::path& path, std::expected<void, std::string> saved, EditorContext&) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  if (!saved) return notify_error(ui::fill_placeholders(texts.saving_failed, {{"reason", saved.error()}}));
  notify_info(ui::fill_placeholders(texts.saved_as, {{"name", document::path_file_name(path)}}));
}

}  // namespace sound_app::editor
