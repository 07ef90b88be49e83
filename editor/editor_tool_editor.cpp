#include "editor/editor_tool_editor.h"

#include <utility>

#include <fmt/format.h>

#include "ai_connect/current_tool_editor.h"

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

void EditorToolEditor::start_processing_job(std::uint32_t, std::vector<dsp::RackStep>, document::ViewState,
                                            std::string, ai::ProcessingReply reply) {
  reply(ai::JobFailed{"processing is not part of this build yet"});
}

void EditorToolEditor::start_export(audio::ExportPreset preset, std::optional<session::LoudnessTarget> loudness,
                                    ai::PendingReply reply) {
  ExportRequest request;
  request.format = preset.format;
  request.loudness_target = loudness;
  // The reply rides along with the request: a panel that is cancelled or dropped releases it
  // unanswered, which answers the assistant that the user closed it without finishing.
  editor_->start_export(std::move(request), [reply = std::move(reply)](std::size_t written) {
    if (written == 0) {
      reply.send(ai_connect::ToolError{ai_connect::ToolErrorCode::Failed, "The export failed: see the editor's notice."});
      return;
    }
    reply.send(ai_connect::ToolOutput{fmt::format("Exported {} file(s).", written), std::nullopt, std::nullopt});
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
