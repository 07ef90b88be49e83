#pragma once

#include <cstdint>

#include "document/document.h"
#include "document/view_state.h"
#include "engine/play/job_result.h"

namespace sound_app::editor::play {

struct ConvertRequest {
  document::ViewState view;
  document::SoundFile file;
  std::uint32_t channels = 0;  // 1 or 2
  std::uint32_t sample_rate = 0;
};

// Converts a copy of the file to the rate (the sinc converter) and then to the
// channel count, carrying every marker to the new rate within the new length.
// The new step starts without a selection.
JobResult convert_job(ConvertRequest request);

}  // namespace sound_app::editor::play
