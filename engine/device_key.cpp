/*
 * Hashes text one byte at a time, xor before multiply.
 */
#include "engine/device_key.h"

namespace sound_app::engine {

std::uint64_t device_key(std::string_view device_id) {
  constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
  constexpr std::uint64_t kPrime = 1099511628211ull;
  std::uint64_t key = kOffsetBasis;
  for (const char c : device_id) {
    // Without the cast, bytes above 127 would sign-extend where char is signed and change the key.
    key ^= static_cast<unsigned char>(c);
    key *= kPrime;
  }
  return key;
}

}  // namespace sound_app::engine
