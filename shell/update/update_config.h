#pragma once

// What a build that checks for updates is configured with: the feed's address and the keys
// whose signatures it trusts, read from the key list ("<key id>:<base64 key>" lines).

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell::update {

struct UpdateEnvironment;

struct TrustedKey {
  std::string id;
  std::array<std::uint8_t, 32> key{};  // an Ed25519 public key, not of small order

  bool operator==(const TrustedKey&) const = default;
};

struct UpdateConfig {
  std::string feed;
  std::vector<TrustedKey> keys;  // in list order, at least one
  bool allow_local_http = false;
};

// The keys of a key list: lines split at line feeds (one carriage return before each
// dropped), trimmed; empty lines and "#" comments skipped; each other line "<id>:<key>",
// both trimmed. The first fault is the text that says it.
[[nodiscard]] std::expected<std::vector<TrustedKey>, std::string> parse_key_list(std::string_view key_list);

// The configuration of this build, or none when it does not check for updates: no feed,
// or a key list that is not UTF-8 or not usable (its fault is not reported).
std::optional<UpdateConfig> parse_update_keys(const UpdateEnvironment& environment);

}  // namespace shell::update
