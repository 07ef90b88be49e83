#pragma once

#include <cstdint>
#include <string>

namespace sound_app::session {

// A named position, or a range when `length` is above 0, in frames.
struct Marker {
  std::string name;
  std::uint64_t start = 0;
  std::uint64_t length = 0;
  std::string note;
  friend bool operator==(const Marker&, const Marker&) = default;
};

}  // namespace sound_app::session
