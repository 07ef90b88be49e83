/*
 * Decides by plain text tests whether an outgoing address may be opened, and turns a dropped file
 * URL into a path. Both public functions cut views of their input at its delimiters and give up at
 * the first test that fails. An accepted link comes back exactly as given, while a dropped path
 * comes back decoded.
 */
#include "ui/services/links.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace ui {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Bytes count as unsigned, so those of 0x80 and above, as in UTF-8 text, are not taken for control
// characters.
bool has_control_or_space(std::string_view text) {
  return std::ranges::any_of(text, [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> percent_decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Two characters must follow the sign: "%4" stops here, while "%41" gives 4 * 16 + 1 = 65,
    // 'A'.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hex_value(text[i + 1]);
    const int low = hex_value(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

}  // namespace

std::expected<std::string, LinkError> checked_link(std::string_view url) {
  const auto refuse = [&] { return std::unexpected(LinkError{fmt::format("refused to open {}", url)}); };
  if (has_control_or_space(url)) return refuse();
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return refuse();
  const std::string scheme = lower(url.substr(0, colon));
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "mailto") {
    if (rest.empty()) return refuse();
    return std::string(url);
  }
  if (scheme != "https" || !rest.starts_with("//")) return refuse();
  // In "//a.b/c" the search finds 5, so 3 characters are taken: "a.b". Without a delimiter npos -
  // 2 is still past the end, and substr takes the rest.
  const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  // The host after any user part, without a port.
  std::string_view host = authority.substr(authority.find('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
  // A bracketed IPv6 host has colons of its own, so it is not cut; ":443" leaves an empty host,
  // which is refused.
  if (!host.starts_with('[')) host = host.substr(0, host.find(':'));
  if (host.empty()) return refuse();
  return std::string(url);
}

std::optional<std::string> dropped_file_path(std::string_view url) {
  if (url.size() < 5 || lower(url.substr(0, 5)) != "file:") return std::nullopt;
  std::string_view rest = url.substr(5);
  if (!rest.starts_with("//")) return std::nullopt;
  rest.remove_prefix(2);
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string host = lower(rest.substr(0, slash));
  if (!host.empty() && host != "localhost") return std::nullopt;
  // The query and fragment are cut before decoding, so an encoded "%3F" stays in the name as '?'.
  // The leading slash is kept.
  const std::string_view encoded = rest.substr(slash, rest.find_first_of("?#", slash) - slash);
  std::optional<std::string> path = percent_decoded(encoded);
  // Tested after decoding, since a NUL can arrive as "%00".
  if (!path || path->empty() || path->front() != '/' || path->find('\0') != std::string::npos) return std::nullopt;
  return path;
}

}  // namespace ui
