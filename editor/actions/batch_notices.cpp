// What the window says while a batch runs: that it started, then how many files it wrote and
// how many it could not read.

#include <string>

#include <fmt/format.h>

#include "base/fill_placeholders.h"
#include "editor/editor.h"
#include "texts/lookup.h"

namespace sound_app::editor {

void Editor::on_batch_started(EditorContext&) {
  notify_info(std::string(l10n::texts<l10n::EditorTexts>().batch_processing));
  if (services.shell) services.shell->mark_lesson_step("start");
}

void Editor::on_batch_finished(std::size_t processed, std::size_t failed, EditorContext&) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  const std::string n = fmt::format("{}", processed);
  if (failed == 0) return notify_info(ui::fill_placeholders(texts.batch_done, {{"n", n}}));
  notify_error(ui::fill_placeholders(texts.batch_done_with_failures, {{"n", n}, {"failed", fmt::format("{}", failed)}}));
}

}  // namespace sound_app::editor
