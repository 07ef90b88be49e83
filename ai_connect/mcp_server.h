#pragma once

// The bridge's MCP server: JSON-RPC 2.0, one message per line, offering the
// tool table and forwarding every tool call to the application.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ai_connect/bridge.h"
#include "ai_connect/tool_reply.h"
#include "base/json/value.h"

namespace sound_app::ai_connect {

inline constexpr std::chrono::seconds kCallTimeLimit{900};
inline constexpr std::size_t kMaxMcpLine = 4 * 1024 * 1024;

// Writes one message line (the line feed is the writer's); false when it failed.
using LineWriter = std::function<bool(std::string_view line)>;

// The MCP tool result of a reply: content, structured content, isError.
base::json::Value tool_result_from_reply(const ToolReply& reply);

// Hands one tool call to the application and waits for its reply (client name, tool, arguments).
using Forwarder =
    std::function<ToolReply(std::string_view client, std::string_view tool, const base::json::Value& args)>;

class McpServer {
 public:
  // Calls go to the bridge's forward_tool_call unless `forward` is given.
  McpServer(std::shared_ptr<Bridge> bridge, LineWriter write, std::chrono::milliseconds call_time_limit = kCallTimeLimit,
            Forwarder forward = {});
  ~McpServer();
  McpServer(const McpServer&) = delete;
  McpServer& operator=(const McpServer&) = delete;

  // One line of input, without its line feed.
  void handle_line(std::string_view line);
  // A line longer than kMaxMcpLine, skipped to its line feed.
  void handle_overlong_line();
  // The end of input: cuts the connection to the application and waits for the
  // calls still running; their results are not written.
  void finish();
  // Whether a write to the output failed, which ends the session.
  bool output_failed() const;

 private:
  struct RunningCall;

  void handle_request(const base::json::Value& id, std::string_view method, const base::json::Value& params);
  void call_tool(const base::json::Value& id, const base::json::Value& params);
  void finish_call(const std::shared_ptr<RunningCall>& call);
  void write_result(const base::json::Value& id, base::json::Value result);
  void write_error(const base::json::Value& id, int code, std::string message);
  void write_message(const base::json::Value& message);
  void reap_finished_calls();
  base::json::Value initialize(const base::json::Value& params);
  base::json::Value list_tools() const;
  std::string client_name(const base::json::Value& params) const;

  std::shared_ptr<Bridge> bridge_;
  Forwarder forward_;
  LineWriter write_;
  std::chrono::milliseconds call_time_limit_;

  mutable std::mutex write_mutex_;
  bool output_failed_ = false;
  bool finished_ = false;

  mutable std::mutex state_mutex_;
  std::string client_name_ = "AI";
  std::set<std::string> in_flight_;  // ids (as JSON text) whose answer is still wanted
  std::vector<std::shared_ptr<RunningCall>> calls_;
};

}  // namespace sound_app::ai_connect
