#pragma once

// The signed update information: the feed's `Envelope`, the `Manifest` inside it and its
// `Asset` per platform, and the offer a check makes of them.

#include <array>
#include <compare>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/error.h"

namespace shell::update {

struct Envelope {
  std::string manifest;  // base64 of the manifest bytes
  std::string key;       // the id of the key that signed them
  std::string signature;  // base64 of the 64-byte Ed25519 signature
};

struct Asset {
  std::string url;
  std::string sha256;
  std::uint64_t size = 0;
};

struct Manifest {
  std::uint32_t format = 0;
  std::string product;
  std::string version;
  std::optional<std::string> notes;
  std::map<std::string, Asset> files;  // by platform name, in ascending order
};

// Major, minor and patch.
using VersionTriple = std::array<std::uint32_t, 3>;

struct UpdateOffer {
  std::string url;
  std::string sha256;
  std::uint64_t size = 0;
  std::optional<std::string> notes;
  VersionTriple version{};

  bool operator==(const UpdateOffer&) const = default;
};

// Each record takes exactly its keys (an object, or an array of the values in order).
[[nodiscard]] base::json::Result<Envelope> read_envelope(std::string_view text);
[[nodiscard]] base::json::Result<Manifest> read_manifest(std::string_view text);

// One part of a version: 1 to 9 ASCII digits without a leading zero (a lone "0" is one).
std::optional<std::uint32_t> parse_version_part(std::string_view text);
// Exactly three parts joined by ".", nothing else: "1.2.3".
std::optional<VersionTriple> parse_version_triple(std::string_view text);

}  // namespace shell::update
