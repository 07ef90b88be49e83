// The editor's starters and result callbacks of the whole-document jobs.

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

#include "base/fill_placeholders.h"
#include "document/display_file_name.h"
#include "document/edits/marker_edits.h"
#include "document/history/job_slot.h"
#include "editor/documents/document_jobs.h"
#include "editor/documents/opening.h"
#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "texts/lookup.h"

namespace sound_app::editor {

namespace fs = std::filesystem;
using document::DocumentTab;

namespace {

std::string export_failed(const base::AudioError& error) {
  return ui::fill_placeholders(l10n::texts<l10n::EditorTexts>().export_failed, {{"reason", error.message()}});
}

bool has_clip(const session::Session& session) {
  return std::ranges::any_of(session.tracks, [](const session::Track& track) { return track.clips.size() > 0; });
}

// Hands a running export's progress to its tab on the main thread, once for each whole percent,
// so that an hour's mix does not fill the main queue with reports nobody could see.
engine::RenderProgress progress_of_tab(EditorContext& cx, std::uint32_t tab_id) {
  ui::App& app = cx.app();  // outlives the background work, which it waits for when it goes
  // Starting at -1 makes the first report count as new even when it is 0 percent.
  auto shown = std::make_shared<std::atomic<int>>(-1);
  return [&app, editor = cx.weak_entity(), tab_id, shown](float done) {
    const float clamped = std::clamp(done, 0.0f, 1.0f);
    const int percent = static_cast<int>(clamped * 100.0f);
    // The exchange stores and compares in one atomic step, so two threads reporting the same
    // percent post it once. For example 0.421 and 0.428 both give 42, and the second is dropped.
    // Returning true lets the render go on; this callback never stops it.
    if (shown->exchange(percent) == percent) return true;
    // The tab is carried as an id and looked up on the main thread, because it may close while the
    // report waits in the queue.
    app.post([editor, tab_id, clamped](ui::App& a) {
      (void)editor.update(a, [&](Editor& e, EditorContext& c) {
        DocumentTab* tab = e.find_tab(tab_id);
        if (!tab || !tab->job_label) return;  // a late report after the job's end
        tab->job_progress = clamped;
        c.notify();
      });
    });
    return true;
  };
}

// A fresh private folder in the system's temporary folder, never a name known beforehand.
std::expected<fs::path, std::string> fresh_temporary_folder() {
  std::error_code error;
  std::string pattern = (fs::temp_directory_path(error) / "orvandel-demo-XXXXXX").string();
  // This has to be tested before the folder is made: after a failed lookup the path is empty, and
  // the pattern would name a folder in the working directory.
  if (error) return std::unexpected(error.message());
  // mkdtemp replaces the X's inside the string itself, so `pattern` holds the real folder name
  // afterwards. The folder is created for its owner alone.
  if (::mkdtemp(pattern.data()) == nullptr) return std::unexpected(std::error_code(errno, std::system_category()).message());
  return fs::path(pattern);
}

}  // namespace

// Mixes the active session in the background and opens the result as a new file tab. The markers
// and the name are taken now, so later edits to the session do not reach the mix.
void Editor::mix_to_file(EditorContext& cx) {
  DocumentTab* tab = active();
  if (!tab || !tab->is_session()) return;
  if (auto busy = document::busy_refusal(*tab)) return notify_info(std::move(*busy));
  const session::Session& session = *tab->session();
  std::vector<session::Marker> markers = document::markers_of(tab->document());
  std::string stem = fs::path(tab->name).stem().string();
  tab->job_label = std::string(l10n::texts<l10n::EditorTexts>().mix_to_new_file);
  cx.notify();
  // The job gets its own copy of the session and a share of the media cache; it must not use the
  // reference above, which points into a tab that can change or close.
  in_background(
      cx, [session = session, media = tab->media_cache] { return mix_job(session, *media); },
      [id = tab->id, markers = std::move(markers), stem = std::move(stem)](
          Editor& e, EditorContext& c, std::expected<dsp::AudioBuffer, base::AudioError> mix) mutable {
        // A source tab closed meanwhile still gets its mix opened.
        if (DocumentTab* done = e.find_tab(id)) done->job_label.reset();
        c.notify();
        // After a failed mix no tab is opened; the user only gets the reason.
        if (!mix) return e.notify_error(export_failed(mix.error()));
        const auto& t = l10n::texts<l10n::EditorTexts>();
        document::Document file{session::Json::object(), std::nullopt,
                                document::SoundFile{std::make_shared<dsp::AudioBuffer>(std::move(*mix)),
                                                    std::make_shared<const std::vector<session::Marker>>(std::move(markers))}};
        // The new name joins the session's stem and the localised mix name: a tab called
        // "Song.zsound" gives "Song", a space, that name and ".wav".
        e.open_tab(DocumentTab::new_head(std::move(file), std::nullopt, document::SaveFormat::unset(),
                                         stem + " " + std::string(t.mix_file_name) + ".wav", {}),
                   std::nullopt, c);
      });
}

// True means the export was refused and both the user and the waiting caller have been told, so
// the caller of this function just returns.
bool Editor::refuse_export_while_busy(const DocumentTab& tab, const ExportAnswer& answered) {
  std::optional<std::string> busy = document::busy_refusal(tab);
  if (!busy) return false;
  // The notice gets a copy, because the answer below moves the text away. The answer may be empty
  // and is tested first.
  notify_info(*busy);
  if (answered) answered(std::unexpected(std::move(*busy)));
  return true;
}

// Starts the export once its destination is known. The tab arrives as an id and is looked up
// afresh, since it may have closed or become busy while the path was being chosen.
void Editor::on_export_path_chosen(std::uint32_t tab_id, ExportRequest request, const fs::path& path,
                                   ExportAnswer answered, EditorContext& cx) {
  DocumentTab* tab = find_tab(tab_id);
  if (!tab) return;
  if (refuse_export_while_busy(*tab, answered)) return;
  // The label must be set before the job starts: progress reports are ignored for a tab without
  // one. Clearing the old progress keeps a previous value from showing.
  tab->job_label = std::string(l10n::texts<l10n::EditorTexts>().exporting);
  tab->job_progress.reset();
  cx.notify();
  // What is exported is the document as it stands now, once its destination is known.
  request.markers = document::markers_of(tab->document());
  // A session is copied into the source, while a single file only shares its buffer. Either way
  // the job keeps what it needs alive if the tab closes.
  ExportSource source = tab->is_session() ? ExportSource(SessionSource{*tab->session(), tab->media_cache})
                                          : ExportSource(tab->sound_file()->audio);
  in_background(
      cx,
      [request = std::move(request), path, source = std::move(source), progress = progress_of_tab(cx, tab_id)] {
        return export_job(request, path, source, progress);
      },
      [tab_id, answered = std::move(answered)](Editor& e, EditorContext& c, WrittenPaths written) {
        // A tab closed meanwhile has no busy text to clear; its files were written all the same.
        DocumentTab* done = e.find_tab(tab_id);
        // Label and progress are cleared on success and failure alike, before the result is looked
        // at.
        if (done) {
          done->job_label.reset();
          done->job_progress.reset();
        }
        c.notify();
        if (!written) {
          e.notify_error(export_failed(written.error()));
          if (answered) answered(std::unexpected(written.error().message()));
          return;
        }
        // The first path is the main file: the export lists it before any marker list or stem, so
        // a success is never empty.
        e.notify_info(ui::fill_placeholders(l10n::texts<l10n::EditorTexts>().exported,
                                            {{"name", document::display_file_name(written->front())}}));
        // The step counts only while the exported tab is still the active one.
        if (done && e.active() == done && e.services.shell) e.services.shell->mark_lesson_step("export");
        // The answer is the number of files written: a mix with its marker list and three stems
        // gives 5.
        if (answered) answered(written->size());
      });
}

// Measures the active session's loudness unless that is pointless or already under way. It can be
// called again and again, because the guards below let one measurement through for each revision.
void Editor::refresh_session_analysis(EditorContext& cx) {
  DocumentTab* tab = active();
  if (!tab || !tab->is_session() || !has_clip(*tab->session())) return;
  if (tab->session_analysis_running || tab->media_loading) return;
  if (tab->session_analysis && tab->session_analysis->document_revision == tab->document_revision) return;
  // A failed measurement stays failed for its revision; measuring it again every frame would only
  // fail again.
  if (tab->session_analysis_failed_revision == tab->document_revision) return;
  tab->session_analysis_running = true;
  in_background(
      cx, [session = *tab->session(), media = tab->media_cache] { return session_loudness_job(session, *media); },
      [id = tab->id, revision = tab->document_revision](
          Editor& e, EditorContext& c, std::expected<dsp::LoudnessReport, base::AudioError> report) {
        DocumentTab* done = e.find_tab(id);
        if (!done) return;
        // Cleared on both outcomes; a flag left set would block every later measurement of this
        // tab.
        done->session_analysis_running = false;
        if (report) {
          done->session_analysis = document::SessionAnalysis{std::move(*report), revision};
        } else {
          done->session_analysis_failed_revision = revision;
        }
        c.notify();
      });
}

// Analyses the selection or the whole file; for a session the choice has no effect, as the whole
// mix is measured.
void Editor::analyze(bool whole_file, EditorContext& cx) {
  DocumentTab* tab = active();
  if (!tab || tab->analysis_running) return;
  if (tab->is_session()) {
    // Dropping the result and the failure mark gets past the guards of refresh_session_analysis,
    // which would otherwise treat this revision as done.
    tab->session_analysis.reset();
    tab->session_analysis_failed_revision.reset();
    return refresh_session_analysis(cx);
  }
  std::shared_ptr<const dsp::AudioBuffer> audio = tab->sound_file()->audio;
  // The whole file is asked for as the empty range 0 to 0, which the test below widens. An empty
  // selection, such as 500 to 500, takes the same way.
  std::uint64_t start = whole_file ? 0 : tab->view.start;
  std::uint64_t end = whole_file ? 0 : tab->view.end;
  if (end <= start) {
    start = 0;
    // The length is that of the first channel, or 0 when there are no channels.
    end = audio->channels.empty() ? 0 : audio->channels[0].size();
  }
  tab->analysis_running = true;
  in_background(
      cx, [audio, start, end, spectrum = services.spectrum] { return analysis_job(*audio, start, end, spectrum); },
      [id = tab->id, revision = tab->document_revision, start, end](
          Editor& e, EditorContext& c, std::expected<document::FileAnalysis, base::AudioError> result) {
        DocumentTab* done = e.find_tab(id);
        if (!done) return;
        done->analysis_running = false;
        if (result) {
          // The job does not know the tab, so revision and range are filled in here from the
          // values captured at the start.
          result->document_revision = revision;
          result->start = start;
          result->end = end;
          done->analysis = std::move(*result);
        } else {
          done->analysis_failed_revision = revision;
        }
        if (e.services.shell) e.services.shell->mark_lesson_step("analyze");
        c.notify();
      });
}

// Opens the demo session, making it first if need be. Without a demo maker nothing happens.
void Editor::open_demo(EditorContext& cx) {
  if (!services.make_demo) return;
  const std::string title(l10n::texts<l10n::EditorTexts>().demo_session_title);
  std::optional<fs::path> folder;
  if (services.data_folder) {
    folder = *services.data_folder / "Demo" / title;
    // demo_session_job builds the file name from the same title; the two must stay alike, or the
    // check for an open tab looks for the wrong file.
    const fs::path path = *folder / (title + ".zsound");
    const bool shown = std::ranges::any_of(tabs, [&](const DocumentTab& tab) { return tab.path && same_path(*tab.path, path); });
    // With the demo already in a tab, the path is opened directly and the background job is
    // skipped.
    if (shown) return open_path(path, std::nullopt, cx);
  }
  in_background_in_window(
      cx,
      [folder, title, make = services.make_demo]() -> std::expected<fs::path, std::string> {
        fs::path f;
        if (folder) {
          f = *folder;
        } else {
          // Without a data folder the demo goes into a new temporary one. It is created here, in
          // the background part, and only when needed.
          auto fresh = fresh_temporary_folder();
          if (!fresh) return std::unexpected(std::move(fresh.error()));
          f = *fresh / title;
        }
        return demo_session_job(f, make);
      },
      [](Editor& e, EditorContext& c, std::expected<fs::path, std::string> path) {
        if (!path) {
          return e.notify_error(ui::fill_placeholders(l10n::texts<l10n::EditorTexts>().demo_session_failed,
                                                      {{"error", path.error()}}));
        }
        e.open_path(*path, std::nullopt, c);
      });
}

}  // namespace sound_app::editor
