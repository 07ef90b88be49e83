#pragma once

// The application's end of AI Connect: the socket server that accepts bridges,
// checks them in a handshake and serves their calls, handing each call to the
// AI Connect session as an AiEvent.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "ai_connect/ai_event.h"
#include "ai_connect/ai_files.h"
#include "ai_connect/identity.h"
#include "ai_connect/peer_check.h"
#include "base/clock.h"
#include "base/file.h"
#include "base/secret.h"

namespace sound_app::ai_connect {

inline constexpr std::size_t kMaxConnections = 4;
inline constexpr std::chrono::milliseconds kAcceptRetryDelay{50};
inline constexpr std::chrono::milliseconds kRefuseDrainTimeout{2000};
inline constexpr std::size_t kRefuseDrainLimit = 262'148;
inline constexpr std::chrono::milliseconds kHelloTimeout{5000};
inline constexpr std::size_t kMaxToolName = 64;
inline constexpr std::size_t kMaxArgsBytes = 65'536;

// What tests may change; the application keeps the defaults.
struct AiServerOptions {
  std::chrono::milliseconds hello_timeout = kHelloTimeout;
  const base::Clock* clock = &base::system_clock();  // the rate limit's clock
};

class AiServer : public std::enable_shared_from_this<AiServer> {
 public:
  // Opens the listener and the secret (see open_ai_listener) and starts the
  // thread "ai-connect-accept". The error is a text for the log.
  [[nodiscard]] static std::expected<std::shared_ptr<AiServer>, std::string> start(
      const AiPaths& paths, ServerIdentity identity, ExpectedProgram expected, AiEventSender events,
      AiServerOptions options = {});

  AiServer(AiListener listener, AiPaths paths, ServerIdentity identity, ExpectedProgram expected,
           AiEventSender events, AiServerOptions options);
  ~AiServer();
  AiServer(const AiServer&) = delete;
  AiServer& operator=(const AiServer&) = delete;

  // Removes the secret, closes every registered connection, wakes and ends the
  // accept loop and removes the socket file. Safe to call more than once and
  // from any thread.
  void stop();

 private:
  void accept_loop();
  void handshake(base::File connection);
  void serve(const base::File& connection, std::uint64_t connection_id, const std::string& client);
  bool registered(std::uint64_t connection_id, const base::File& connection);
  void unregister(std::uint64_t connection_id);

  base::File listener_;
  AiPaths paths_;
  base::Secret secret_;
  ExpectedProgram expected_;
  ServerIdentity identity_;
  AiEventSender events_;
  AiServerOptions options_;
  std::mutex registry_mutex_;
  std::map<std::uint64_t, base::File> registry_;
  std::atomic<std::uint64_t> next_connection_id_{1};
  std::atomic<bool> stopping_{false};
};

// Answers a connection with a refusal, drains what the peer still sends for at
// most 2 s or 262,148 bytes, and closes it.
void refuse_connection(base::File connection, const std::string& message);

}  // namespace sound_app::ai_connect
