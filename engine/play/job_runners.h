#pragma once

// Starting the processing jobs: each body runs on the background executor and
// its result goes to the editor's finish handler for that kind of job, which
// checks it against the tab and records it as one undo step. A result whose
// editor has gone is dropped without a word (the executor's rule).

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "base/audio_error.h"
#include "dsp/audio_buffer.h"
#include "dsp/offline/fix_recording.h"
#include "engine/play/convert_job.h"
#include "engine/play/executor.h"
#include "engine/play/job_result.h"
#include "engine/play/processing_jobs.h"

namespace sound_app::editor::play {

// What became of a job's result on its tab: true when it was recorded as a step, false when it
// changed nothing, or the error the user was shown.
using JobOutcome = std::expected<bool, std::string>;

// What the job's starter keeps for the finish handler.
struct JobContext {
  std::uint32_t tab_id = 0;
  std::uint64_t edit_version = 0;  // the tab's document revision at the start
  std::string label;               // the undo step's name
  // Told the outcome once the result was handled on a tab that still exists, if any.
  std::function<void(const JobOutcome&)> continuation;
};

using RepairResult = std::expected<dsp::AudioBuffer, base::AudioError>;

// The editor's handlers, one per kind of job.
class FinishHandlers {
 public:
  virtual ~FinishHandlers() = default;
  virtual void first_approved_change(JobResult result, JobContext context) = 0;
  virtual void second_approved_change(JobResult result, JobContext context) = 0;
  virtual void rack_applied(JobResult result, JobContext context) = 0;
  virtual void converted(JobResult result, JobContext context) = 0;
  virtual void repair_suggested(RepairResult result, JobContext context) = 0;
  virtual void spectral_edited(JobResult result, JobContext context) = 0;
};

// Which of the two questions of an assistant the user approved.
enum class ApprovedChange : std::uint8_t { First, Second };

struct RepairRequest {
  std::shared_ptr<const dsp::AudioBuffer> file;
  std::uint8_t target_index = 0;
  std::shared_ptr<dsp::FixSlot> slot;
  dsp::RepairApply apply;
};

void start_operation_job(Executor& executor, FinishHandlers& handlers, ApprovedChange question,
                         OperationRequest request, JobContext context);
void start_rack_job(Executor& executor, FinishHandlers& handlers, RackRequest request, JobContext context);
void start_convert_job(Executor& executor, FinishHandlers& handlers, ConvertRequest request, JobContext context);
void start_repair_job(Executor& executor, FinishHandlers& handlers, RepairRequest request, JobContext context);
void start_spectral_job(Executor& executor, FinishHandlers& handlers, SpectralRequest request,
                        JobContext context);

}  // namespace sound_app::editor::play
