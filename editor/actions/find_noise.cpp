// Stepping through the short noises of a single file: one background search per file content,
// then each press selects the next noise in time and pitch for the spectral tools.

#include <algorithm>
#include <string>
#include <vector>

#include "base/fill_placeholders.h"
#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "prefs/preferences.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

constexpr double kRevealMargin = 0.05;
constexpr double kRevealLead = 0.1;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// Moves the view so that `frame` shows, as a marker click does.
void reveal(document::DocumentTab& tab, std::uint64_t frame) {
  const double span = tab.view_width * tab.frames_per_pixel;
  const auto at = static_cast<double>(frame);
  if (at >= tab.view_start && at <= tab.view_start + span - kRevealMargin * span) return;
  tab.view_start = std::min(std::max(0.0, static_cast<double>(tab.length_frames()) - 0.5 * span),
                            std::max(0.0, at - kRevealLead * span));
}

}  // namespace

void Editor::find_noise(EditorContext& cx) {
  const document::DocumentTab* tab = active();
  const document::SoundFile* file = tab ? tab->sound_file() : nullptr;
  if (!file) return;
  // Keyed by the tab as well as its revision: each tab counts its revisions on its own.
  if (noise_hits && noise_hits->tab_id == tab->id && noise_hits->revision == tab->document_revision) {
    const std::vector<dsp::AnalysisHit> hits = noise_hits->hits;
    jump_to_next_hit(hits, cx);
    return;
  }
  if (!::shell::prefs::Preferences::current(cx.app()).spectrum) toggle_spectrum(cx);
  in_background(
      cx, [audio = file->audio] { return dsp::find_short_noises_job(audio); },
      [tab_id = tab->id, revision = tab->document_revision](Editor& e, EditorContext& c,
                                                            std::vector<dsp::AnalysisHit> hits) {
        e.on_noise_hits({tab_id, revision, std::move(hits)}, c);
      });
}

void Editor::on_noise_hits(NoiseHits found, EditorContext& cx) {
  noise_hits = std::move(found);
  const document::DocumentTab* tab = active();
  if (!tab || tab->id != noise_hits->tab_id || tab->document_revision != noise_hits->revision) return;
  const std::vector<dsp::AnalysisHit> hits = noise_hits->hits;
  jump_to_next_hit(hits, cx);
}

void Editor::jump_to_next_hit(const std::vector<dsp::AnalysisHit>& hits, EditorContext& cx) {
  document::DocumentTab* tab = active();
  if (!tab) return;
  if (hits.empty()) {
    notify_info(std::string(texts().no_short_noises));
    return;
  }
  const std::uint64_t from = tab->view.start + (tab->view.band ? 1 : 0);
  const auto next = std::ranges::find_if(hits, [from](const dsp::AnalysisHit& hit) { return hit.start >= from; });
  const auto chosen = next == hits.end() ? hits.begin() : next;
  document::ViewState view = document::plain_view(chosen->start, chosen->end);
  view.band = std::pair{chosen->low_hz, chosen->high_hz};
  set_selection(std::move(view), cx);
  reveal(*tab, chosen->start);
  const auto n = static_cast<std::size_t>(chosen - hits.begin()) + 1;
  notify_info(ui::fill_placeholders(texts().noise_counter,
                                    {{"n", std::to_string(n)}, {"total", std::to_string(hits.size())}}));
}

}  // namespace sound_app::editor
