#pragma once

#include "base/json/value.h"

namespace sound_app::document {

// Equality of stored JSON values as documents see it: objects compare by their
// keys whatever their order, an integer never equals a floating-point number
// (1 and 1.0 differ), numbers of one kind compare numerically (0.0 equals -0.0,
// NaN equals nothing), and strings byte for byte. nlohmann's own `==` gets the
// last two of these wrong for ordered objects and mixed numbers.
bool json_equal(const base::json::Value& a, const base::json::Value& b);

}  // namespace sound_app::document
