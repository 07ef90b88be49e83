#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/hex_text.h"

namespace sound_app::net {

using Sha256Digest = std::array<std::uint8_t, 32>;

// The 64 lower-case hexadecimal digits of a SHA-256 digest, high digit of each byte first.
inline std::string hex_digest(const Sha256Digest& digest) { return base::lower_hex_text(digest); }

}  // namespace sound_app::net
