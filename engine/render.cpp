/*
 * Mixes a session offline, block by block, into a stereo buffer in memory. render_session_range
 * compiles the session into a graph, converts the range to output frames and renders the graph's
 * latency on top, then cuts it from the front so the audio lines up with the range.
 * mixdown_session runs the same path under the cache lock and can match the loudness afterwards.
 * The progress callback runs between blocks and can end the render.
 */
#include "engine/render.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/saturating.h"
#include "dsp/offline/loudness_match.h"
#include "engine/frames.h"

namespace sound_app::engine {
namespace {

// NaN is tested first because std::clamp would pass it through. A rate of 44100 with 0.5 seconds
// gives 22050 frames.
std::uint64_t tail_frames(std::uint32_t rate, double seconds) {
  const double clamped = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, 60.0);
  return base::saturating_truncate<std::uint64_t>(static_cast<double>(rate) * clamped);
}

}  // namespace

bool render_graph_blocks(MixGraph& graph, std::uint64_t start, std::span<const std::span<float>> out,
                         const RenderProgress& progress, BlockThreads threads) {
  const std::uint64_t n = out.empty() ? 0 : out[0].size();
  for (std::uint64_t done = 0; done < n;) {
    // The last block may be shorter: 10000 frames are mixed as 4096, 4096 and 1808.
    const std::uint64_t block = std::min(kRenderBlock, n - done);
    if (threads == BlockThreads::Pool) {
      graph.mix_block_parallel(saturating_add(start, done), block, out, done);
    } else {
      graph.mix_block(saturating_add(start, done), block, out, done);
    }
    done += block;
    if (!progress(static_cast<float>(static_cast<double>(done) / static_cast<double>(n)))) {
      return false;
    }
  }
  // With frames to mix, the loop has already reported 1.0 once. This answer still counts, so a
  // refusal here makes a fully mixed render return false.
  return progress(1.0f);
}

std::expected<dsp::AudioBuffer, base::AudioError> render_session_range(
    const session::Session& session, audio::MediaCache::Maps& cache, const RenderOptions& options,
    const RenderProgress& progress) {
  const std::uint32_t rate = options.sample_rate.value_or(session.sample_rate);
  if (rate == 0) return std::unexpected(base::AudioError::invalid_request("sample rate 0"));
  auto graph = MixGraph::compile(session, cache, rate, kRenderBlock);
  if (!graph) return std::unexpected(std::move(graph.error()));

  const std::uint64_t start = options.range ? options.range->first : 0;
  // A range that ends before it starts becomes empty: both ends convert to the same frame and last
  // - first is 0 instead of wrapping.
  const std::uint64_t end =
      options.range ? std::max(options.range->first, options.range->second) : session.length();
  const std::uint64_t first = to_target_frames(start, session.sample_rate, rate);
  const std::uint64_t last = to_target_frames(end, session.sample_rate, rate);
  const std::uint64_t frames = saturating_add(last - first, tail_frames(rate, options.tail_seconds));
  if (frames > kMaxRenderFrames) {
    return std::unexpected(base::AudioError::over_limit("too much audio to hold in memory"));
  }

  // The latency frames are rendered as well and erased below: 1000 frames with a latency of 64
  // render 1064, and dropping the first 64 leaves 1000.
  const std::uint64_t total = frames + graph->latency;
  // Filled where they stand: a filled prototype would be a third channel while both are made.
  dsp::ChannelList channels(2);
  for (std::vector<float>& channel : channels) channel.assign(total, 0.0f);
  // These spans point into the vectors, so the channels must not be resized until rendering is
  // over.
  const std::array<std::span<float>, 2> out{channels[0], channels[1]};
  if (!render_graph_blocks(*graph, first, out, progress, BlockThreads::Pool)) {
    return std::unexpected(base::AudioError::cancelled());
  }
  for (std::vector<float>& channel : channels) {
    channel.erase(channel.begin(), channel.begin() + static_cast<std::ptrdiff_t>(graph->latency));
  }
  return dsp::AudioBuffer{std::move(channels), rate};
}

std::expected<dsp::AudioBuffer, base::AudioError> mixdown_session(
    const session::Session& session, audio::MediaCache& cache,
    const std::optional<session::LoudnessTarget>& target, const RenderProgress& progress) {
  // The lock lasts until the function returns, since rendering works directly on the locked maps.
  auto locked = cache.lock();
  auto mix = render_session_range(session, *locked, RenderOptions{.range = std::nullopt, .sample_rate = std::nullopt, .tail_seconds = 1.0}, progress);
  if (!mix || !target) return mix;
  // The match changes the mix in place; if it fails, the mix is dropped and only the error is
  // returned.
  if (auto matched = dsp::apply_loudness_match(*mix, target->lufs, target->true_peak_db);
      !matched) {
    return std::unexpected(std::move(matched.error()));
  }
  return mix;
}

}  // namespace sound_app::engine
