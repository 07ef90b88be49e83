#pragma once

// One open document of the editor: its history and file identity, its selection and view
// position, the counters and instants that the commits and undo/redo keep up to date, the
// guards of its background work and its autosave bookkeeping.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/decoded_audio.h"
#include "audio/media_cache.h"
#include "audio/wav_metadata.h"
#include "document/container_data.h"
#include "document/edits/automation_lanes.h"
#include "document/history/history.h"
#include "document/journal/journal_folder.h"
#include "document/save_format.h"
#include "document/view_state.h"
#include "dsp/analysis/loudness_report.h"
#include "dsp/offline/offline_op.h"
#include "dsp/rack/rack_item.h"

namespace sound_app::document {

// The document area's pointer gesture; kNoDrag while none is in progress.
using DragMode = std::uint8_t;
inline constexpr DragMode kNoDrag = 255;

// True when a step was recorded or replaced, false when nothing changed, or
// the localised refusal to show.
using CommitResult = std::expected<bool, std::string>;

// The last analysis of a single file: its loudness and its spectrum in dB, with the document
// revision and the frames [start, end) it measured.
struct FileAnalysis {
  dsp::LoudnessReport loudness;
  std::vector<float> spectrum;
  std::uint64_t document_revision = 0;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

// The loudness of a session's mix with the document revision it was measured for.
struct SessionAnalysis {
  dsp::LoudnessReport loudness;
  std::uint64_t document_revision = 0;
};

struct DocumentTab {
  static constexpr std::chrono::seconds kJournalAfter{30};
  static constexpr std::chrono::seconds kJournalQuiet{1};
  static constexpr double kFramesPerPixel = 256.0;
  static constexpr float kViewWidth = 800.0f;

  // A tab on a history; every other field starts at its initial value.
  explicit DocumentTab(History first) : history(std::move(first)) {}

  // The first part of a tab for a document read from a journal or made anew: one step
  // holding the document, labelled "Opened", not saved.
  static DocumentTab new_head(Document document, std::optional<std::filesystem::path> path,
                              SaveFormat save_format, std::string name, CarriedContainer kept_container);

  // The part that loaders and new-document commands fill.
  History history;
  CarriedContainer kept_container;
  ViewState view;
  std::string name;
  audio::Tags source_tags;
  std::vector<audio::CarriedChunk> carried_chunks;
  std::optional<std::filesystem::path> path;
  std::optional<Instant> first_unsaved_change_at;  // cleared by saving and journalling
  std::optional<Instant> last_change_at;
  std::optional<Instant> last_kept_at;
  std::chrono::nanoseconds journal_after = kJournalAfter;
  std::chrono::nanoseconds journal_quiet = kJournalQuiet;
  SaveFormat save_format = SaveFormat::unset();
  std::uint64_t view_revision = 1;      // every change of the document or the view, every save
  std::uint64_t document_revision = 1;  // every change of the document
  bool lossy_overwrite_confirmed = false;

  // The part that opening the tab completes.
  std::optional<std::uint64_t> discarded_revision;  // "Don’t save" was chosen at this revision
  std::optional<FileAnalysis> analysis;
  std::optional<SessionAnalysis> session_analysis;
  // The revisions whose file or session measurement failed: the panels start none again for them.
  std::optional<std::uint64_t> analysis_failed_revision;
  std::optional<std::uint64_t> session_analysis_failed_revision;
  std::vector<std::uint64_t> missing_media;  // ids that could not be found or decoded
  std::vector<dsp::RackItem> rack;
  std::optional<JournalState> journal_state;  // taken out while a write uses it
  double view_start = 0.0;  // frames at the document area's left edge
  double frames_per_pixel = kFramesPerPixel;
  float view_width = kViewWidth;
  bool view_fitted = false;
  float track_scroll = 0.0f;  // the tracks area's rows scrolled up by this many px
  std::optional<std::string> job_label;  // the running background job's label
  std::optional<float> job_progress;     // how far that job is, 0 to 1, when it says
  std::shared_ptr<audio::MediaCache> media_cache = std::make_shared<audio::MediaCache>();
  std::map<std::uint64_t, AutomationLane> automation_lanes;  // by track id
  std::shared_ptr<const dsp::NoiseProfile> noise_profile;
  std::uint32_t id = 0;
  bool journal_pending = false;
  bool journal_current = false;
  bool summary_running = false;
  bool media_loading = false;
  bool analysis_running = false;
  bool session_analysis_running = false;
  std::optional<std::uint8_t> lesson;

  const Document& document() const { return history.current_step().document; }
  // None for a session.
  const SoundFile* sound_file() const;
  // None for a single file.
  const session::Session* session() const;
  bool is_session() const { return session() != nullptr; }
  // The file's buffer rate or the session's rate.
  std::uint32_t sample_rate() const;
  // A file's frames (of its first channel); a session's latest clip end, saturating.
  std::uint64_t length_frames() const;
  // Saved at the current step, or "Don’t save" chosen at the current revision.
  bool clean() const { return history.clean() || discarded_revision == document_revision; }

  // Takes over `next` unless it equals the view, and then counts a view change.
  void set_view_state(ViewState next);
  // The wave area's first fit of a single file laid out `width` px wide: the whole file,
  // or at least one second, over 96 % of the width, from the start.
  void fit_view(float width);

  // Records `next` as a step, or puts it into the current step when the last
  // commit was of the same kind less than 600 ms ago. The tab's view is stored
  // as both views of the step.
  [[nodiscard]] CommitResult commit_merging(Document next, EditKind kind, std::string_view label,
                                            Instant now);
  // Record `next` as a new step with `view` as the selection after it. An
  // unchanged document records nothing but still takes over a changed view.
  [[nodiscard]] CommitResult commit_named(Document next, std::string label, ViewState view, Instant now);
  [[nodiscard]] CommitResult commit(Document next, std::string_view label, ViewState view, Instant now);

  // The history's part of the editor's undo and redo: moves to the step before (undo) or
  // after (redo) and restores its view. Does nothing at either end or while a pointer drag
  // is in progress; returns whether it moved.
  bool undo_redo(bool undo, DragMode drag, Instant now);

  // The end of a pointer drag: the next merging commit starts a new step.
  void end_drag() { history.last_edit_at.reset(); }

  // Two seconds before `position` at the document's rate (0 at the earliest),
  // or `fallback` without a position.
  std::uint64_t preroll_start(std::optional<std::uint64_t> position, std::uint64_t fallback) const;

 private:
  [[nodiscard]] CommitResult push(Document next, StepLabel label, ViewState view, Instant now);
  void mark_changed(Instant now);
};

}  // namespace sound_app::document
