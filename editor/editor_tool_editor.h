#pragma once

// The editor as the assistant's tools see it: an adapter over the editor and its context for
// one update of the editor's entity.

#include <memory>

#include "ai_connect/tool_editor.h"
#include "editor/editor.h"

namespace sound_app::editor {

class EditorToolEditor final : public ai::ToolEditor {
 public:
  // Points the adapter at the editor of the update that runs now.
  void bind(Editor& editor, EditorContext& cx) {
    editor_ = &editor;
    cx_ = &cx;
  }

  std::span<const document::DocumentTab> tabs() const override { return editor_->tabs; }
  std::optional<std::size_t> active_index() const override { return editor_->active_tab; }
  std::uint64_t play_position() const override { return editor_->play.play_position; }
  std::span<document::DocumentTab> tabs_to_edit() override { return editor_->tabs; }
  void set_selection(std::uint64_t start, std::uint64_t end) override;
  void set_play_position(std::uint64_t frame) override;
  void document_changed(std::uint32_t tab_id) override;
  void show_notice(std::string text, bool error) override;
  // A processing job of the tab's file, whose result the editor's finish handlers commit.
  // Exporting asks where to write, as the export sheet's does, and answers how many files it
  // wrote.
  void start_processing_job(std::uint32_t tab_id, std::vector<dsp::RackStep> chain, document::ViewState view,
                            std::string label, ai::ProcessingReply reply) override;
  void start_export(audio::ExportPreset preset, std::optional<session::LoudnessTarget> loudness,
                    ai::PendingReply reply) override;

 private:
  Editor* editor_ = nullptr;
  EditorContext* cx_ = nullptr;
};

// Makes the editor of `window` the one the assistant's tools work on, each call an update of it.
void set_current_tool_editor(ui::App& app, ui::WindowHandle window, const ui::WeakEntity<Editor>& editor);

}  // namespace sound_app::editor
