/*
 * Runs the MCP session: it cuts the input into lines, hands them to an McpServer and returns once
 * the input ends or the output fails. Setup builds the paths, the expected program and the bridge
 * first, since the server needs a finished bridge.
 */
#include "ai_connect/mcp_bridge.h"

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "ai_connect/app_launcher.h"
#include "base/file.h"
#include "base/file_logger.h"
#include "base/log.h"

namespace sound_app::ai_connect {

namespace {

constexpr std::string_view kLogTarget = "sound_app::ai_connect::mcp";

}  // namespace

void serve_mcp_lines(McpServer& server, int input) {
  std::string line;
  bool skipping = false;  // inside a line that has grown over the limit
  std::string chunk(65'536, '\0');
  while (!server.output_failed()) {
    // A read may end in the middle of a line. For "a\nb", "a" is handled at once and "b" stays in
    // `line` until a later chunk brings its line feed.
    const ssize_t got = ::read(input, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;
    }
    std::string_view rest(chunk.data(), static_cast<std::size_t>(got));
    while (!rest.empty() && !server.output_failed()) {
      const std::size_t feed = rest.find('\n');
      const std::string_view piece = rest.substr(0, feed);
      if (!skipping) {
        line += piece;
        // Dropping the text here keeps memory bounded by the limit plus one chunk. The error is
        // sent only when the line feed arrives, so an overlong line gets one answer.
        if (line.size() > kMaxMcpLine) {
          skipping = true;
          line.clear();
        }
      }
      if (feed == std::string_view::npos) {
        break;
      }
      rest.remove_prefix(feed + 1);
      if (skipping) {
        server.handle_overlong_line();
        skipping = false;
      } else {
        server.handle_line(line);
      }
      line.clear();
    }
  }
  // The input may end without a final line feed, and the last line still counts.
  if (skipping) {
    server.handle_overlong_line();
  } else if (!line.empty()) {
    server.handle_line(line);
  }
}

int run_mcp_bridge(const ServerIdentity& identity, McpBridgeOptions options) {
  // Logs go to standard error because standard output belongs to the protocol.
  base::log::install_logger(std::make_shared<base::log::StderrLogger>(), base::log::level_from_environment());
  std::optional<AiPaths> paths = AiPaths::for_app(identity.bundle_id);
  if (!paths) {
    ORV_LOG_ERROR(kLogTarget, "no home folder");
    return 1;
  }
  auto expected = ExpectedProgram::current();
  if (!expected) {
    ORV_LOG_ERROR(kLogTarget, "the path of this program is unknown: {}", expected.error());
    return 1;
  }
  if (!options.bridge.start_app) {
    options.bridge.start_app = start_app;
  }
  auto bridge = std::make_shared<Bridge>(identity, std::move(*paths), std::move(*expected), std::move(options.bridge));
  McpServer server(
      bridge, [output = options.output](std::string_view line) { return base::write_all_to(output, std::string(line) + '\n').has_value(); },
      options.call_time_limit);
  serve_mcp_lines(server, options.input);
  server.finish();
  return 0;
}

}  // namespace sound_app::ai_connect
