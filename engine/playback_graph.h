/*
 * Boxes a mix graph on the heap as an EngineGraph, so that code holding only the base pointer can
 * still reach the graph itself through mix_graph().
 */
#pragma once

#include <memory>

#include "engine/engine_objects.h"
#include "engine/mix_graph.h"

namespace sound_app::engine {

// A compiled mix graph wrapped for the engine's rings.
class PlaybackGraph final : public EngineGraph {
 public:
  explicit PlaybackGraph(MixGraph graph) : graph_(std::move(graph)) {}

  std::uint32_t sample_rate() const override { return graph_.sample_rate; }
  std::shared_ptr<StripMeters> meters() const override { return graph_.meters; }
  // Points into this object, so the pointer is good only while the wrapper lives.
  MixGraph* mix_graph() override { return &graph_; }

 private:
  MixGraph graph_;
};

inline std::unique_ptr<EngineGraph> playback_graph(MixGraph graph) {
  return std::make_unique<PlaybackGraph>(std::move(graph));
}

}  // namespace sound_app::engine
