#include "editor/editor_tool_editor.h"

#include <utility>

#include <fmt/format.h>

#include "ai_connect/current_tool_editor.h"
#include "editor/play/editor_play.h"
#include "editor/sheets/export_sheet.h"
#include "engine/play/job_runners.h"
#include "texts/lookup.h"

namespace sound_app::editor {

void EditorToolEditor::set_selection(std::uint64_t start, std::uint64_t end) {
  document::ViewState view = editor_->view_state();
  view.start = start;
  view.end = end;
  view.selected_clips.clear();
  view.selected_track.reset();
  editor_->set_selection(std::move(view), *cx_);
}

void EditorToolEditor::set_play_position(std::uint64_t frame) { editor_->set_play_position(frame, false, *cx_); }

void EditorToolEditor::document_changed(std::uint32_t tab_id) {
  if (editor_->active_tab && editor_->tab_index(tab_id) == editor_->active_tab) {
    editor_->document_changed(*cx_);
  } else {
    cx_->notify();
  }
}

void EditorToolEditor::show_notice(std::string text, bool error) {
  if (error) {
    editor_->notify_error(std::move(text));
  } else {
    editor_->notify_info(std::move(text));
  }
}

void EditorToolEditor::start_processing_job(std::uint32_t tab_id, std::vector<dsp::RackStep> chain,
                                            document::ViewState view, std::string label, ai::ProcessingReply reply) {
  document::DocumentTab* tab = editor_->find_tab(tab_id);
  const document::SoundFile* file = tab ? tab->sound_file() : nullptr;
  if (!file || !editor_->play_links) {
    if (tab) tab->job_label.reset();
    reply(ai::JobFailed{std::string(l10n::texts<l10n::EditorTexts>().did_not_work)});
    return;
  }
  // The loudness match works from an empty selection over the whole file; effects over a range.
  const auto question = view.selection_empty() ? play::ApprovedChange::Second : play::ApprovedChange::First;
  // Dropped unrun with a closed tab, which answers the assistant that the user gave up.
  auto told = [reply = std::make_shared<ai::ProcessingReply>(std::move(reply))](const play::JobOutcome& outcome) {
    if (!outcome) {
      (*reply)(ai::JobFailed{outcome.error()});
    } else if (*outcome) {
      (*reply)(ai::StepRecorded{});
    } else {
      (*reply)(ai::NothingChanged{});
    }
  };
  cx_->notify();
  const PlayCall call(*editor_, *cx_);
  auto& links = *editor_->play_links;
  play::start_operation_job(links.executor, links.finish_handlers, question,
                            {view, std::move(chain), *file},
                            {tab_id, tab->document_revision, std::move(label), std::move(told)});
}

void EditorToolEditor::start_export(audio::ExportPreset preset, std::optional<session::LoudnessTarget> loudness,
                                    ai::PendingReply reply) {
  const document::DocumentTab* tab = editor_->active();
  if (!tab) return;  // the dropped reply answers that the user closed it without finishing
  // What the export sheet would hand on untouched, with the markers as chapters as well: an
  // assistant has no switches to set.
  const document::Document& document = tab->document();
  sheets::ExportRequest chosen{.format = preset.format,
                               .preset_id = std::string(preset.id),
                               .tags = sheets::starting_export_tags(document, tab->path),
                               .picture = document.picture,
                               .choices = {.loudness_target = loudness, .chapters = true},
                               .window = editor_->window};
  // The reply rides along with the request: a panel that is cancelled or dropped releases it
  // unanswered, which answers the assistant that the user closed it without finishing.
  editor_->start_export(std::move(chosen), [reply = std::move(reply)](std::expected<std::size_t, std::string> written) {
    if (!written) {
      reply.send(ai_connect::ToolError{ai_connect::ToolErrorCode::Failed, fmt::format("The export failed: {}", written.error())});
      return;
    }
    reply.send(ai_connect::ToolOutput{fmt::format("Exported {} file(s).", *written), std::nullopt, std::nullopt});
  }, *cx_);
}

void set_current_tool_editor(ui::App& app, ui::WindowHandle window, const ui::WeakEntity<Editor>& editor) {
  ai::set_current_tool_editor(app, window, editor,
                              [tool = std::make_shared<EditorToolEditor>()](Editor& e, EditorContext& cx) -> ai::ToolEditor& {
                                tool->bind(e, cx);
                                return *tool;
                              });
}

}  // namespace sound_app::editor
