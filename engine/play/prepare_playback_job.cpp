/*
 * Turns a session into an engine graph and its strip list in one pass; a compile error goes back
 * to the caller unchanged.
 */
#include "engine/play/prepare_playback_job.h"

#include "engine/playback_graph.h"

namespace sound_app::editor::play {

std::expected<PreparedGraph, base::AudioError> prepare_playback_job(
    session::Session session, std::shared_ptr<audio::MediaCache> cache, std::uint32_t engine_rate) {
  auto graph = engine::compile_session_graph(session, *cache, engine_rate);
  if (!graph) return std::unexpected(graph.error());
  // Listed while the graph is still whole: the return below moves it away.
  std::vector<engine::StripRef> strips = engine::strip_refs(graph->tracks, session.buses);
  return PreparedGraph{engine::playback_graph(std::move(*graph)), std::move(strips)};
}

}  // namespace sound_app::editor::play
