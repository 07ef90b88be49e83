// The effect sheet's openers and what its buttons and live changes do to the editor's documents:
// the preview, the scratch rack of a single file, the job that applies the effect, and the
// inserts of a session track, changed only while they still hold the sheet's kind.

#include <utility>
#include <variant>

#include "dsp/rack/rack_conversions.h"
#include "dsp/rack/rack_params.h"
#include "editor/editor.h"
#include "editor/sheets/effect_sheet.h"
#include "editor/sheets/sheet_opening.h"
#include "engine/engine_command.h"
#include "engine/live_params.h"
#include "texts/lookup.h"
#include "widgets/mode.h"
#include "widgets/toast.h"

namespace sound_app::editor {
namespace {

using document::DocumentTab;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// The position of the track with that id while its insert at `index` holds `kind`.
std::optional<std::size_t> track_holding(const session::Session& session, std::uint64_t track_id, std::size_t index,
                                         dsp::RackEffectId kind) {
  for (std::size_t i = 0; i < session.tracks.size(); ++i) {
    const session::Track& track = session.tracks[i];
    if (track.id != track_id) continue;
    // Ids are taken as unique: once the track is found, a missing insert or another kind there
    // ends the search with no position.
    if (index >= track.inserts.size() || dsp::rack_effect_of(track.inserts[index].effect.kind()) != kind) break;
    return i;
  }
  return std::nullopt;
}

// Shows the sheet; it draws again whenever the editor does, so that its Preview button follows
// the editor's preview.
void show_effect_sheet(Editor& e, sheets::EffectSheet sheet, EditorContext& cx) {
  // Mode 1 opens the sheet with all its parameters shown; otherwise the less common ones start
  // hidden.
  sheet.show_all = ui::mode(cx.app()) == 1;
  sheet.editor = e.sheets_link(cx);
  const auto opened = open_sheet(e, sheets::SheetKind::Effect, cx, [&](std::size_t place) {
    sheet.place = place;
    return std::move(sheet);
  });
  // No sheet was opened, so there is nothing to keep redrawn.
  if (!opened) return;
  // The callback holds the sheet weakly, so observing the editor does not keep a closed sheet
  // alive. Once the sheet can no longer be updated the callback returns false.
  cx.app()
      .observe(cx.entity().id(),
               [weak = opened->downgrade()](ui::App& app) {
                 return weak.update(app, [](sheets::EffectSheet&, ui::Context<sheets::EffectSheet>& c) { c.notify(); })
                     .has_value();
               })
      .detach();
}

}  // namespace

void Editor::open_effect_sheet(dsp::RackEffectId kind, std::optional<std::size_t> rack_index, EditorContext& cx) {
  const DocumentTab* tab = active();
  // The file sheet does not open over a session; its inserts have their own opener below.
  if (!tab || tab->is_session()) return;
  sheets::EffectSheet sheet;
  sheet.kind = kind;
  sheets::FileTarget file;
  // The rack index counts only while it is in range and its item has the requested kind. Otherwise
  // the sheet starts from the kind's defaults with no origin, and put_rack_item will later append
  // instead of replace.
  if (rack_index && *rack_index < tab->rack.size() && tab->rack[*rack_index].fx == kind) {
    // The whole item is kept beside its index, because put_rack_item compares it with what the
    // rack holds by then.
    file.origin = sheets::RackOrigin{.index = *rack_index, .item = tab->rack[*rack_index]};
    sheet.values = tab->rack[*rack_index].values;
  } else {
    sheet.values = dsp::effect_param_specs(kind);
  }
  sheet.target = std::move(file);
  sheet.has_selection = !tab->view.selection_empty();
  if (tab->noise_profile) sheet.noise_seconds = tab->noise_profile->seconds;
  show_effect_sheet(*this, std::move(sheet), cx);
}

// Opens nothing when the tab is not a session, the track id is unknown or the track has no insert
// at that index.
void Editor::open_effect_sheet_for_entry(std::uint64_t track_id, std::size_t insert_index, EditorContext& cx) {
  const DocumentTab* tab = active();
  const session::Session* session = tab ? tab->session() : nullptr;
  if (!session) return;
  for (const session::Track& track : session->tracks) {
    if (track.id != track_id || insert_index >= track.inserts.size()) continue;
    // The stored effect is turned back into rack values, so the sheet starts from the insert's
    // present settings and takes its kind from them.
    const dsp::RackItem item = dsp::effect_param_values(track.inserts[insert_index].effect);
    sheets::EffectSheet sheet;
    sheet.kind = item.fx;
    sheet.values = item.values;
    sheet.target = sheets::InsertTarget{.track_id = track_id, .insert_index = insert_index};
    show_effect_sheet(*this, std::move(sheet), cx);
    return;
  }
}

void Editor::toggle_effect_preview(dsp::RackItem item, bool stop, EditorContext& cx) {
  // Stopping comes before the tab checks, so it works whichever tab is active.
  if (stop) return stop_playback(cx);
  const DocumentTab* tab = active();
  if (!tab || tab->is_session()) return;
  // The item is played as a list of one, so the other items in the tab's rack are not part of the
  // preview.
  play_file_range({std::move(item)}, cx);
}

void Editor::put_rack_item(dsp::RackItem item, std::optional<sheets::RackOrigin> origin, EditorContext& cx) {
  // Playback stops before the rack changes, even if the checks below then end the call.
  stop_playback(cx);
  DocumentTab* tab = active();
  if (!tab || tab->is_session()) return;
  // The rack has no undo: an item changed or moved since the sheet opened is kept, and the
  // sheet's item goes at the end.
  const bool unchanged = origin && origin->index < tab->rack.size() && tab->rack[origin->index] == origin->item;
  if (unchanged) {
    tab->rack[origin->index] = std::move(item);
  } else {
    tab->rack.push_back(std::move(item));
  }
  right_panel_page = kEffectsPage;
  ui::show_toast({.message = std::string(texts().added_to_rack), .action = std::nullopt, .is_error = false}, cx.app());
  cx.notify();
}

// Writes a live change from an insert's sheet into the session and, if that session is playing,
// into the engine too. The track is searched again on every call, so a sheet whose track or insert
// has gone, or whose insert now holds another kind, changes nothing.
void Editor::update_track_insert(sheets::InsertChange change, EditorContext& cx) {
  const DocumentTab* tab = active();
  const session::Session* session = tab ? tab->session() : nullptr;
  const std::optional<std::size_t> position =
      session ? track_holding(*session, change.track_id, change.insert_index, change.kind) : std::nullopt;
  if (!position) return;
  // Taken before the edit, so the check on the player below compares a plain number.
  const std::uint32_t tab_id = tab->id;
  // The edit kind carries the track's id, so adjustments on different tracks carry different kinds
  // and can be told apart when edits are merged.
  const bool committed = merge_session_edit(
      document::edit_kind(document::Adjustment::TrackEffects, change.track_id), texts().history_track_effects,
      [&](session::Session& s) { s.tracks.edit(*position).inserts[change.insert_index].effect = change.effect; }, cx);
  const play::Player* player = play.player ? &*play.player : nullptr;
  // The engine is told only if the player's source belongs to this tab and it is playing; sound
  // from another tab must not pick up this change.
  const bool tab_plays = player && player->source && player->source->tab_id == tab_id &&
                         player->status().playing.load() != 0;
  if (!committed || !tab_plays) return;
  // Sends one command per live parameter of the effect, not just the one that moved.
  for (const engine::ParamChange& param : engine::live_param_changes(change.effect)) {
    // The command addresses a parameter by track position, insert index and parameter index. The
    // position found before the edit still fits, as the edit replaces an effect and leaves the
    // order of tracks alone.
    engine::EngineCommand command = engine::EngineCommand::of(engine::CommandKind::EffectParam);
    command.value = param.value;
    command.word1 = *position;
    command.word2 = change.insert_index;
    command.word3 = param.index;
    (void)play.player->send(command);
  }
}

void Editor::apply_effect_item(dsp::RackItem item, EditorContext& cx) {
  stop_playback(cx);
  const DocumentTab* tab = active();
  if (!tab || tab->is_session()) return;
  // Read before the item is moved into the job, since both the label and the switch below need it.
  const dsp::RackEffectId kind = item.fx;
  start_tab_job(std::string(dsp::effect_label(kind)), {std::move(item)}, cx);
  if (!services.shell) return;
  // The lesson step is marked once the job has been handed over, without looking at its outcome.
  // Related kinds share a step, so a fade in and a fade out both mark "fade".
  switch (kind) {
    case dsp::RackEffectId::NoiseReduction:
    case dsp::RackEffectId::AdaptiveNoise: services.shell->mark_lesson_step("reduce"); break;
    case dsp::RackEffectId::MatchLoudness:
    case dsp::RackEffectId::Normalize: services.shell->mark_lesson_step("loudness"); break;
    case dsp::RackEffectId::FadeIn:
    case dsp::RackEffectId::FadeOut: services.shell->mark_lesson_step("fade"); break;
    default: break;
  }
}

void Editor::remove_track_insert(std::uint64_t track_id, std::size_t index, dsp::RackEffectId kind,
                                 EditorContext& cx) {
  const DocumentTab* tab = active();
  const session::Session* session = tab ? tab->session() : nullptr;
  // The sheet may have been open for a while, so the insert is removed only if that index still
  // holds the kind the sheet was opened for.
  if (session && track_holding(*session, track_id, index, kind)) remove_track_effect(track_id, index, cx);
}

}  // namespace sound_app::editor
