// The editor's operations that the side panels run and that need nothing beyond the editor's
// documents: the scratch rack of a file, the inserts, kind, crossfade, ducking and quick fixes of
// a session track, the mixer's volumes, markers and the speech job.

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/fill_placeholders.h"
#include "base/log.h"
#include "dsp/rack/rack_conversions.h"
#include "editor/actions/favourites_saving.h"
#include "editor/actions/live_mix.h"
#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "editor/panels/panel_tables.h"
#include "speech/jobs/jobs.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

using document::Adjustment;
using document::DocumentTab;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// The amount must be above this to switch ducking on, so exactly 0.4 dB still counts as off.
constexpr float kDuckingOnAboveDb = 0.4f;
constexpr float kQuickFixDuckingDb = 10.0f;

// Edits name tracks by id and look the position up here, since positions shift when tracks are
// added or removed. An optional keeps position 0 apart from not found.
std::optional<std::size_t> track_position(const session::Session& session, std::uint64_t track_id) {
  for (std::size_t i = 0; i < session.tracks.size(); ++i) {
    if (session.tracks[i].id == track_id) return i;
  }
  return std::nullopt;
}

// Runs `change` on the track with that id, when the session has it.
template <typename Change>
auto on_track(std::uint64_t track_id, Change change) {
  // The lookup happens inside the session being edited, when the edit runs. If the track has gone
  // by then, the change is skipped and the session stays as it was.
  return [track_id, change = std::move(change)](session::Session& s) {
    if (const auto index = track_position(s, track_id)) change(s.tracks.edit(*index));
  };
}

}  // namespace

// Hands out a clone, so a caller can keep reading it while an edit replaces the document. A
// selection that names a track no longer in the session gives nothing, just like no selection.
std::optional<session::Track> Editor::selected_track() const {
  if (!active_tab || *active_tab >= tabs.size()) return std::nullopt;
  const DocumentTab& tab = tabs[*active_tab];
  const session::Session* session = tab.session();
  if (!session || !tab.view.selected_track) return std::nullopt;
  const auto index = track_position(*session, *tab.view.selected_track);
  if (!index) return std::nullopt;
  return session->tracks[*index].clone();
}

// The change works on a copy of the document, which then goes to the tab as one history step under
// the label. Returns true only when the commit took effect, so callers can tie follow-up steps to
// it.
bool Editor::commit_session_edit(std::string_view label, const std::function<void(session::Session&)>& change,
                                 EditorContext& cx) {
  DocumentTab* tab = active();
  if (!tab || !tab->is_session()) return false;
  document::Document next = tab->document();
  // std::get throws when the body holds something other than a session, so the is_session test
  // above has to come first.
  change(std::get<session::Session>(next.body));
  const auto committed = tab->commit(std::move(next), label, tab->view, now(cx));
  if (!committed) {
    refuse_edit(committed.error());
    return false;
  }
  // The result has two layers: an error was dealt with above, while a false value means the commit
  // went through without taking a new state, and then nothing is announced.
  if (*committed) document_changed(cx);
  return *committed;
}

void Editor::remove_favourite(std::size_t index, EditorContext& cx) {
  // Favourites that carry a preset id cannot be removed here; the call leaves them alone.
  if (index >= favourites.size() || favourites[index].preset_id) return;
  // Erased before saving, because the save is given the editor itself and has to find the
  // shortened list there.
  favourites.erase(favourites.begin() + static_cast<std::ptrdiff_t>(index));
  cx.notify();
  // The favourite stays removed for this run even when the file keeps it.
  if (auto saved = save_user_favourites(*this, "sound_app::editor::panels"); !saved) {
    notify_error(ui::fill_placeholders(texts().saving_failed, {{"reason", saved.error().message()}}));
  }
}

// Index 0 is refused because there is nothing above it and index - 1 would wrap. The rack is
// changed in place on the tab, without the commit that track effects go through.
void Editor::move_rack_item_up(std::size_t index, EditorContext& cx) {
  DocumentTab* tab = active();
  if (!tab || index == 0 || index >= tab->rack.size()) return;
  std::swap(tab->rack[index], tab->rack[index - 1]);
  cx.notify();
}

void Editor::remove_rack_item(std::size_t index, EditorContext& cx) {
  DocumentTab* tab = active();
  if (!tab || index >= tab->rack.size()) return;
  tab->rack.erase(tab->rack.begin() + static_cast<std::ptrdiff_t>(index));
  cx.notify();
}

void Editor::set_rack_item_on(std::size_t index, bool on, EditorContext& cx) {
  DocumentTab* tab = active();
  if (!tab || index >= tab->rack.size()) return;
  tab->rack[index].on = on;
  cx.notify();
}

// Stopping comes before any look at the tab, so playback can be stopped even when the active tab
// is a session or has an empty rack.
void Editor::toggle_rack_preview(EditorContext& cx) {
  if (play.playing()) return stop_playback(cx);
  const DocumentTab* tab = active();
  if (!tab || tab->is_session() || tab->rack.empty()) return;
  play_file_range(tab->rack, cx);
}

// The job gets the tab's rack and the history text as its name; an empty rack starts none.
void Editor::apply_rack(EditorContext& cx) {
  const DocumentTab* tab = active();
  if (!tab || tab->is_session() || tab->rack.empty()) return;
  start_tab_job(std::string(texts().history_effect_rack), tab->rack, cx);
}

// The bounds are checked inside the change, where the track's inserts are at hand. Index 2 trades
// places with 1; index 0 or one past the end leaves the track as it is.
void Editor::move_track_effect_up(std::uint64_t track_id, std::size_t index, EditorContext& cx) {
  commit_session_edit(texts().history_track_effects, on_track(track_id, [index](session::Track& track) {
                        if (index > 0 && index < track.inserts.size()) std::swap(track.inserts[index], track.inserts[index - 1]);
                      }), cx);
}

void Editor::remove_track_effect(std::uint64_t track_id, std::size_t index, EditorContext& cx) {
  commit_session_edit(texts().history_track_effects, on_track(track_id, [index](session::Track& track) {
                        if (index < track.inserts.size()) track.inserts.erase(track.inserts.begin() + static_cast<std::ptrdiff_t>(index));
                      }), cx);
}

void Editor::set_track_effect_enabled(std::uint64_t track_id, std::size_t index, bool enabled, EditorContext& cx) {
  commit_session_edit(texts().history_track_effects, on_track(track_id, [index, enabled](session::Track& track) {
                        if (index < track.inserts.size()) track.inserts[index].enabled = enabled;
                      }), cx);
}

void Editor::set_track_ducking(float amount_db, EditorContext& cx) {
  const std::optional<session::Track> track = selected_track();
  if (!track) return;
  // The amount stays when ducking goes off, so that the slider keeps showing it.
  merge_session_edit(document::edit_kind(Adjustment::TrackEffects, track->id), texts().history_track_effects,
                     on_track(track->id, [amount_db](session::Track& t) {
                       // An amount of 0.4 is stored as off, 0.5 as on.
                       t.ducking = session::Ducking{amount_db, amount_db > kDuckingOnAboveDb};
                     }),
                     cx);
}

// Only asks the registry to cancel; the editor's own record of the job is not cleared here. The id
// is copied into the callback, so it does not depend on that record.
void Editor::cancel_speech_job(EditorContext& cx) {
  if (!transcription_job || !job_registry) return;
  job_registry.update(cx.app(), [id = transcription_job->job_id](doc::jobs::Jobs& jobs, ui::Context<doc::jobs::Jobs>&) {
    jobs.cancel(id);
  });
  cx.notify();
}

void Editor::set_master_volume(float volume_db, EditorContext& cx) {
  const DocumentTab* tab = active();
  if (!tab) return;
  // Captures the tab's id instead of its pointer, so the command stays tied to this tab and holds
  // nothing that could dangle.
  const auto send_live = [this, tab_id = tab->id, volume_db] {
    engine::EngineCommand command = engine::EngineCommand::of(engine::CommandKind::MasterVolume);
    command.value = volume_db;
    send_to_playing_mix(*this, tab_id, command);
  };
  // The volume goes two ways: into the document as an edit that can merge with others of the same
  // kind, and through send_live to the mix that is playing.
  merge_session_edit(document::edit_kind(Adjustment::MasterVolume), texts().history_master_volume,
                     [volume_db](session::Session& s) { s.master.volume_db = volume_db; }, cx, send_live);
}

void Editor::set_selected_track_kind(session::TrackKind kind, EditorContext& cx) {
  if (const std::optional<session::Track> track = selected_track()) {
    // Music ducks under speech: choosing it switches ducking on unless it already is; any other
    // kind switches it off and keeps its amount.
    commit_session_edit(texts().history_track_kind, on_track(track->id, [kind](session::Track& t) {
                          t.kind = kind;
                          if (kind != session::TrackKind::Music) {
                            if (t.ducking) t.ducking->on = false;
                          } else if (!t.ducks()) {
                            // Starts again from 10 dB even if a switched-off amount was stored:
                            // music with 6 dB off becomes 10 dB on.
                            t.ducking = session::Ducking{kQuickFixDuckingDb};
                          }
                        }), cx);
  }
}

void Editor::set_selected_track_crossfade(session::FadeShape shape, EditorContext& cx) {
  if (const std::optional<session::Track> track = selected_track()) {
    commit_session_edit(texts().crossfade_curve, on_track(track->id, [shape](session::Track& t) { t.crossfade = shape; }),
                        cx);
  }
}

// The fix is a position in kQuickFixes, and one past its end is ignored. A fix without an effect
// sets the track's ducking; the others put an insert on the track or take it off.
void Editor::toggle_quick_fix(std::uint64_t track_id, std::uint8_t fix, bool on, EditorContext& cx) {
  if (fix >= panels::kQuickFixes.size()) return;
  const panels::QuickFix& quick_fix = panels::kQuickFixes[fix];
  // The title is a pointer to a member of the texts, so the history label follows the current
  // language. Capturing by reference is fine because the change runs before commit_session_edit
  // returns.
  const bool done = commit_session_edit(texts().*quick_fix.title, on_track(track_id, [&](session::Track& track) {
    if (!quick_fix.effect) {
      // Off keeps the amount, as the ducking slider does.
      if (on) {
        track.ducking = session::Ducking{kQuickFixDuckingDb};
      } else if (track.ducking) {
        track.ducking->on = false;
      }
      // Leaving here keeps the inserts untouched and makes sure the effect below has a value to
      // dereference.
      return;
    }
    // Both directions first remove every insert of this effect. Switching on twice therefore
    // leaves one insert, with the ready-made settings in place of any the user had tuned.
    std::erase_if(track.inserts, [&](const session::Insert& insert) {
      return dsp::rack_effect_of(insert.effect.kind()) == *quick_fix.effect;
    });
    if (!on) return;
    const session::Effect effect = panels::quick_fix_effect(*quick_fix.effect);
    const int rank = panels::chain_rank(effect.kind());
    // The new insert goes before the first one of a higher rank, or at the end when there is none.
    // An equaliser of rank 2 added to gate (1) and compressor (3) lands between them. The search
    // has to follow the erase, which invalidates iterators.
    const auto later = std::ranges::find_if(track.inserts, [rank](const session::Insert& insert) {
      return panels::chain_rank(insert.effect.kind()) > rank;
    });
    track.inserts.insert(later, {effect, true, {}});
  }), cx);
  // The step counts only when ducking was switched on and the commit took effect; without a shell
  // there is nothing to mark.
  if (done && on && !quick_fix.effect && services.shell) services.shell->mark_lesson_step("duck");
}

}  // namespace sound_app::editor
