/*
 * Judges an address in two stages: a byte comparison of its prefix, then a parse by libcurl of
 * what passed. The parse finds user info and the actual host, which a prefix cannot show. An https
 * address is accepted once it has no user info; a local one must also match by host.
 */
#include "net/update_address.h"

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string>

namespace sound_app::net {
namespace {

constexpr std::string_view kHttps = "https://";
constexpr std::string_view kLoopbackIp = "http://127.0.0.1";
constexpr std::string_view kLoopbackName = "http://localhost";

bool passes_byte_rule(bool allow_local_http, std::string_view address) {
  if (address.starts_with(kHttps) && address.size() > kHttps.size()) {
    return true;
  }
  if (!allow_local_http || address.size() <= 16) {
    return false;
  }
  const char after = address[16];
  return (address.starts_with(kLoopbackIp) && (after == ':' || after == '/')) ||
         (address.starts_with(kLoopbackName) && after == ':');
}

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

bool has_part(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  const CURLUcode code = curl_url_get(url, part, &text, 0);
  curl_free(text);
  return code == CURLUE_OK;
}

std::optional<std::string> host_of(CURLU* url) {
  char* text = nullptr;
  if (curl_url_get(url, CURLUPART_HOST, &text, 0) != CURLUE_OK) {
    return std::nullopt;
  }
  // Copied first, because curl_free ends the life of libcurl's buffer.
  std::string host(text);
  curl_free(text);
  return host;
}

}  // namespace

bool is_allowed_update_address(bool allow_local_http, std::string_view address) {
  // The NUL test has to precede the parse, because c_str() would show libcurl only the part before
  // the NUL.
  if (!passes_byte_rule(allow_local_http, address) || address.find('\0') != std::string_view::npos) {
    return false;
  }
  const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(address).c_str(), 0) != CURLUE_OK) {
    return false;
  }
  if (has_part(url.get(), CURLUPART_USER) || has_part(url.get(), CURLUPART_PASSWORD)) {
    return false;
  }
  if (address.starts_with(kHttps)) {
    return true;
  }
  const std::optional<std::string> host = host_of(url.get());
  // An empty optional equals neither name, so a host that cannot be read is refused.
  return host == "127.0.0.1" || host == "localhost";
}

}  // namespace sound_app::net
