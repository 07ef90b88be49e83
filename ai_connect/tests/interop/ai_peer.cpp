// Both ends of AI Connect in one test program, since each end checks that the
// other runs the same executable:
//   ai_peer --mcp [--start-wait-ms N] [--call-limit-ms N]   the real bridge
//   ai_peer --serve                                          the real socket server
// with a scripted session that answers until standard input ends.

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ai_connect/ai_server.h"
#include "ai_connect/mcp_bridge.h"
#include "platform/standard_streams.h"

namespace {

using namespace sound_app::ai_connect;

// Both modes use this one identity, so the bridge and the server look for each other under the
// same bundle id.
const ServerIdentity kIdentity{"zorvik-sound", "Orvandel", "hu.zorvik.sound", "1.2.1"};

// Returns the value after the first match of flag that has a readable number. A flag in last place
// has no value and gives the fallback, as does text that does not start with a number.
std::chrono::milliseconds flag_ms(const std::vector<std::string_view>& arguments, std::string_view flag,
                                  std::chrono::milliseconds fallback) {
  for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
    long long value = 0;
    if (arguments[i] == flag &&
        std::from_chars(arguments[i + 1].data(), arguments[i + 1].data() + arguments[i + 1].size(), value).ec ==
            std::errc()) {
      return std::chrono::milliseconds(value);
    }
  }
  return fallback;
}

// Picks the outcome by tool name: silence, an error, or a success that echoes client, tool and
// arguments, so the test driving this program can see what arrived.
std::optional<ToolReply> scripted_reply(const ToolCall& call) {
  if (call.tool == "export_audio") {
    return std::nullopt;  // never answered
  }
  if (call.tool == "get_loudness") {
    return ToolError{ToolErrorCode::Busy, "Orvandel is waiting for the user in another window."};
  }
  base::json::Value data = base::json::Value::object();
  data["client"] = call.client;
  data["tool"] = call.tool;
  data["args"] = call.args;
  return ToolOutput{"2 tracks.", data, std::nullopt};
}

// Start-up failures return 1 before "listening" is printed, so a driver that waits for that line
// knows the socket is ready.
int serve() {
  std::optional<AiPaths> paths = AiPaths::for_app(kIdentity.bundle_id);
  auto expected = ExpectedProgram::current();
  if (!paths || !expected) {
    return 1;
  }
  auto [sender, receiver] = base::make_channel<AiEvent>();
  auto server = AiServer::start(*paths, kIdentity, *expected, std::move(sender));
  if (!server) {
    std::fprintf(stderr, "could not start: %s\n", server.error().c_str());
    return 1;
  }
  // Answers calls on its own thread, because the main one blocks on standard input. The loop ends
  // when receive() returns nothing.
  std::thread session([receiver = std::move(receiver)]() mutable {
    std::vector<ToolCall> held;
    while (std::optional<AiEvent> event = receiver.receive()) {
      if (auto* call = std::get_if<AiEvent::Call>(&event->value)) {
        if (std::optional<ToolReply> reply = scripted_reply(call->call)) {
          (void)call->call.reply.send(std::move(*reply));
        } else {
          // Keeps the call and its reply end alive, so the caller meets real silence and its own
          // time limit decides.
          held.push_back(std::move(call->call));
        }
      }
    }
  });
  std::puts("listening");
  // Standard output to a pipe is buffered in full, so without the flush the waiting driver would
  // not see the line.
  std::fflush(stdout);
  char byte = 0;
  // What is typed does not matter; only the end of input or a read error ends the loop.
  while (::read(STDIN_FILENO, &byte, 1) > 0) {
  }
  (*server)->stop();
  // The session and the connection threads may still wait on each other.
  session.detach();
  ::_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  platform::prepare_standard_streams();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (!arguments.empty() && arguments[0] == "--serve") {
    return serve();
  }
  if (!arguments.empty() && arguments[0] == "--mcp") {
    McpBridgeOptions options;
    options.bridge.app_start_wait = flag_ms(arguments, "--start-wait-ms", kAppStartWait);
    options.bridge.app_start_poll = std::chrono::milliseconds(50);
    // The bridge must not launch an app here; it can only wait, up to --start-wait-ms, for a
    // --serve process started separately.
    options.bridge.start_app = [] {};
    options.call_time_limit = flag_ms(arguments, "--call-limit-ms", kCallTimeLimit);
    return run_mcp_bridge(kIdentity, options);
  }
  std::fputs("usage: ai_peer --mcp [--start-wait-ms N] [--call-limit-ms N] | --serve\n", stderr);
  // 2 marks wrong usage, apart from the 1 that serve() returns when it cannot start.
  return 2;
}
