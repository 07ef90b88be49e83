#pragma once

#include <cstdint>

#include "engine/mix_graph.h"

namespace sound_app::engine {

// The lane's points with finite values, times carried to `target_rate`, sorted
// by time (stable).
CompiledPoints compile_points(const session::Automation& lane, std::uint32_t session_rate,
                              std::uint32_t target_rate);

}  // namespace sound_app::engine
