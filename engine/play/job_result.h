#pragma once

#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "document/view_state.h"
#include "dsp/audio_buffer.h"
#include "session/marker.h"

namespace sound_app::editor::play {

// What a processing job hands back: the file's new samples and markers (of no
// meaning after a failure) and the view to store with the new step, or the
// failure's message.
struct JobResult {
  std::shared_ptr<const dsp::AudioBuffer> samples;
  std::shared_ptr<const std::vector<session::Marker>> markers;
  std::expected<document::ViewState, std::string> outcome;
};

}  // namespace sound_app::editor::play
