/*
 * Builds update information as text, from a single asset up to a signed envelope, along with the
 * environments it is judged in. asset_text fits into the files of manifest_text, whose result is
 * signed and wrapped by signed_envelope. The JSON is joined by hand instead of being serialized,
 * which lets tests write malformed or out-of-range values. Signatures match only while the signer
 * and the environment use the same context.
 */
#pragma once

// Signed update information made in the tests: a key pair of libsodium, envelopes signed
// with the test context, and the environment the checks run in.

#include <sodium.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/update/update_config.h"
#include "shell/update/update_environment.h"

namespace shell::update::testing {

// Goes in front of the manifest in every signed message, and test_environment hands the same text
// to the code that verifies.
inline constexpr std::string_view kContext = "orvandel test update context 1";  // 30 bytes

inline std::string base64_of(std::span<const std::uint8_t> bytes) {
  // The length libsodium reports includes a terminating NUL, which it also writes. Three bytes
  // such as "ABC" give 5 here, and the resize below cuts that to the 4 characters "QUJD".
  std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);
  return text;
}

inline std::string base64_of(std::string_view text) {
  return base64_of(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Each object generates a new random pair, so tests can compare keys with each other but not with
// fixed bytes.
struct KeyPair {
  std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> public_key{};
  std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secret_key{};

  KeyPair() {
    // sodium_init returns 1 when the library is already initialized, as it is for a second pair,
    // so only a negative result is a failure. It has to run before the key generation.
    if (sodium_init() < 0) {
      std::abort();
    }
    crypto_sign_keypair(public_key.data(), secret_key.data());
  }

  // Signs the context bytes directly followed by the raw manifest, not its base64 form. The
  // signature has a fixed length, so no length is asked back.
  std::vector<std::uint8_t> sign(std::string_view context, std::string_view manifest) const {
    std::string message(context);
    message += manifest;
    std::vector<std::uint8_t> signature(crypto_sign_BYTES);
    crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const std::uint8_t*>(message.data()),
                         message.size(), secret_key.data());
    return signature;
  }

  // The entry that parsing key_line with the same id should yield.
  TrustedKey trusted(std::string id) const { return TrustedKey{std::move(id), public_key}; }
  std::string key_line(std::string_view id) const { return std::string(id) + ":" + base64_of(public_key); }
};

// Nothing is escaped, so a quote or backslash in an argument would end up as JSON syntax.
inline std::string envelope_text(std::string_view manifest_base64, std::string_view key, std::string_view signature_base64) {
  return "{\"manifest\":\"" + std::string(manifest_base64) + "\",\"key\":\"" + std::string(key) +
         "\",\"signature\":\"" + std::string(signature_base64) + "\"}";
}

// The envelope of `manifest` signed by `pair` under the id `key`.
inline std::string signed_envelope(const KeyPair& pair, std::string_view key, std::string_view manifest,
                                   std::string_view context = kContext) {
  return envelope_text(base64_of(manifest), key, base64_of(pair.sign(context, manifest)));
}

// `files` and `notes` are inserted as raw JSON, so a notes string brings its own quotes and "null"
// writes a null. Empty notes leave the field out entirely.
inline std::string manifest_text(std::string_view version, std::string_view files,
                                 std::string_view product = "zorvik-sound", int format = 1,
                                 std::string_view notes = R"("Faster exports.")") {
  std::string text = "{\"format\":" + std::to_string(format) + ",\"product\":\"" + std::string(product) +
                     "\",\"version\":\"" + std::string(version) + "\"";
  if (!notes.empty()) {
    text += ",\"notes\":" + std::string(notes);
  }
  return text + ",\"files\":" + std::string(files) + "}";
}

// `size` is text and goes in without quotes, so a test can write any number, such as "0" or
// "2147483649".
inline std::string asset_text(std::string_view url = "https://downloads.example/orvandel.tar.gz",
                              std::string_view sha256 = std::string_view(
                                  "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"),
                              std::string_view size = "1048576") {
  return "{\"url\":\"" + std::string(url) + "\",\"sha256\":\"" + std::string(sha256) + "\",\"size\":" +
         std::string(size) + "}";
}

// Leaves the feed and the key list unset. Tests that read the configuration from the environment
// add them, as checking_environment does.
inline UpdateEnvironment test_environment() {
  UpdateEnvironment environment;
  environment.display_name = "Orvandel";
  environment.product_id = "zorvik-sound";
  environment.update_file_prefix = "zorvik-sound";
  environment.signing_context = std::string(kContext);
  environment.platform = "linux";
  return environment;
}

// The environment of a build that checks for updates: a feed and one trusted key of `pair`.
inline std::shared_ptr<UpdateEnvironment> checking_environment(const KeyPair& pair) {
  auto made = std::make_shared<UpdateEnvironment>(test_environment());
  made->update_feed = [] { return std::string("https://updates.example/feed.json"); };
  // The line is built now and stored in the lambda, so the environment may outlive `pair`.
  made->key_list = [line = pair.key_line("release")] { return line; };
  return made;
}

}  // namespace shell::update::testing
