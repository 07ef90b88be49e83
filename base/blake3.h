#pragma once

#include <blake3.h>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace base {

using Blake3Digest = std::array<std::uint8_t, 32>;

// The plain (unkeyed) BLAKE3 hash, fed piece by piece. Any split of the input
// into updates gives the same digest as hashing it at once.
class Blake3Hasher {
 public:
  Blake3Hasher() { blake3_hasher_init(&state_); }

  void update(std::span<const std::uint8_t> bytes) {
    blake3_hasher_update(&state_, bytes.data(), bytes.size());
  }
  void update(std::string_view bytes) { blake3_hasher_update(&state_, bytes.data(), bytes.size()); }

  // The digest of everything fed so far; the hasher may take more input after.
  Blake3Digest finalize() const {
    Blake3Digest digest;
    blake3_hasher_finalize(&state_, digest.data(), digest.size());
    return digest;
  }

 private:
  blake3_hasher state_;
};

inline Blake3Digest blake3_hash(std::span<const std::uint8_t> bytes) {
  Blake3Hasher hasher;
  hasher.update(bytes);
  return hasher.finalize();
}

}  // namespace base
