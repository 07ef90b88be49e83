#pragma once

// The two main-thread followers of a transcription; both hold the editor weakly and end
// quietly when it has gone.

#include <cstdint>
#include <memory>

#include "speech/jobs/main_thread.h"
#include "speech/jobs/outcome_channel.h"
#include "speech/transcription/transcription_editor.h"

namespace ml::speech {

// On every id of the editor registry's channel hands the job's progress (or that it is not
// listed) to the editor, until the editor no longer follows the job.
void job_listener_task(std::weak_ptr<TranscriptionEditor> editor, doc::jobs::MainThread& main_thread,
                       std::uint64_t job_id);

// Hands the one message, or a failure for a channel that closed without one, to the editor.
void transcription_result_task(std::weak_ptr<TranscriptionEditor> editor, doc::jobs::MainThread& main_thread,
                               doc::jobs::OutcomeReceiver<TranscriptionMessage> receiver, std::uint32_t tab_id,
                               ChangeStamp change_stamp);

}  // namespace ml::speech
