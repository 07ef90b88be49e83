#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <vector>

#include "base/audio_error.h"
#include "document/view_state.h"
#include "dsp/audio_buffer.h"
#include "dsp/offline/offline_op.h"
#include "dsp/rack/rack_item.h"
#include "engine/play/prepare_playback_job.h"

namespace sound_app::editor::play {

struct PreviewRequest {
  std::shared_ptr<const dsp::AudioBuffer> samples;
  document::ViewState view;  // its channel mask picks the channels the rack changes
  std::shared_ptr<const dsp::NoiseProfile> noise_profile;
  std::vector<dsp::RackItem> items;
  std::uint64_t start = 0;  // the stretch, in the file's frames
  std::uint64_t end = 0;
  std::uint32_t engine_rate = 0;
};

struct PreparedPreview {
  PreparedGraph prepared;
  std::uint64_t length = 0;  // of the processed stretch's first channel
};

// Cuts the stretch out, runs the whole of it through the rack items, wraps it
// as a one-track session and compiles that at the engine's rate. A refusal of
// the rack comes back as an invalid request with its text.
[[nodiscard]] std::expected<PreparedPreview, base::AudioError> preview_job(PreviewRequest request);

}  // namespace sound_app::editor::play
