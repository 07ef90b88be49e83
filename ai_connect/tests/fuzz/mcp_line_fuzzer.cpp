// One input line to the MCP server: every answer is one line of JSON, and a
// request gets exactly one answer (a notification or a client's answer none).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ai_connect/mcp_server.h"
#include "base/json/parse.h"

namespace {

using namespace sound_app::ai_connect;
namespace json = base::json;

// Works out from the line alone how many answers the server owes. A blank line owes none; broken
// JSON or a wrong version owes one error. {"jsonrpc":"2.0","method":"x"} is a notification and
// owes none, with "id":1 added it owes one, and with the method 5 and no id it is an invalid
// request that owes one.
std::size_t answers_expected(std::string_view line) {
  if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
    return 0;
  }
  auto parsed = json::parse(line);
  if (!parsed || !parsed->is_object() || !parsed->contains("jsonrpc") || (*parsed)["jsonrpc"] != "2.0") {
    return 1;
  }
  const bool has_id = parsed->contains("id");
  const bool has_method = parsed->contains("method");
  if (!has_id && has_method && (*parsed)["method"].is_string()) {
    return 0;
  }
  if (has_id && !has_method && (parsed->contains("result") || parsed->contains("error"))) {
    return 0;
  }
  return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  // The server is handed one line at a time, so newlines in the input are removed first.
  std::erase(line, '\n');
  // Built once and shared by all inputs; its paths do not exist, so no app is reached.
  static const auto bridge = std::make_shared<Bridge>(
      ServerIdentity{"zorvik-sound", "Orvandel", "hu.zorvik.sound", "1.2.1"},
      AiPaths::in("/nonexistent/orvandel-fuzz"), ExpectedProgram{"/nonexistent"}, BridgeOptions{});
  std::mutex mutex;
  std::vector<std::string> written;
  {
    // Answers may come from another thread, so the callback and the checks below share the mutex.
    McpServer server(bridge, [&](std::string_view text) {
      const std::lock_guard lock(mutex);
      written.emplace_back(text);
      return true;
    });
    server.handle_line(line);
    const std::size_t expected = answers_expected(line);
    // Waits at least two seconds in all for a missing answer, and leaves on the first pass when
    // enough are there.
    for (int i = 0; i < 2000; ++i) {
      {
        const std::lock_guard lock(mutex);
        if (written.size() >= expected) {
          break;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::lock_guard lock(mutex);
    if (written.size() != expected) {
      std::abort();
    }
  }
  for (const std::string& text : written) {
    if (text.find('\n') != std::string::npos || !json::parse(text)) {
      std::abort();
    }
  }
  return 0;
}
