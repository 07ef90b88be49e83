#include "shell/shell_editor.h"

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
  const auto editor = current_editor(app);
  if (!editor || app.is_quitting() || !app.find_window(editor->read(app).window.id)) return;
  (void)editor->update(app, step);
}

// The same, after the current update.
void later_on_current_editor(ui::App& app, EditorStepFn step) {
  app.defer([step = std::move(step)](ui::App& later) { on_current_editor(later, step); });
}

class CurrentShellEditor final : public ShellEditor {
 public:
  std::optional<std::uint64_t> opened_count(ui::App& app) override {
    const auto editor = current_editor(app);
    if (!editor) return std::nullopt;
    return editor->read(app).opened_count;
  }

  void open_paths(std::vector<std::filesystem::path> paths, ui::App& app) override {
    open_paths_in_main_window(app, std::move(paths));
  }
  void new_empty_document(std::uint32_t sample_rate, bool stereo, ui::App& app) override {
    later_on_current_editor(app, [=](Editor& e, EditorContext& cx) { e.new_from_preset(sample_rate, stereo, cx); });
  }
  void new_podcast_session(ui::App& app) override {
    later_on_current_editor(app, [](Editor& e, EditorContext& cx) { e.new_podcast_session(cx); });
  }
  void start_task(std::uint8_t task, ui::App& app) override {
    later_on_current_editor(app, [task](Editor& e, EditorContext& cx) { e.start_task(task, cx); });
  }

  void show_panels(ui::App& app) override {
    on_current_editor(app, [](Editor& e, EditorContext& cx) {
      e.show_panels = true;
      cx.notify();
    });
  }
  void show_fixes_page(ui::App& app) override { on_page(app, &Editor::show_fixes_page); }
  void show_markers_page(ui::App& app) override { on_page(app, &Editor::show_markers_page); }
  void show_effects_tab(ui::App& app) override { on_page(app, &Editor::show_effects_tab); }

  void start_tour(std::vector<ui::components::tour::TourStep> steps, ui::App& app) override {
    on_current_editor(app, [&](Editor& e, EditorContext&) {
      ui::Window* window = app.find_window(e.window.id);
      if (!window || !e.tour) return;
      e.tour.update(app, [&](ui::components::tour::Tour& tour, ui::Context<ui::components::tour::Tour>& tour_cx) {
        tour.start(std::move(steps), *window, tour_cx);
      });
    });
  }

 private:
  static void on_page(ui::App& app, void (Editor::*show)()) {
    on_current_editor(app, [show](Editor& e, EditorContext& cx) {
      (e.*show)();
      cx.notify();
    });
  }
};

}  // namespace

ShellEditor& shell_editor(ui::App& app) {
  if (app.has_global<ShellEditorGlobal>() && app.global<ShellEditorGlobal>().editor) {
    return *app.global<ShellEditorGlobal>().editor;
  }
  static CurrentShellEditor on_current;
  return on_current;
}

}  // namespace shell
