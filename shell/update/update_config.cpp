/*
 * Turns the feed address and key list of the environment into an `UpdateConfig`. `parse_key_list`
 * cuts the list into lines and `parse_key_line` checks each key, and a single bad line rejects the
 * whole list. `parse_update_keys` drops the reason and returns none, which the caller cannot tell
 * from a build without a feed.
 */
#include "shell/update/update_config.h"

#include <sodium.h>

#include <fmt/format.h>

#include <algorithm>

#include "base/utf8_lossy.h"
#include "shell/update/base64.h"
#include "shell/update/update_environment.h"

namespace shell::update {
namespace {

// A fixed ASCII set, so trimming does not depend on the locale as `std::isspace` would.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && is_blank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

[[nodiscard]] std::expected<TrustedKey, std::string> parse_key_line(std::string_view line) {
  // The first colon separates id and key, so an id cannot contain one. A later colon lands in the
  // key part, where it is not valid base64.
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) {
    return std::unexpected(fmt::format("{} is not <key id>:<base64 key>", line));
  }
  TrustedKey trusted;
  trusted.id = std::string(trimmed(line.substr(0, colon)));
  const std::optional<std::vector<std::uint8_t>> bytes = decode_base64(trimmed(line.substr(colon + 1)));
  // The size must match before the copy below, which writes into a fixed array of 32 bytes.
  if (!bytes || bytes->size() != trusted.key.size()) {
    return std::unexpected(fmt::format("key {} is not 32 bytes of base64", trusted.id));
  }
  std::copy(bytes->begin(), bytes->end(), trusted.key.begin());
  // A valid point in the main subgroup: small-order (and mixed-order) points are refused.
  if (crypto_core_ed25519_is_valid_point(trusted.key.data()) != 1) {
    return std::unexpected(fmt::format("key {} is not a usable Ed25519 key", trusted.id));
  }
  return trusted;
}

}  // namespace

std::expected<std::vector<TrustedKey>, std::string> parse_key_list(std::string_view key_list) {
  std::vector<TrustedKey> keys;
  while (!key_list.empty()) {
    // Without a further line feed `substr` takes all that is left and the list becomes empty,
    // which ends the loop. For "a:1\nb:2" the feed is at 3: the line is "a:1", four characters go
    // and "b:2" remains.
    const std::size_t feed = key_list.find('\n');
    std::string_view line = key_list.substr(0, feed);
    key_list.remove_prefix(feed == std::string_view::npos ? key_list.size() : feed + 1);
    if (feed != std::string_view::npos && line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    line = trimmed(line);
    if (line.empty() || line.front() == '#') {
      continue;
    }
    auto key = parse_key_line(line);
    if (!key) {
      return std::unexpected(std::move(key.error()));
    }
    keys.push_back(std::move(*key));
  }
  // A list of only comments and blank lines is a fault too, which keeps the promise of at least
  // one key.
  if (keys.empty()) {
    return std::unexpected(std::string("no update keys"));
  }
  return keys;
}

std::optional<UpdateConfig> parse_update_keys(const UpdateEnvironment& environment) {
  // Either function may be unset, and calling an empty `std::function` would throw.
  std::string feed = environment.update_feed ? environment.update_feed() : std::string();
  if (feed.empty()) {
    return std::nullopt;
  }
  const std::string key_list = environment.key_list ? environment.key_list() : std::string();
  // Text that is not UTF-8 is replaced by an empty list, which `parse_key_list` refuses, so both
  // faults end in the same return.
  auto keys = parse_key_list(base::is_valid_utf8(key_list) ? std::string_view(key_list) : std::string_view());
  if (!keys) {
    return std::nullopt;
  }
  return UpdateConfig{std::move(feed), std::move(*keys), false};
}

}  // namespace shell::update
