/*
 * Builds one window's editor entity and connects it to the application around it. The entity comes
 * first, because the observers, the tick and the close guard all need a weak handle to it. The
 * views, the favourites and the subscriptions are then gathered in locals, and one update at the
 * end moves them into the record. The callbacks go through `operations`, which this function sets
 * only in that last update.
 */
#include "editor/editor_initialize.h"

#include <utility>

#include "dsp/rack/presets.h"
#include "editor/actions/editor_area_input.h"
#include "editor/play/editor_play.h"
#include "editor/tasks/window_close_check.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

// Picks the short placeholder only when the host exists and both lists are empty; 0 presets with 3
// templates, or no host at all, gives the long one. It returns a getter rather than text, so the
// wording is looked up at render time.
l10n::TextGetter search_hint(AppContent* content) {
  if (content && content->new_document_preset_count() == 0 && content->template_count() == 0) {
    return l10n::getter<&l10n::StartTexts::search_placeholder_short>;
  }
  return l10n::getter<&l10n::StartTexts::search_placeholder>;
}

}  // namespace

ui::Entity<Editor> editor_initialize(ui::App& app, EditorNeighbours& neighbours,
                                     shell::prefs::RecentFiles recent_files) {
  ui::Entity<Editor> editor = app.new_entity<Editor>();
  // The record will own the subscriptions, so a strong handle inside their callbacks would keep
  // the editor alive through itself.
  const ui::WeakEntity<Editor> weak = editor.downgrade();

  // 1, 2: observers of the preferences and of the AI Connect session.
  std::vector<ui::Subscription> subscriptions;
  subscriptions.push_back(neighbours.preferences.observe(Editor::run_observer(app, weak, [](Editor& e, EditorContext& cx) {
    e.rebuild_menus_later(cx);
    // True keeps the subscription running after this change.
    return true;
  })));
  subscriptions.push_back(neighbours.preferences.observe(Editor::run_observer(app, weak, [](Editor& e, EditorContext& cx) {
    e.apply_appearance_later(cx);
    return true;
  })));
  if (neighbours.ai_session) {
    subscriptions.push_back(neighbours.ai_session->observe(Editor::run_observer(app, weak, [](Editor& e, EditorContext&) {
      e.operations->rebuild_menu_bar();
      e.operations->refresh();
      return true;
    })));
  }

  // 3: the tick, every twelfth one flagged for the slower work.
  neighbours.window.spawn_periodic(kEditorTickPeriod,
                                   Editor::run_observer(app, weak, [ticks = EditorTickCounter()](Editor& e, EditorContext& cx) mutable {
                                     // The counter lives in the callback, hence `mutable`, and
                                     // must advance once per call. With a 40 ms period, a slow
                                     // tick comes about every 12 × 40 = 480 ms.
                                     const bool slow = ticks.advance();
                                     e.operations->periodic_update(slow);
                                     e.tick(slow, cx);
                                     return true;
                                   }));

  // 4: the close check; a window whose editor, app or quit is gone closes.
  neighbours.window.set_close_guard(
      [app = app.weak(), window = neighbours.handle, weak] { return window_may_close(app, window, weak); });

  // 5: the start screen.
  ui::Entity<shell::home::view::StartScreen> start_screen =
      neighbours.views.create_start_screen(search_hint(neighbours.content));
  neighbours.views.apply_reduce_motion();

  // 6: the favourites list, presets first.
  auto favourites_file = std::make_unique<dsp::FavouritesFile>(neighbours.data_folder);
  // The presets keep the lowest indexes: with 5 of them, the user's first favourite is at index 5.
  std::vector<dsp::Favourite> favourites = dsp::builtin_presets();
  for (dsp::Favourite& favourite : favourites_file->read()) {
    favourites.push_back(std::move(favourite));
  }

  // 7, 8: the editor's own tour and learn panel, and its job registry.
  ui::Entity<ui::components::tour::Tour> tour = neighbours.views.create_tour();
  ui::Entity<shell::learn::LearnPanel> learn_panel = neighbours.views.create_learn_panel();
  ui::Entity<doc::jobs::Jobs> jobs = neighbours.views.create_job_registry();

  // 9: the record.
  editor.update(app, [&](Editor& e, EditorContext&) {
    // Operations, views and guide are stored as plain addresses, so those objects must outlive the
    // editor.
    e.operations = &neighbours.operations;
    e.area_input = &editor_area_input();
    e.services = neighbours.services;
    e.window = neighbours.handle;
    e.favourites = std::move(favourites);
    e.favourites_file = std::move(favourites_file);
    e.job_registry = std::move(jobs);
    e.created = std::chrono::steady_clock::now();
    e.start_screen = std::move(start_screen);
    e.tour = std::move(tour);
    e.learn_panel = std::move(learn_panel);
    e.guide = &neighbours.views.running_guide();
    e.views = &neighbours.views;
    e.app_name = neighbours.app_name;
    e.subscriptions = std::move(subscriptions);
    e.recent_files = std::move(recent_files);
    // Reads the wall clock through the record, so `services` must be assigned before this and its
    // `wall_clock` must not be null.
    e.play_links = std::make_shared<EditorPlay>(
        e, EditorPlay::Links{app, weak, neighbours.devices, *e.services.wall_clock, std::string(neighbours.app_name)});
    // A playback service supplied by the caller wins; otherwise the pointer leads into
    // `play_links`, which the record must keep for as long as it is used.
    if (!e.services.playback) e.services.playback = &e.play_links->playback;
  });
  return editor;
}

}  // namespace sound_app::editor
