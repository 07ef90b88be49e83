#pragma once

// The check that the other end of a connection is this same program run by the
// same user, used by both the application and the bridge.

#include <unistd.h>

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "base/io_error.h"

namespace sound_app::ai_connect {

inline constexpr std::size_t kMaxClientNameChars = 64;

struct ExpectedProgram {
  std::filesystem::path path;

  // This process's executable, made canonical where that works.
  [[nodiscard]] static std::expected<ExpectedProgram, base::IoError> current();
};

struct PeerOtherUser {
  bool operator==(const PeerOtherUser&) const = default;
};
struct PeerOtherProgram {
  bool operator==(const PeerOtherProgram&) const = default;
};
struct PeerUnidentified {
  std::string text;
  bool operator==(const PeerUnidentified&) const = default;
};

using PeerError = std::variant<PeerOtherUser, PeerOtherProgram, PeerUnidentified>;

// "the connection comes from another user", "the connection comes from another
// program", "the connecting program could not be identified: {}".
std::string peer_error_text(const PeerError& error);

// Checks the peer of `socket`: its effective user must be `own_uid` and its
// executable, made canonical, `expected`, compared component by component.
[[nodiscard]] std::expected<void, PeerError> check_peer(const ExpectedProgram& expected, int socket,
                                                        uid_t own_uid = ::geteuid());

// Whether two paths name the same components (doubled or trailing separators
// make no difference).
bool same_components(const std::filesystem::path& a, const std::filesystem::path& b);

// Drops control characters (U+0000–U+001F, U+007F–U+009F), keeps the first 64
// characters, trims white space; "AI" when nothing is left. `name` is UTF-8.
std::string sanitize_client_name(std::string_view name);

}  // namespace sound_app::ai_connect
