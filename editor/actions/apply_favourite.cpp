// Applying a favourite: a single file's rack takes its items to preview; a session track takes
// those that have a real-time form as inserts, as one step.

#include <string>
#include <vector>

#include "base/fill_placeholders.h"
#include "dsp/rack/rack_conversions.h"
#include "editor/editor.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// The favourite's items that have a real-time effect, as enabled inserts without automation.
std::vector<session::Insert> inserts_of(const dsp::Favourite& favourite) {
  std::vector<session::Insert> inserts;
  for (const dsp::RackItem& item : favourite.items) {
    if (std::optional<session::Effect> effect = dsp::effect_from_rack_values(item.fx, item.values)) {
      inserts.push_back({std::move(*effect), true, {}});
    }
  }
  return inserts;
}

}  // namespace

void Editor::apply_favourite(std::size_t index, EditorContext& cx) {
  if (index >= favourites.size()) return;
  const dsp::Favourite& favourite = favourites[index];
  document::DocumentTab* tab = active();
  right_panel_page = kEffectsPage;
  cx.notify();
  if (!tab || !tab->is_session()) {
    if (tab) tab->rack = favourite.items;
    notify_info(ui::fill_placeholders(texts().favourite_loaded, {{"name", favourite.name}}));
    return;
  }
  if (!tab->view.selected_track) {
    notify_info(std::string(texts().select_track_first));
    return;
  }
  std::vector<session::Insert> inserts = inserts_of(favourite);
  const std::size_t left_out = favourite.items.size() - inserts.size();
  commit_session_edit(texts().history_track_effects, [&, track_id = *tab->view.selected_track](session::Session& s) {
    for (std::size_t i = 0; i < s.tracks.size(); ++i) {
      if (s.tracks[i].id != track_id) continue;
      auto& track_inserts = s.tracks.edit(i).inserts;
      track_inserts.insert(track_inserts.end(), inserts.begin(), inserts.end());
      return;
    }
  }, cx);
  if (left_out > 0) {
    notify_info(ui::fill_placeholders(texts().effects_left_out, {{"n", std::to_string(left_out)}}));
  }
}

}  // namespace sound_app::editor
