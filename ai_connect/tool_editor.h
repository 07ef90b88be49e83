#pragma once

// What the assistant's tools see of the editor window in view: its document
// tabs, the active one and the play position, and the few operations an
// approved change runs on it. The editor window implements it on its editor;
// every call is on the main thread, inside an update of the editor's entity
// (`CurrentToolEditor`), and lasts only for that call.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "ai_connect/pending_reply.h"
#include "audio/export/export_presets.h"
#include "document/history/document_tab.h"
#include "dsp/rack/rack_item.h"
#include "session/session.h"

namespace sound_app::ai {

// How a tab's processing job ended, as the editor hands it back.
struct StepRecorded {};
struct NothingChanged {};
struct JobFailed {
  std::string message;
};
using ProcessingOutcome = std::variant<StepRecorded, NothingChanged, JobFailed>;
// Called once on the main thread when the job has ended; dropped uncalled when
// the tab or the job goes first.
using ProcessingReply = std::move_only_function<void(ProcessingOutcome)>;

class ToolEditor {
 public:
  virtual ~ToolEditor() = default;

  virtual std::span<const document::DocumentTab> tabs() const = 0;
  virtual std::optional<std::size_t> active_index() const = 0;
  // The playhead of the document in view, in its frames.
  virtual std::uint64_t play_position() const = 0;

  // The same tabs, for an approved change to commit on.
  virtual std::span<document::DocumentTab> tabs_to_edit() = 0;
  // The active tab's selection becomes the range [start, end), with no clips or track.
  virtual void set_selection(std::uint64_t start, std::uint64_t end) = 0;
  // Clamped to the document's end; tells playback.
  virtual void set_play_position(std::uint64_t frame) = 0;
  // After the current step of the tab changed: the view, the peaks, playback, a redraw.
  virtual void document_changed(std::uint32_t tab_id) = 0;
  // The window's notice; one that is not an error closes by itself.
  virtual void show_notice(std::string text, bool error) = 0;
  // Runs `chain` over the view's range and channels of the tab's file in the
  // background and commits it as one step labelled `label`; clears the tab's
  // busy text when it ends.
  virtual void start_processing_job(std::uint32_t tab_id, std::vector<dsp::RackStep> chain,
                                    document::ViewState view, std::string label, ProcessingReply reply) = 0;
  // The export of the active document through the save panel, every switch
  // off, no tags or picture; the export's end answers `reply`.
  virtual void start_export(audio::ExportPreset preset, std::optional<session::LoudnessTarget> loudness,
                            PendingReply reply) = 0;
};

// The active tab when the active index lies inside the tab list, else nullptr.
const document::DocumentTab* tab_in_view(const ToolEditor& editor);
document::DocumentTab* tab_in_view(ToolEditor& editor);

}  // namespace sound_app::ai
