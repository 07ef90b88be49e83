#pragma once

// The `--mcp` mode: serves MCP on standard input and output and forwards the
// tool calls to the running application.

#include <chrono>

#include "ai_connect/bridge.h"
#include "ai_connect/identity.h"
#include "ai_connect/mcp_server.h"

namespace sound_app::ai_connect {

struct McpBridgeOptions {
  BridgeOptions bridge;  // start_app empty: the application is started by start_app()
  std::chrono::milliseconds call_time_limit = kCallTimeLimit;
  int input = 0;   // standard input
  int output = 1;  // standard output, which carries JSON-RPC only
};

// Reads input lines until its end (or a failed write), answering each. Lines
// longer than kMaxMcpLine are skipped to their line feed.
void serve_mcp_lines(McpServer& server, int input);

// 0 once the MCP session has ended; 1 when it could not be set up (no home
// folder, no path of the executable).
int run_mcp_bridge(const ServerIdentity& identity, McpBridgeOptions options = {});

}  // namespace sound_app::ai_connect
