#pragma once

// The bridge process's side of a tool call: one connection to the application,
// calls forwarded one at a time, the application started when it is not running.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "ai_connect/identity.h"
#include "ai_connect/peer_check.h"
#include "ai_connect/tool_reply.h"
#include "base/file.h"
#include "base/json/value.h"

namespace sound_app::ai_connect {

inline constexpr std::chrono::milliseconds kAppStartWait{20'000};
inline constexpr std::chrono::milliseconds kAppStartPoll{500};

struct BridgeOptions {
  std::chrono::milliseconds app_start_wait = kAppStartWait;
  std::chrono::milliseconds app_start_poll = kAppStartPoll;
  // Starts the application when a call finds it not running.
  std::function<void()> start_app;
};

class Bridge {
 public:
  Bridge(ServerIdentity identity, AiPaths paths, ExpectedProgram expected, BridgeOptions options);

  const ServerIdentity& identity() const { return identity_; }

  // Sends one call and waits for its reply, connecting (and starting the
  // application) first when needed. A call is sent again only when nothing of
  // it reached the application; once sent, a lost connection answers `off`.
  ToolReply forward_tool_call(std::string_view client, std::string_view tool, const base::json::Value& args);

  // Shuts the current connection down, so a forward waiting on it returns.
  void interrupt();

  // No further call connects or starts the application; the current one is interrupted.
  void close();

 private:
  // Connects into connection_, starting the application when it is not running;
  // an error reply when that does not work.
  std::optional<ToolError> connect(std::string_view client);
  void drop_connection();
  ToolError not_listening() const;

  ServerIdentity identity_;
  AiPaths paths_;
  ExpectedProgram expected_;
  BridgeOptions options_;
  std::atomic<bool> closed_{false};

  std::mutex connection_mutex_;  // held by a forward until its reply has arrived
  base::File connection_;
  std::uint64_t next_call_id_ = 1;

  std::mutex interrupt_mutex_;
  base::File interrupt_handle_;
};

}  // namespace sound_app::ai_connect
