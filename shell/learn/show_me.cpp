#include "shell/learn/show_me.h"

#include <memory>
#include <utility>

#include "base/log.h"
#include "editor/editor.h"
#include "editor/tasks/hand_over_step.h"
#include "shell/app_host.h"
#include "shell/current_editor.h"
#include "ui/window.h"
#include "widgets/components/tour/tour.h"

namespace shell::learn {
namespace {

using sound_app::editor::Editor;

void open_practice_file(const ShowMe& values, ui::App& app) {
  if (!values.sample) {
    ORV_LOG_DEBUG("shell::learn", "{} is not part of this build yet", "a new empty practice document");
    return;
  }
  const bool offered = app.has_global<AppHostGlobal>() && app.global<AppHostGlobal>().host &&
                       std::ranges::any_of(app.global<AppHostGlobal>().host->home_content().samples(),
                                           [&](const HomeEntry& sample) { return sample.id == *values.sample; });
  if (!offered) {
    ORV_LOG_WARN("shell::learn", "no sample {}", *values.sample);
    return;
  }
  ORV_LOG_DEBUG("shell::learn", "{} is not part of this build yet", "installing a sample");
}

void prepare(ShowMePrepare step, Editor& editor) {
  switch (step) {
    case ShowMePrepare::Nothing: return;
    case ShowMePrepare::FixesTab: editor.show_fixes_page(); return;
    case ShowMePrepare::MarkersTab: editor.show_markers_page(); return;
    case ShowMePrepare::EffectsBrowser: editor.show_effects_tab(); return;
  }
}

// Points the card inside an update of the editor's window, through its one-shot step: an app that
// quits, a window that has closed or an editor that has gone shows nothing.
void show_card(const ShowMe& values, ui::WeakEntity<Editor> editor, ui::WindowHandle window, ui::App& app) {
  (void)sound_app::editor::hand_over(
      app, window,
      sound_app::editor::HandOverStep(
          std::move(editor), [values](Editor& e, sound_app::editor::EditorContext& cx, ui::Window& shown) {
            e.show_panels = true;
            prepare(values.prepare, e);
            cx.notify();
            if (!e.tour) return;
            e.tour.update(cx.app(), [&](ui::components::tour::Tour& tour, ui::Context<ui::components::tour::Tour>& tour_cx) {
              tour.start({{values.anchor, values.card_title, values.card_body}}, shown, tour_cx);
            });
          }));
}

// Checks every 50 ms whether the editor has opened another document, at most 100 times, then
// shows the card in `window`; nothing once the editor has gone.
void wait_for_document(ShowMe values, ui::WeakEntity<Editor> editor, ui::WindowHandle window, std::uint64_t opened_before,
                       int checks_left, ui::App& app) {
  app.schedule(kShowMeCheckEvery, [values = std::move(values), editor = std::move(editor), window, opened_before,
                                   checks_left](ui::App& later) mutable {
                       auto alive = editor.upgrade();
                       if (!alive) return;
                       if (alive->read(later).opened_count > opened_before || checks_left <= 1) {
                         show_card(values, std::move(editor), window, later);
                         return;
                       }
                       wait_for_document(std::move(values), std::move(editor), window, opened_before, checks_left - 1,
                                         later);
                     })
      .detach();
}

}  // namespace

void open_sample_by_id(const ShowMe& values, ui::App& app) {
  const std::optional<ui::Entity<Editor>> editor = current_editor(app);
  if (!editor) return;
  const std::uint64_t opened_before = editor->read(app).opened_count;
  const ui::WindowHandle window = editor->read(app).window;
  open_practice_file(values, app);
  wait_for_document(values, editor->downgrade(), window, opened_before, kShowMeChecks, app);
}

}  // namespace shell::learn
