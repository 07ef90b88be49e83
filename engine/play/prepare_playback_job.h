#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <vector>

#include "audio/media_cache.h"
#include "base/audio_error.h"
#include "engine/engine_objects.h"
#include "engine/mix_graph.h"
#include "session/session.h"

namespace sound_app::editor::play {

struct PreparedGraph {
  std::unique_ptr<engine::EngineGraph> graph;
  std::vector<engine::StripRef> strips;
};

// Compiles the session at the engine's rate under the cache's lock and lists
// its strips; the session copy and the share of the cache go with the job.
[[nodiscard]] std::expected<PreparedGraph, base::AudioError> prepare_playback_job(
    session::Session session, std::shared_ptr<audio::MediaCache> cache, std::uint32_t engine_rate);

}  // namespace sound_app::editor::play
