#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "net/hex_digest.h"

namespace sound_app::net {

// A running SHA-256 computation (FIPS 180-4) on OpenSSL's EVP interface.
class Sha256 {
 public:
  Sha256();
  Sha256(Sha256&&) noexcept;
  Sha256& operator=(Sha256&&) noexcept;
  ~Sha256();

  void update(std::span<const std::uint8_t> bytes);
  // The digest of everything fed so far; the computation starts afresh afterwards.
  Sha256Digest finish();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace sound_app::net
