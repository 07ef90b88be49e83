#include "editor/editor_initialize.h"

#include <utility>

#include "dsp/rack/presets.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

// A callback that runs `action` on the editor while it exists; false once it is gone.
template <class Action>
auto while_alive(const std::weak_ptr<Editor>& weak, Action action) {
  return [weak, action = std::move(action)]() -> bool {
    const std::shared_ptr<Editor> editor = weak.lock();
    if (!editor) return false;
    return action(*editor);
  };
}

std::string_view search_placeholder(AppContent* content) {
  const auto& texts = l10n::texts<l10n::StartTexts>();
  if (content && content->new_document_preset_count() == 0 && content->template_count() == 0) {
    return texts.search_placeholder_short;
  }
  return texts.search_placeholder;
}

}  // namespace

std::shared_ptr<Editor> editor_initialize(EditorNeighbours& neighbours,
                                          std::vector<std::string> recent_documents) {
  auto editor = std::make_shared<Editor>();
  const std::weak_ptr<Editor> weak = editor;

  // 1, 2: observers of the preferences and of the AI Connect session.
  std::vector<ui::Subscription> subscriptions;
  subscriptions.push_back(neighbours.preferences.observe(while_alive(weak, [](Editor& e) {
    e.rebuild_menus();
    return true;
  })));
  subscriptions.push_back(neighbours.preferences.observe(while_alive(weak, [](Editor& e) {
    e.reapply_appearance();
    return true;
  })));
  if (neighbours.ai_session) {
    subscriptions.push_back(neighbours.ai_session->observe(while_alive(weak, [](Editor& e) {
      e.operations->rebuild_menu_bar();
      e.operations->refresh();
      return true;
    })));
  }

  // 3: the tick, every twelfth one flagged for the slower work.
  neighbours.window.spawn_periodic(
      kEditorTickPeriod, [weak, ticks = std::uint64_t{0}]() mutable {
        const std::shared_ptr<Editor> editor = weak.lock();
        if (!editor) return false;
        ++ticks;
        editor->operations->periodic_update(ticks % kSlowTickEvery == 0);
        return true;
      });

  // 4: the close guard; a window whose editor is gone closes.
  neighbours.window.set_close_guard([weak] {
    const std::shared_ptr<Editor> editor = weak.lock();
    return !editor || editor->on_close_request();
  });

  // 5: the start screen.
  const ui::EntityId start_screen =
      neighbours.views.create_start_screen(search_placeholder(neighbours.content));
  neighbours.views.apply_reduce_motion();

  // 6: the favourites list, presets first.
  auto favourites_file = std::make_unique<dsp::FavouritesFile>(neighbours.data_folder);
  std::vector<dsp::Favourite> favourites = dsp::builtin_presets();
  for (dsp::Favourite& favourite : favourites_file->read()) {
    favourites.push_back(std::move(favourite));
  }

  // 7, 8: the editor's own tour and learn panel, and its job registry.
  const ui::EntityId tour = neighbours.views.create_tour();
  const ui::EntityId learn_panel = neighbours.views.create_learn_panel();
  const ui::EntityId jobs = neighbours.views.create_job_registry();

  // 9: the record.
  editor->operations = &neighbours.operations;
  editor->favourites = std::move(favourites);
  editor->favourites_file = std::move(favourites_file);
  editor->job_registry = jobs;
  editor->created = std::chrono::steady_clock::now();
  editor->start_screen = start_screen;
  editor->tour = tour;
  editor->learn_panel = learn_panel;
  editor->subscriptions = std::move(subscriptions);
  editor->recent_documents = std::move(recent_documents);
  return editor;
}

}  // namespace sound_app::editor
