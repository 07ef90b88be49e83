// What keeps a tab's caches in step with its document: the decoded media of a session, the
// waveform summaries, the automation lanes shown; scrolling its view; and the processing job
// that runs effect items over a file.

#include <algorithm>
#include <set>
#include <utility>

#include "document/history/job_slot.h"
#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "editor/play/editor_play.h"
#include "engine/play/job_runners.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

using document::DocumentTab;

constexpr float kScrollEdge = 8.0f;
// Share of the visible width scrolled by one call: 1000 px at 50 frames per pixel move the view by
// 2000 frames.
constexpr double kScrollStep = 0.04;
constexpr std::chrono::milliseconds kBusyCacheRetry{100};

// None for a tab without a path and for a path that is a bare file name.
std::optional<std::filesystem::path> folder_of(const DocumentTab& tab) {
  if (!tab.path || !tab.path->has_parent_path()) return std::nullopt;
  return tab.path->parent_path();
}

// Compares ownership, not addresses, and needs no lock on the weak pointer. An expired source
// still has its own control block, so a new buffer that happens to reuse the old address is not
// taken for it.
bool same_buffer(const std::weak_ptr<const dsp::AudioBuffer>& source,
                 const std::shared_ptr<const dsp::AudioBuffer>& audio) {
  return !source.owner_before(audio) && !audio.owner_before(source);
}

}  // namespace

// The set lets one timer wait per tab: further calls return at once until that timer has run.
void Editor::retry_when_cache_frees(std::uint32_t tab_id, EditorContext& cx) {
  if (!cache_retry_pending.insert(tab_id).second) return;
  after_delay(cx, kBusyCacheRetry, [tab_id](Editor& e, EditorContext& c) {
    // Erased before the two loads, since either may find the cache busy again and must then be
    // able to start a new timer.
    e.cache_retry_pending.erase(tab_id);
    const DocumentTab* tab = e.active();
    // The loads work on the active tab, so a timer whose tab is no longer in front ends here.
    if (!tab || tab->id != tab_id) return;
    e.load_session_media(c);
    e.refresh_wave_peaks(c);
    // The tracks area drew without waveforms while the cache was busy.
    c.notify();
  });
}

// Starts at most one decoding job per tab, with `media_loading` as the guard, and only when some
// medium is neither decoded nor known to be missing. The job holds the shared cache and copies,
// and its answer finds the tab again by id.
void Editor::load_session_media(EditorContext& cx) {
  DocumentTab* tab = active();
  if (!tab || !tab->is_session() || tab->media_loading) return;
  const session::Session copy = *tab->session();
  bool needed = false;
  {
    // Only tries the lock, so the main thread does not wait for a job that holds it. The enclosing
    // block gives the lock back before the new job starts.
    auto maps = tab->media_cache->try_lock();
    if (!maps) return retry_when_cache_frees(tab->id, cx);
    // Media already listed as missing do not count; otherwise every call would start another load
    // for a file known to be absent.
    needed = std::ranges::any_of(copy.media, [&](const session::MediaRef& media) {
      return !(*maps)->decoded.contains(media.id) && std::ranges::find(tab->missing_media, media.id) == tab->missing_media.end();
    });
  }
  if (!needed) return;
  tab->media_loading = true;
  in_background(
      cx,
      [media = copy.media, cache = tab->media_cache, folder = folder_of(*tab)]() mutable {
        return cache->load_missing(std::move(media), folder, session::AudioLimits{});
      },
      [id = tab->id](Editor& e, EditorContext& c, audio::MediaLoadReport report) {
        // The tab may have been closed while the job ran, and the list of tabs may have moved, so
        // no pointer is carried over.
        DocumentTab* done = e.find_tab(id);
        if (!done) return;
        done->media_loading = false;
        // Read before the list is replaced: the error shows when the first media go missing, not
        // again after each later load.
        const bool was_complete = done->missing_media.empty();
        done->missing_media = std::move(report.missing);
        // Files that failed to load join the missing ones, which also keeps them from being tried
        // again on the next call.
        for (const auto& [media_id, error] : report.failed) done->missing_media.push_back(media_id);
        if (was_complete && !done->missing_media.empty()) {
          e.notify_error(std::string(l10n::texts<l10n::EditorTexts>().media_missing));
        }
        e.refresh_wave_peaks(c);
        e.rebuild_or_drop_playback(c);
        c.notify();
      });
}

// A single file has one summary, tied to the buffer it was made from; a session has one for each
// medium, kept by id. `summary_running` guards both paths, so a tab has one summary job at a time.
void Editor::refresh_wave_peaks(EditorContext& cx) {
  DocumentTab* tab = active();
  if (!tab || tab->summary_running || !services.summaries) return;
  SummaryBuilder* builder = services.summaries;
  TabViewCaches& caches = view_caches[tab->id];
  if (const document::SoundFile* file = tab->sound_file()) {
    if (caches.wave_summary && same_buffer(caches.summary_source, file->audio)) return;
    tab->summary_running = true;
    // The buffer travels back with its summary, so `summary_source` names what was really
    // summarised even if the file was edited meanwhile.
    in_background(
        cx, [builder, audio = file->audio] { return std::pair(audio, builder->build(audio)); },
        [id = tab->id](Editor& e, EditorContext& c, auto built) {
          if (DocumentTab* done = e.find_tab(id)) {
            done->summary_running = false;
            TabViewCaches& kept = e.view_caches[id];
            kept.summary_source = built.first;
            kept.wave_summary = std::move(built.second);
          }
          // Checks once more, because an edit during the job leaves the file with another buffer.
          // The chain ends when the kept source matches the current one.
          e.refresh_wave_peaks(c);
          c.notify();
        });
    return;
  }
  // The list is filled under the lock, and the job then builds from it without touching the cache.
  std::vector<std::pair<std::uint64_t, audio::SharedAudio>> unsummarised;
  {
    auto maps = tab->media_cache->try_lock();
    if (!maps) return retry_when_cache_frees(tab->id, cx);
    for (const session::MediaRef& media : tab->session()->media) {
      const auto decoded = (*maps)->decoded.find(media.id);
      if (decoded != (*maps)->decoded.end() && !caches.media_summaries.contains(media.id)) {
        unsummarised.emplace_back(media.id, decoded->second);
      }
    }
  }
  if (unsummarised.empty()) return;
  tab->summary_running = true;
  in_background(
      cx,
      [builder, unsummarised = std::move(unsummarised)] {
        std::vector<std::pair<std::uint64_t, SharedSummary>> built;
        for (const auto& [media_id, audio] : unsummarised) built.emplace_back(media_id, builder->build(audio));
        return built;
      },
      [id = tab->id](Editor& e, EditorContext& c, std::vector<std::pair<std::uint64_t, SharedSummary>> built) {
        DocumentTab* done = e.find_tab(id);
        if (!done) return;
        done->summary_running = false;
        TabViewCaches& kept = e.view_caches[id];
        for (auto& [media_id, summary] : built) kept.media_summaries[media_id] = std::move(summary);
        c.notify();
      });
}

// Scrolls one step for each call while x lies within an edge zone; between the zones it returns
// without a redraw.
void Editor::autoscroll_near_edge(float x, EditorContext& cx) {
  DocumentTab* tab = active();
  if (!tab) return;
  const double step = kScrollStep * tab->view_width * tab->frames_per_pixel;
  if (x > tab->view_width - kScrollEdge) {
    tab->view_start += step;
  } else if (x < kScrollEdge) {
    tab->view_start -= step;
  } else {
    return;
  }
  clamp_view_start(*tab);
  cx.notify();
}

void Editor::scroll_to_overview_point(float x, EditorContext& cx) {
  DocumentTab* tab = active();
  if (!tab) return;
  // The minimum of 1 avoids a division by zero while the view has no width.
  const double width = std::max(tab->view_width, 1.0f);
  const double length = static_cast<double>(tab->length_frames());
  // Centres the view on the clicked point: x 500 of 1000 in 100000 frames is frame 50000, and at
  // 20 frames per pixel half a view is 10000, so the view starts at 40000.
  tab->view_start = x / width * length - width * tab->frames_per_pixel * 0.5;
  clamp_view_start(*tab);
  cx.notify();
}

void Editor::show_automation_lane(std::uint64_t track_id, std::optional<document::AutomationLane> lane,
                                  EditorContext& cx) {
  DocumentTab* tab = active();
  if (!tab) return;
  if (lane) {
    // A track shows one lane at a time, so a new choice replaces the old one.
    tab->automation_lanes.insert_or_assign(track_id, *lane);
  } else {
    tab->automation_lanes.erase(track_id);
  }
  cx.notify();
}

void Editor::start_tab_job(std::string label, std::vector<dsp::RackItem> items, EditorContext& cx) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  DocumentTab* tab = active();
  const bool needs_profile = std::ranges::any_of(
      items, [](const dsp::RackItem& item) { return item.on && item.fx == dsp::RackEffectId::NoiseReduction; });
  // Only effects that are switched on count. This stands before the check for a tab, so the notice
  // also appears when none is open.
  if (needs_profile && (!tab || !tab->noise_profile)) return notify_info(std::string(texts.learn_noise_first));
  if (!tab || tab->is_session() || !play_links) return;
  if (auto busy = document::busy_refusal(*tab)) return notify_info(std::move(*busy));
  // A copy, because the label itself is moved into the job below.
  tab->job_label = label;
  cx.notify();
  // Runs inside the update of this editor that applies the result, which owns the links.
  auto done_notice = [links = std::weak_ptr<EditorPlay>(play_links),
                      whole = tab->view.selection_empty()](const play::JobOutcome& outcome) {
    const auto live = links.lock();
    // The notice needs an outcome that holds a result, and links that are still alive. The
    // captured `whole` describes the selection at the start of the job, whatever is selected by
    // now.
    if (!outcome || !*outcome || !live) return;
    const auto& t = l10n::texts<l10n::EditorTexts>();
    live->notices.plain(whole ? t.applied_to_whole_file : t.applied_to_selection);
  };
  // Stays alive to the end of the method, so it spans the start of the job.
  const PlayCall call(*this, cx);
  play::start_rack_job(play_links->executor, play_links->finish_handlers,
                       {tab->view, std::move(items), tab->noise_profile, *tab->sound_file()},
                       {tab->id, tab->document_revision, std::move(label), std::move(done_notice)});
}

}  // namespace sound_app::editor
