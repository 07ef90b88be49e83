// Using an effect on the active document: a single file opens the effect's window; a session
// adds the effect as a live insert at the end of the selected track's rack, as one step, and
// opens the window on that insert.

#include <algorithm>
#include <string>

#include "base/fill_placeholders.h"
#include "dsp/rack/rack_conversions.h"
#include "dsp/rack/rack_params.h"
#include "editor/actions/edit_frame.h"
#include "editor/editor.h"
#include "session/limits.h"
#include "texts/lookup.h"

namespace sound_app::editor {

void Editor::open_effect(dsp::RackEffectId effect, EditorContext& cx) {
  const document::DocumentTab* tab = active();
  if (!tab) return;
  const session::Session* session = tab->session();
  if (!session) {
    if (dsp::index_of(effect) < dsp::kRackEffectCount) open_effect_sheet(effect, std::nullopt, cx);
    return;
  }
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  if (!dsp::is_realtime(effect)) return notify_info(std::string(texts.effect_not_live));
  if (!tab->view.selected_track) return notify_info(std::string(texts.select_track_first));
  const std::uint64_t track_id = *tab->view.selected_track;
  const std::optional<session::Effect> settings = dsp::effect_from_rack_values(effect, dsp::effect_param_specs(effect));
  if (!settings) return;

  constexpr std::uint64_t kMostEffects = session::SessionLimits{}.max_effects_per_rack;
  const auto track = std::ranges::find(session->tracks, track_id, &session::Track::id);
  const std::size_t insert = track == session->tracks.end() ? 0 : track->inserts.size();
  if (insert >= kMostEffects) {
    return notify_info(ui::fill_placeholders(texts.track_effects_full, {{"n", std::to_string(kMostEffects)}}));
  }
  edit_active_document(
      *this, EditStep::plain(texts.history_track_effects),
      on_session([&](session::Session& copy, const document::ViewState& view) -> document::EditResult {
        const auto found = std::ranges::find(copy.tracks, track_id, &session::Track::id);
        if (found != copy.tracks.end()) {
          const auto index = static_cast<std::size_t>(std::ranges::distance(copy.tracks.begin(), found));
          copy.tracks.edit(index).inserts.push_back(session::Insert{*settings, true, {}});
        }
        return view;
      }),
      cx);
  right_panel_page = kEffectsPage;
  // Asked in every outcome; the window opens only on an insert the track holds now.
  open_effect_sheet_for_entry(track_id, insert, cx);
}

}  // namespace sound_app::editor
