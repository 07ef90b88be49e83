/*
 * Passes what an editor window's documents ask for on to the shell, either at once or, for the
 * recent list, in a deferred call. The editor and the start screen are held weakly, and the
 * results of updating them are ignored, so a request that can't reach them is simply lost.
 */
#include "shell/window_document_shell.h"

#include "shell/learn/guide_tour.h"
#include "shell/recent_documents.h"

namespace shell {

using sound_app::editor::Editor;
using sound_app::editor::EditorContext;

void WindowDocumentShell::add_recent_file(const std::filesystem::path& path) {
  // The call captures copies of the handle and the path, not this object, so it doesn't depend on
  // either outliving the caller.
  app_.defer([editor = editor_, path](ui::App& app) {
    (void)editor.update(app, [&](Editor& e, EditorContext& cx) { shell::add_recent_file(e, path, cx); });
  });
}

void WindowDocumentShell::mark_lesson_step(std::string_view step) { learn::mark_lesson_step(step, app_); }

void WindowDocumentShell::finish_tour() { learn::GuideTour::finish(app_); }

void WindowDocumentShell::focus_start_screen() {
  (void)start_screen_.update(app_, [&](home::view::StartScreen& screen, ui::Context<home::view::StartScreen>&) {
    screen.take_focus(app_);
  });
}

void WindowDocumentShell::start_tour(sound_app::editor::TaskTour tour) {
  learn::TourSpec spec;
  spec.id = std::move(tour.id);
  spec.title = std::move(tour.title);
  for (sound_app::editor::TaskTourStep& step : tour.steps) {
    spec.steps.push_back({std::move(step.anchor), std::move(step.text)});
  }
  learn::GuideTour::start(std::move(spec), app_);
}

}  // namespace shell
