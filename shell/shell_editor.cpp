/*
 * Carries out what the shell asks of the editor by running steps on the current editor of the app.
 * Creating a document or podcast session and starting a task are deferred until the current update
 * ends, while a guide step runs at once; both ways go through `on_current_editor`, which drops the
 * step when no editor can take it. Opening paths is handed to the main window call instead.
 * `shell_editor` picks the installed replacement before the built-in one.
 */
#include "shell/shell_editor.h"

#include <string>
#include <utility>

#include "editor/editor.h"
#include "shell/current_editor.h"
#include "shell/main_window_call.h"
#include "ui/window.h"

namespace shell {
namespace {

using sound_app::editor::Editor;
using sound_app::editor::EditorContext;
using EditorStepFn = std::function<void(Editor&, EditorContext&)>;

// Runs `step` in an update of the current editor while its window shows; nothing without one,
// once that window has closed or while the app quits.
void on_current_editor(ui::App& app, const EditorStepFn& step) {
  // The editor is looked up when the step runs, so a deferred step acts on the editor that is
  // current by then.
  const auto editor = current_editor(app);
  if (!editor || app.is_quitting() || !app.find_window(editor->read(app).window.id)) return;
  (void)editor->update(app, step);
}

// The same, after the current update.
void later_on_current_editor(ui::App& app, EditorStepFn step) {
  // The closure owns the step, since the caller's frame is gone when it runs.
  app.defer([step = std::move(step)](ui::App& later) { on_current_editor(later, step); });
}

class CurrentShellEditor final : public ShellEditor {
 public:
  std::optional<std::uint64_t> opened_count(ui::App& app) override {
    // Unlike the steps, this asks neither for an open window nor whether the app is quitting.
    const auto editor = current_editor(app);
    if (!editor) return std::nullopt;
    return editor->read(app).opened_count;
  }

  void open_paths(std::vector<std::filesystem::path> paths, ui::App& app) override {
    open_paths_in_main_window(app, std::move(paths));
  }
  void new_empty_document(std::uint32_t sample_rate, bool stereo, ui::App& app) override {
    // Captured by value: the step outlives this call.
    later_on_current_editor(app, [=](Editor& e, EditorContext& cx) { e.new_from_preset(sample_rate, stereo, cx); });
  }
  void new_podcast_session(ui::App& app) override {
    later_on_current_editor(app, [](Editor& e, EditorContext& cx) { e.new_podcast_session(cx); });
  }
  void start_task(std::uint8_t task, ui::App& app) override {
    later_on_current_editor(app, [task](Editor& e, EditorContext& cx) { e.start_task(task, cx); });
  }

  void show_guide_step(learn::ShowMePrepare prepare, ui::components::tour::TourStep card,
                       ui::App& app) override {
    on_current_editor(app, [&](Editor& e, EditorContext& cx) {
      // The text callback holds its own copy of the card, so it stays usable after this call
      // returns.
      e.show_guide_step({page_for(prepare), card.target,
                         [card] { return std::pair{card.title, card.body}; }},
                        cx);
    });
  }

 private:
  static EditorStepFn page_for(learn::ShowMePrepare prepare) {
    switch (prepare) {
      // An empty function stands for no preparation.
      case learn::ShowMePrepare::Nothing: return nullptr;
      case learn::ShowMePrepare::FixesTab: return [](Editor& e, EditorContext&) { e.show_fixes_page(); };
      case learn::ShowMePrepare::MarkersTab: return [](Editor& e, EditorContext&) { e.show_markers_page(); };
      case learn::ShowMePrepare::EffectsBrowser: return [](Editor& e, EditorContext&) { e.show_effects_tab(); };
    }
    return nullptr;
  }
};

}  // namespace

ShellEditor& shell_editor(ui::App& app) {
  if (app.has_global<ShellEditorGlobal>() && app.global<ShellEditorGlobal>().editor) {
    return *app.global<ShellEditorGlobal>().editor;
  }
  // The fallback has no fields, so one instance can serve each caller; it finds its editor through
  // the `app` passed to each call.
  static CurrentShellEditor on_current;
  return on_current;
}

}  // namespace shell
