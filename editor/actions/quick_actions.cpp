// The right panel's one-click actions: bringing a file or a session's mix to the loudness
// target, and saving the effect rack as a favourite.

#include <string>
#include <vector>

#include "document/edits/session_edits.h"
#include "dsp/offline/loudness_targets.h"
#include "dsp/rack/rack_item.h"
#include "editor/actions/edit_frame.h"
#include "editor/editor.h"
#include "prefs/preferences.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

// Reads the preference anew on each call, so a changed target counts from the next click.
const dsp::LoudnessTarget& preferred_target(EditorContext& cx) {
  return dsp::loudness_target(static_cast<std::uint8_t>(::shell::prefs::Preferences::current(cx.app()).loudness));
}

void mark_loudness_lesson(Editor& editor) {
  if (editor.services.shell) editor.services.shell->mark_lesson_step("loudness");
}

}  // namespace

// Leaves the measuring to the job: it passes on only the target loudness and ceiling, as a
// one-item rack.
void Editor::fix_file_loudness(EditorContext& cx) {
  const dsp::LoudnessTarget& target = preferred_target(cx);
  dsp::RackItem match{dsp::RackEffectId::MatchLoudness,
                      {static_cast<float>(target.lufs), static_cast<float>(target.ceiling_db)}, true};
  match.normalize();
  if (document::DocumentTab* tab = active(); tab && !tab->is_session()) {
    // The whole file: an empty selection where the old one started, all channels.
    tab->set_view_state(document::plain_view(tab->view.start, tab->view.start));
  }
  start_tab_job(std::string(l10n::texts<l10n::EditorTexts>().batch_loudness), {std::move(match)}, cx);
  // Marked as soon as the job is asked for, whatever comes of it.
  mark_loudness_lesson(*this);
}

// Works from the tab's stored analysis instead of measuring, and ends silently when there is none
// to use.
void Editor::fix_session_loudness(EditorContext& cx) {
  const document::DocumentTab* tab = active();
  // An analysis of an earlier revision describes a different mix, so a gain taken from it would
  // miss the target.
  if (!tab || !tab->session_analysis || tab->session_analysis->document_revision != tab->document_revision) return;
  const std::optional<double> measured = tab->session_analysis->loudness.integrated_lufs;
  if (!measured) return;
  const dsp::LoudnessTarget& target = preferred_target(cx);
  // The difference in LUFS is the gain in dB: a mix measured at -20 with a target of -16 gets +4,
  // one at -13 gets -3.
  const auto gain_db = static_cast<float>(target.lufs - *measured);
  const session::LoudnessTarget aim{target.lufs, target.ceiling_db};
  edit_active_document(*this, EditStep::plain(l10n::texts<l10n::EditorTexts>().task_step_loudness),
                       on_session([&](session::Session& copy, const document::ViewState& view) -> document::EditResult {
                         document::match_master_loudness(copy, aim, gain_db);
                         return view;
                       }),
                       cx);
  // Reached only when a gain was worked out; the early returns above leave the lesson step
  // unmarked.
  mark_loudness_lesson(*this);
}

}  // namespace sound_app::editor
