#pragma once

// How the program looks: as the system does, or always light, or always dark. The one
// enumeration for the appearance the user picks; the numbers are fixed.

#include <cstdint>

namespace sound_app::actions {

enum class Appearance : std::uint8_t { System = 0, Light = 1, Dark = 2 };

}  // namespace sound_app::actions
