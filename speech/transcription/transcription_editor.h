#pragma once

// What starting a transcription and following it needs of the editor window: its slot for the
// running transcription, its job registry, the active tab's sound file, the handlers that take
// the progress and the result, and a redraw. The editor's transcribe command implements it.

#include <cstdint>
#include <optional>
#include <string>

#include "speech/jobs/jobs.h"
#include "speech/transcription/transcription_message.h"

namespace ml::speech {

// Copied and compared only: whether the tab changed since the transcription started.
using ChangeStamp = std::uint64_t;

struct TranscriptionSlot {
  std::string model{};
  std::uint64_t job_id = 0;
  std::uint32_t tab_id = 0;
  float progress = 0.0F;

  bool operator==(const TranscriptionSlot&) const = default;
};

// The active tab when it holds a single sound file.
struct TranscribedFile {
  std::uint32_t tab_id = 0;
  SharedAudio audio{};
  SharedMarkers markers{};
  sound_app::document::ViewState view_state{};
  ChangeStamp change_stamp = 0;
};

class TranscriptionEditor {
 public:
  virtual ~TranscriptionEditor() = default;

  virtual std::optional<TranscriptionSlot>& transcription() = 0;
  virtual doc::jobs::Jobs& jobs() = 0;
  // None without an active tab or when its current step is not a single sound file.
  virtual std::optional<TranscribedFile> active_sound_file() const = 0;
  // The job's progress, or none when it is not listed; whether the editor still follows it.
  virtual bool on_transcription_progress(std::uint64_t job_id, std::optional<float> progress) = 0;
  virtual void on_transcription_result(TranscriptionMessage message, std::uint32_t tab_id,
                                       ChangeStamp change_stamp) = 0;
  virtual void redraw() = 0;
};

}  // namespace ml::speech
