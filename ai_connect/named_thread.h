#pragma once

#include <functional>
#include <string_view>

namespace sound_app::ai_connect {

// Starts a detached thread under `name` (the system keeps its first 15 bytes).
// False when the system could not start it; `body` then never runs.
bool start_detached_thread(std::string_view name, std::function<void()> body);

}  // namespace sound_app::ai_connect
