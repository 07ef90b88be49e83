#pragma once

// A small HTTPS server on 127.0.0.1 for the tests and benchmarks of the downloads. It listens on
// a port the system picks, with a certificate made when it starts, which clients trust only
// through its `ca_file`. Each path answers as scripted: a status, a body (text or a file),
// a redirect, a stall or an early close; unknown paths answer 404. Every connection is served
// on its own thread and closed after one answer.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sound_app::net::testing {

struct Route {
  std::uint16_t status = 200;
  std::string body;
  std::optional<std::filesystem::path> body_file;  // sent in place of `body`
  std::optional<std::string> location;             // a Location header, for redirects
  // After this many bytes of the body: close the connection (the announced length stays)...
  std::optional<std::uint64_t> close_after;
  // ...or send nothing more until the server stops.
  std::optional<std::uint64_t> stall_after;

  static Route answer(std::string body, std::uint16_t status = 200) {
    Route route;
    route.status = status;
    route.body = std::move(body);
    return route;
  }
  static Route file(std::filesystem::path path) {
    Route route;
    route.body_file = std::move(path);
    return route;
  }
  static Route redirect(std::string location, std::uint16_t status = 302) {
    Route route;
    route.status = status;
    route.location = std::move(location);
    return route;
  }
  Route closing_after(std::uint64_t bytes) && {
    close_after = bytes;
    return std::move(*this);
  }
  Route stalling_after(std::uint64_t bytes) && {
    stall_after = bytes;
    return std::move(*this);
  }
};

struct ServerSettings {
  // The name the certificate is made for: an IP address or a DNS name.
  std::string certificate_name = "127.0.0.1";
  // False: accept connections but never answer the TLS handshake.
  bool handshake = true;

  static ServerSettings for_name(std::string name) {
    ServerSettings settings;
    settings.certificate_name = std::move(name);
    return settings;
  }
  static ServerSettings without_handshake() {
    ServerSettings settings;
    settings.handshake = false;
    return settings;
  }
};

// Unsets the proxy variables of the environment, so that no test request leaves the machine.
void clear_proxy_environment();

// A loopback port on which nothing listens.
std::uint16_t closed_port();

class LoopbackHttpsServer {
 public:
  explicit LoopbackHttpsServer(ServerSettings settings = {});
  ~LoopbackHttpsServer();
  LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
  LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

  void route(std::string path, Route route);
  // "https://127.0.0.1:{port}{path}".
  std::string url(std::string_view path) const;
  std::uint16_t port() const;
  const std::filesystem::path& ca_file() const;
  // How many requests asked for the path so far.
  std::size_t requests(std::string_view path) const;
  // The request line and headers of the last request for the path, "" when none came.
  std::string last_request(std::string_view path) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace sound_app::net::testing
