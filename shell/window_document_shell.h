#pragma once

// What an editor window's documents reach of the shell: the recent-documents list, the running
// lesson and the start screen.

#include <filesystem>
#include <string_view>

#include "editor/editor.h"
#include "shell/home/start_screen.h"
#include "ui/app.h"

namespace shell {

class WindowDocumentShell final : public sound_app::editor::DocumentShell {
 public:
  explicit WindowDocumentShell(ui::App& app) : app_(app) {}

  // The editor whose recent list it changes, known once the editor is made.
  void attach(ui::WeakEntity<sound_app::editor::Editor> editor) { editor_ = std::move(editor); }

  // Called inside the editor's own update: the list is changed in the update that follows.
  void add_recent_file(const std::filesystem::path& path) override;
  void mark_lesson_step(std::string_view step) override;
  void finish_tour() override;
  // The window's start screen, which takes the focus whenever the editor shows it again.
  void attach_start_screen(ui::WeakEntity<home::view::StartScreen> screen) { start_screen_ = std::move(screen); }
  void focus_start_screen() override;
  void start_tour(sound_app::editor::TaskTour tour) override;

 private:
  ui::App& app_;
  ui::WeakEntity<sound_app::editor::Editor> editor_;
  ui::WeakEntity<home::view::StartScreen> start_screen_;
};

}  // namespace shell
