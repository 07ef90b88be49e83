#pragma once

#include <cstdint>
#include <string>

#include "base/json/error.h"
#include "session/extra.h"

namespace sound_app::session {

// A named position, or a range when `length` is above 0, in frames.
struct Marker {
  std::string name{};
  std::uint64_t start = 0;
  std::uint64_t length = 0;
  std::string note{};
  // An object (unknown keys skipped) or the array [name, start, length, note].
  [[nodiscard]] static base::json::Result<Marker> deserialize(const Json& value);
  Json serialize() const;
  friend bool operator==(const Marker&, const Marker&) = default;
};

}  // namespace sound_app::session
