#pragma once

// The HTTPS client of the update check and the model downloads, on libcurl. Certificates and
// host names are always verified; only https is fetched (plain http as well when the agent
// allows local http), and redirects lead only to https, at most five of them. A transfer may
// take any time while bytes flow: it fails after 15 s without a connection or 60 s without a
// byte. Proxies come from the environment (ALL_PROXY, HTTPS_PROXY and their lower-case forms).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "net/update_error.h"

namespace sound_app::net {

struct HttpAgentSettings {
  std::string user_agent;  // sent when not empty
  bool allow_local_http = false;
  // Trusted certificates in place of the system's (the tests' own authority).
  std::optional<std::filesystem::path> ca_file;
  std::chrono::milliseconds connect_limit{std::chrono::seconds(15)};
  std::chrono::milliseconds stall_limit{std::chrono::seconds(60)};
};

// What the caller does with an answer. `on_status` comes once, before any piece of the
// body, with the final status (after redirects); every status is an answer. Returning
// false from either stops the transfer; get then reports the answer as stopped.
struct AnswerReader {
  std::function<bool(std::uint16_t status)> on_status;
  std::function<bool(std::span<const std::uint8_t> piece)> on_piece;
};

struct Answer {
  std::uint16_t status = 0;
  bool stopped = false;  // a reader's callback stopped the transfer
};

class HttpAgent {
 public:
  explicit HttpAgent(HttpAgentSettings settings);
  HttpAgent(HttpAgent&&) noexcept;
  HttpAgent& operator=(HttpAgent&&) noexcept;
  ~HttpAgent();

  // A GET of `address` with no body and the extra `headers` ("Name: value"). A failure to
  // connect, to verify the peer or to receive the whole answer is `Network` with curl's text;
  // a set `cancel` flag, polled while the transfer runs (also while it waits for bytes), ends
  // it as `Cancelled`.
  [[nodiscard]] std::expected<Answer, UpdateError> get(std::string_view address, const AnswerReader& reader,
                                                       const std::atomic<bool>* cancel = nullptr,
                                                       std::span<const std::string_view> headers = {});

  const HttpAgentSettings& settings() const { return settings_; }

 private:
  struct Handle;
  HttpAgentSettings settings_;
  std::unique_ptr<Handle> handle_;
};

// The agent with the application's connection settings and this User-Agent; `ca_file`
// replaces the system's certificates (tests and benchmarks only).
HttpAgent build_http_agent(std::string_view user_agent, bool allow_local_http,
                           std::optional<std::filesystem::path> ca_file = std::nullopt);

}  // namespace sound_app::net
