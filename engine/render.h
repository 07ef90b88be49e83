#pragma once

// Offline rendering: a session, or a range of it, mixed into one stereo buffer,
// with the tracks of each block spread over the data-parallel pool.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <utility>

#include "audio/media_cache.h"
#include "base/audio_error.h"
#include "dsp/audio_buffer.h"
#include "engine/mix_graph.h"
#include "session/session.h"

namespace sound_app::engine {

struct RenderOptions {
  std::optional<std::pair<std::uint64_t, std::uint64_t>> range;  // session frames
  std::optional<std::uint32_t> sample_rate;  // none: the session's own
  double tail_seconds = 0.0;                 // clamped to 0..60
};

// Told the fraction done (0..1); answers whether to go on.
using RenderProgress = std::function<bool(float)>;

inline constexpr std::uint64_t kRenderBlock = 4096;
inline constexpr std::uint64_t kMaxRenderFrames = 750000000;

// Where the tracks of a block are mixed: on the calling thread alone, or over
// the data-parallel pool (the same samples either way).
enum class BlockThreads : std::uint8_t { Calling, Pool };

// Mixes frames start.. of the graph into both channels from index 0, in blocks,
// reporting after each block and with 1.0 at the end. False when the callback
// asked to stop. On the calling thread it allocates nothing.
bool render_graph_blocks(MixGraph& graph, std::uint64_t start, std::span<const std::span<float>> out,
                         const RenderProgress& progress,
                         BlockThreads threads = BlockThreads::Calling);

// The caller holds the media cache's lock. A cancelled or failed render returns
// no partial audio.
[[nodiscard]] std::expected<dsp::AudioBuffer, base::AudioError> render_session_range(
    const session::Session& session, audio::MediaCache::Maps& cache, const RenderOptions& options,
    const RenderProgress& progress);

// The whole session at its own rate with a second of tail, under the cache's
// lock, brought to the loudness target when one is given.
[[nodiscard]] std::expected<dsp::AudioBuffer, base::AudioError> mixdown_session(
    const session::Session& session, audio::MediaCache& cache,
    const std::optional<session::LoudnessTarget>& target, const RenderProgress& progress);

}  // namespace sound_app::engine
