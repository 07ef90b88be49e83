#include "shell/learn/show_me.h"

#include <memory>
#include <utility>

#include "base/log.h"
#include "editor/editor.h"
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

void show_card(const ShowMe& values, const ui::WeakEntity<Editor>& editor, ui::App& app) {
  (void)editor.update(app, [&](Editor& e, sound_app::editor::EditorContext& cx) {
    e.show_panels = true;
    prepare(values.prepare, e);
    cx.notify();
    ui::Window* window = app.find_window(e.window.id);
    if (!window || !e.tour) return;
    e.tour.update(app, [&](ui::components::tour::Tour& tour, ui::Context<ui::components::tour::Tour>& tour_cx) {
      tour.start({{values.anchor, values.card_title, values.card_body}}, *window, tour_cx);
    });
  });
}

// Checks every 50 ms whether the editor has opened another document, at most 100 times, then
// shows the card; nothing once the editor has gone.
void wait_for_document(ShowMe values, ui::WeakEntity<Editor> editor, std::uint64_t opened_before, int checks_left,
                       ui::App& app) {
  app.schedule(kShowMeCheckEvery, [values = std::move(values), editor = std::move(editor), opened_before,
                                   checks_left](ui::App& later) mutable {
                       auto alive = editor.upgrade();
                       if (!alive) return;
                       if (alive->read(later).opened_count > opened_before || checks_left <= 1) {
                         show_card(values, editor, later);
                         return;
                       }
                       wait_for_document(std::move(values), std::move(editor), opened_before, checks_left - 1, later);
                     })
      .detach();
}

}  // namespace

void open_sample_by_id(const ShowMe& values, ui::App& app) {
  const std::optional<ui::Entity<Editor>> editor = current_editor(app);
  if (!editor) return;
  const std::uint64_t opened_before = editor->read(app).opened_count;
  open_practice_file(values, app);
  wait_for_document(values, editor->downgrade(), opened_before, kShowMeChecks, app);
}

}  // namespace shell::learn
