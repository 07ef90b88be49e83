/*
 * Asks the update feed for its envelope and decides whether it holds an offer for this platform.
 * `check_for_update` does the network part and collects the body up to a limit, then
 * `judge_envelope` works on the bytes alone. The signature is verified over the decoded manifest
 * bytes before they are parsed, so the manifest's fields are looked at only once a configured key
 * has vouched for them. Failures come back as errors, while an empty outcome means there is
 * nothing to install.
 */
#include "shell/update/check_for_update.h"

#include <sodium.h>

#include <fmt/format.h>

#include <algorithm>

#include "net/http_agent.h"
#include "net/update_address.h"
#include "shell/update/base64.h"

namespace shell::update {
namespace net = sound_app::net;
namespace {

// 2,147,483,648 bytes; a size of exactly this much still passes.
constexpr std::uint64_t kLargestAsset = std::uint64_t{1} << 31;

UpdateError not_readable(const base::json::Error& error) { return UpdateError::not_readable(error.text()); }

// 64 digits spell the 32 bytes of a SHA-256 digest. Upper-case digits are refused, so a digest has
// a single spelling.
bool is_lower_hex_digest(std::string_view text) {
  return text.size() == 64 && std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Looks at the entries of all platforms, not just this one, so a bad entry for another platform
// fails the check here too. The first fault in order of platform name is the one returned.
[[nodiscard]] std::expected<void, UpdateError> check_assets(const Manifest& manifest, bool allow_local_http) {
  for (const auto& [platform, asset] : manifest.files) {
    if (!net::is_allowed_update_address(allow_local_http, asset.url)) {
      return std::unexpected(UpdateError::not_https());
    }
    if (!is_lower_hex_digest(asset.sha256)) {
      return std::unexpected(UpdateError::not_readable("sha256"));
    }
    if (asset.size < 1 || asset.size > kLargestAsset) {
      return std::unexpected(UpdateError::not_readable("size"));
    }
  }
  return {};
}

// The signed message is the context followed directly by the manifest bytes, with no separator or
// length between them. libsodium reads a fixed `crypto_sign_BYTES` from `signature`, so the caller
// must have checked its size.
bool verifies(const std::vector<std::uint8_t>& signature, std::string_view context,
              const std::vector<std::uint8_t>& manifest, const TrustedKey& key) {
  std::vector<std::uint8_t> message(context.begin(), context.end());
  message.insert(message.end(), manifest.begin(), manifest.end());
  return crypto_sign_verify_detached(signature.data(), message.data(), message.size(), key.key.data()) == 0;
}

}  // namespace

std::string update_user_agent(const UpdateEnvironment& environment) {
  return fmt::format("{}/{} ({})", environment.product_id, kThisVersion, environment.platform);
}

CheckOutcome judge_envelope(std::string_view body, const UpdateConfig& config, const UpdateEnvironment& environment) {
  const auto envelope = read_envelope(body);
  if (!envelope) {
    return std::unexpected(not_readable(envelope.error()));
  }
  // The id in the envelope only selects among the configured keys and is not proof of anything.
  // With a repeated id the first key in the list is the one used.
  const auto key = std::ranges::find(config.keys, envelope->key, &TrustedKey::id);
  if (key == config.keys.end()) {
    return std::unexpected(UpdateError::unknown_key());
  }
  const auto signature = decode_base64(envelope->signature);
  if (!signature || signature->size() != crypto_sign_BYTES) {
    return std::unexpected(UpdateError::bad_signature());
  }
  const auto manifest_bytes = decode_base64(envelope->manifest);
  if (!manifest_bytes) {
    return std::unexpected(UpdateError::not_readable("manifest is not base64"));
  }
  if (!verifies(*signature, environment.signing_context, *manifest_bytes, *key)) {
    return std::unexpected(UpdateError::bad_signature());
  }
  // The view borrows from `manifest_bytes`, exactly the bytes that were verified; nothing is
  // decoded a second time.
  const auto manifest = read_manifest(
      std::string_view(reinterpret_cast<const char*>(manifest_bytes->data()), manifest_bytes->size()));
  if (!manifest) {
    return std::unexpected(not_readable(manifest.error()));
  }
  if (manifest->format != 1) {
    return std::unexpected(UpdateError::not_readable(fmt::format("format {}", manifest->format)));
  }
  if (manifest->product != environment.product_id) {
    return std::unexpected(UpdateError::other_product());
  }
  const auto offered = parse_version_triple(manifest->version);
  if (!offered) {
    return std::unexpected(UpdateError::not_readable(fmt::format("version {}", manifest->version)));
  }
  // Runs before the versions are compared, so a faulty manifest is an error even when it offers
  // nothing newer.
  if (auto assets = check_assets(*manifest, config.allow_local_http); !assets) {
    return std::unexpected(std::move(assets.error()));
  }
  // Triples compare number by number from the left: 1.10.0 is newer than 1.2.1 because 10 > 2,
  // though as text it would sort before it.
  const VersionTriple current = parse_version_triple(kThisVersion).value_or(VersionTriple{});
  // An equal or older version is no offer, so a correctly signed old manifest cannot lead to a
  // downgrade.
  if (*offered <= current || manifest->files.empty()) {
    return std::nullopt;
  }
  const auto asset = manifest->files.find(environment.platform);
  if (asset == manifest->files.end()) {
    return std::nullopt;
  }
  return UpdateOffer{asset->second.url, asset->second.sha256, asset->second.size, manifest->notes, *offered};
}

CheckOutcome check_for_update(const UpdateConfig& config, const UpdateEnvironment& environment,
                              const std::atomic<bool>* stop) {
  net::HttpAgent agent =
      net::build_http_agent(update_user_agent(environment), config.allow_local_http, environment.ca_file);
  // Nothing is requested before the feed's address has passed the same rule as the asset
  // addresses.
  if (!net::is_allowed_update_address(config.allow_local_http, config.feed)) {
    return std::unexpected(UpdateError::not_https());
  }
  std::string body;
  bool too_large = false;
  const net::AnswerReader reader{
      .on_status = [](std::uint16_t status) { return status == 200; },
      .on_piece =
          [&](std::span<const std::uint8_t> piece) {
            // The sum is tested before appending, so `body` never grows past the limit: with
            // 65,000 bytes held, a piece of 600 would make 65,600 and is refused.
            if (body.size() + piece.size() > kEnvelopeLimit) {
              too_large = true;
              return false;
            }
            body.append(reinterpret_cast<const char*>(piece.data()), piece.size());
            return true;
          },
  };
  constexpr std::string_view kHeaders[] = {"Accept: application/json", "Cache-Control: no-cache"};
  const auto answer = agent.get(config.feed, reader, stop, kHeaders);
  if (!answer) {
    return std::unexpected(answer.error());
  }
  if (answer->status != 200) {
    return std::unexpected(UpdateError::server_status(answer->status));
  }
  // The flag tells a body cut short by the limit from a complete one, which would otherwise
  // surface as an unreadable envelope.
  if (too_large) {
    return std::unexpected(UpdateError::network(fmt::format("the answer is larger than {} bytes", kEnvelopeLimit)));
  }
  return judge_envelope(body, config, environment);
}

}  // namespace shell::update
