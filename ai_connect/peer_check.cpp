/*
 * Decides whether the process at the other end of a socket is the expected program run by the
 * expected user. check_peer asks the system for the peer's credentials, compares the user, then
 * finds the executable by process id and compares its canonical path. Any lookup that fails
 * rejects the peer as unidentified.
 */
#include "ai_connect/peer_check.h"

#include <system_error>
#include <vector>

#include "base/utf8_chars.h"
#include "platform/peer_credentials.h"

namespace sound_app::ai_connect {

namespace {

std::filesystem::path canonical_or_same(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::canonical(path, error);
  // A path that cannot be resolved is used as it is.
  return error ? path : canonical;
}

// Empty parts are dropped, so "/usr//bin/" gives "usr" and "bin". The views point into `text`,
// which must outlive them.
std::vector<std::string_view> components(const std::string& text) {
  std::vector<std::string_view> parts;
  const std::string_view view = text;
  std::size_t at = 0;
  while (at <= view.size()) {
    const std::size_t slash = std::min(view.find('/', at), view.size());
    if (slash > at) {
      parts.push_back(view.substr(at, slash - at));
    }
    at = slash + 1;
  }
  return parts;
}

}  // namespace

std::expected<ExpectedProgram, base::IoError> ExpectedProgram::current() {
  auto path = platform::current_executable();
  if (!path) {
    return std::unexpected(base::IoError::from_errno(path.error()));
  }
  return ExpectedProgram{canonical_or_same(*path)};
}

std::string peer_error_text(const PeerError& error) {
  if (std::holds_alternative<PeerOtherUser>(error)) {
    return "the connection comes from another user";
  }
  if (std::holds_alternative<PeerOtherProgram>(error)) {
    return "the connection comes from another program";
  }
  return "the connecting program could not be identified: " + std::get<PeerUnidentified>(error).text;
}

bool same_components(const std::filesystem::path& a, const std::filesystem::path& b) {
  return components(a.native()) == components(b.native());
}

std::expected<void, PeerError> check_peer(const ExpectedProgram& expected, int socket, uid_t own_uid) {
  auto peer = platform::peer_credentials(socket);
  if (!peer) {
    return std::unexpected(PeerUnidentified{base::IoError::from_errno(peer.error()).message()});
  }
  if (peer->uid != own_uid) {
    return std::unexpected(PeerOtherUser{});
  }
  if (peer->pid < 0) {
    return std::unexpected(PeerUnidentified{"bad peer pid"});
  }
  auto executable = platform::process_executable(peer->pid);
  if (!executable) {
    return std::unexpected(PeerUnidentified{base::IoError::from_errno(executable.error()).message()});
  }
  // Both sides went through canonical_or_same, so a symbolic link to the program does not count as
  // a difference.
  if (!same_components(canonical_or_same(*executable), expected.path)) {
    return std::unexpected(PeerOtherProgram{});
  }
  return {};
}

std::string sanitize_client_name(std::string_view name) {
  std::string kept;
  std::size_t count = 0;
  base::for_each_char(name, [&](char32_t c, std::string_view bytes) {
    if (c <= 0x1F || (c >= 0x7F && c <= 0x9F)) {
      return true;
    }
    kept += bytes;
    // Counts kept characters only; the 64th is still added, then the walk stops.
    return ++count < kMaxClientNameChars;
  });
  // Trimming comes after the limit, so a name that starts with 64 spaces ends up as "AI".
  const std::string_view trimmed = base::trim_white_space(kept);
  return trimmed.empty() ? std::string("AI") : std::string(trimmed);
}

}  // namespace sound_app::ai_connect
