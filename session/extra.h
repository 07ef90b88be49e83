#pragma once

// The keys of a stored record that the record does not define, kept with their
// values in the order they were read and written back after the record's own keys.

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace sound_app::session {

using Json = nlohmann::ordered_json;

using Extra = std::vector<std::pair<std::string, Json>>;

}  // namespace sound_app::session
