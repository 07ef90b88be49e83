#pragma once

// The catalogue of the program's actions (actions/action_types.h): their names in registration
// order, the editor's first, then the application-wide ones.

#include <string_view>
#include <vector>

namespace sound_app::app {

const std::vector<std::string_view>& sound_action_names();
const std::vector<std::string_view>& shell_action_names();

}  // namespace sound_app::app
