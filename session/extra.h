#pragma once

// The keys of a stored record that the record does not define, kept with their
// values in the order they were read and written back after the record's own keys.

#include "base/json/value.h"

namespace sound_app::session {

using Json = base::json::Value;

// A JSON object of the other keys, or null when there are none (so that records
// without them allocate nothing for it).
using Extra = Json;

}  // namespace sound_app::session
