#pragma once

// The messages of the two channels that main makes: lists of paths the system asks the
// application to open, and requests to quit from the quit guard's answer.

#include <filesystem>
#include <variant>
#include <vector>

namespace sound_app::app {

using OpenRequest = std::vector<std::filesystem::path>;
using QuitRequest = std::monostate;

}  // namespace sound_app::app
