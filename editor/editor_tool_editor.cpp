#include "editor/editor_tool_editor.h"

#include <utility>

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

void EditorToolEditor::start_export(audio::ExportPreset, std::optional<session::LoudnessTarget>,
                                    ai::PendingReply reply) {
  reply.send(ai_connect::ToolError{ai_connect::ToolErrorCode::Failed, "exporting is not part of this build yet"});
}

void set_current_tool_editor(ui::App& app, ui::WindowHandle window, const ui::WeakEntity<Editor>& editor) {
  ai::set_current_tool_editor(app, window, editor,
                              [tool = std::make_shared<EditorToolEditor>()](Editor& e, EditorContext& cx) -> ai::ToolEditor& {
                                tool->bind(e, cx);
                                return *tool;
                              });
}

}  // namespace sound_app::editor
