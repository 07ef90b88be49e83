/*
 * Wraps one OpenSSL digest context that update feeds and finish reads, with any failure to start
 * it ending the process through base::fatal. The context sits behind a pointer, so moving a Sha256
 * hands the running computation over and leaves the source without one.
 */
#include "net/sha256.h"

#include <openssl/evp.h>

#include "base/panic_note.h"

namespace sound_app::net {

struct Sha256::Context {
  Context() : ctx(EVP_MD_CTX_new()) {
    if (ctx == nullptr || EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) != 1) {
      base::fatal("SHA-256 cannot start");
    }
  }
  ~Context() { EVP_MD_CTX_free(ctx); }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  EVP_MD_CTX* ctx;
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {}
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;
Sha256::~Sha256() = default;

void Sha256::update(std::span<const std::uint8_t> bytes) {
  if (!bytes.empty()) {
    EVP_DigestUpdate(context_->ctx, bytes.data(), bytes.size());
  }
}

Sha256Digest Sha256::finish() {
  Sha256Digest digest{};
  unsigned int length = 0;
  EVP_DigestFinal_ex(context_->ctx, digest.data(), &length);
  // Finalising ends the context's use until it is initialised again, so this lets the next update
  // start a new message.
  EVP_DigestInit_ex(context_->ctx, EVP_sha256(), nullptr);
  return digest;
}

}  // namespace sound_app::net
