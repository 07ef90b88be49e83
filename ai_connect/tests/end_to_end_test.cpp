// An assistant's call all the way through: the --mcp bridge on a pair of
// pipes, the socket, the app's server and the real session over a scripted
// editor window, in this one program (each end checks that the other runs
// the same executable).

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <thread>

#include "ai_connect/mcp_bridge.h"
#include "ai_connect/tests/live_session.h"
#include "ai_connect/tests/tool_tabs.h"
#include "base/json/parse.h"
#include "texts/lookup.h"
#include "texts/tests/language_guard.h"
#include "ui/test/input.h"

namespace sound_app::ai {
namespace {

// Owns both descriptors of one pipe. An end that is closed becomes -1, so closing it early and
// again in the destructor does nothing the second time; a copy would close the same numbers twice,
// hence no copying.
class Pipe {
 public:
  Pipe() { EXPECT_EQ(::pipe(ends_), 0); }
  ~Pipe() {
    close_read();
    close_write();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int read_end() const { return ends_[0]; }
  int write_end() const { return ends_[1]; }
  void close_read() { close_end(0); }
  void close_write() { close_end(1); }

 private:
  void close_end(int which) {
    if (ends_[which] >= 0) ::close(ends_[which]);
    ends_[which] = -1;
  }
  int ends_[2] = {-1, -1};
};

using Result = std::pair<std::string, bool>;

// The test thread plays both the assistant and the app's main thread, while the bridge runs on a
// thread of its own. Every wait therefore has to go through live_.pump_until, or the app could not
// answer.
class EndToEnd : public ::testing::Test {
 protected:
  EndToEnd() {
    // The assertions compare English wording, so the language is fixed before anything is shown.
    l10n::ui_language.store(static_cast<std::uint8_t>(l10n::Language::en));
    live_.editor->open.push_back(testing::silent_file_tab(240'000, "take.wav", {}, 0.25f));
    live_.editor->active = 0;
    live_.turn(true);
    ai_connect::McpBridgeOptions options;
    // With no wait and a start_app that does nothing, a call made while the app is off is answered
    // at once instead of waiting for a launch.
    options.bridge.app_start_wait = std::chrono::milliseconds(0);
    options.bridge.start_app = [] {};
    options.input = to_bridge_.read_end();
    options.output = from_bridge_.write_end();
    bridge_ = std::thread([options = std::move(options)]() mutable {
      (void)ai_connect::run_mcp_bridge(testing::session_identity(), std::move(options));
    });
    // MCP's opening handshake: initialize carries an id and its answer is awaited, while the
    // initialized notification has none, so nothing is read after it.
    send(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"Claude","version":"1"}}})");
    EXPECT_TRUE(response().has_value());
    send(R"({"jsonrpc":"2.0","method":"notifications/initialized"})");
  }
  ~EndToEnd() override {
    // Closing the write end gives the bridge end of input, which lets its thread finish. Joining
    // first would wait forever.
    to_bridge_.close_write();
    bridge_.join();
  }

  void send(std::string_view line) {
    const std::string text = std::string(line) + "\n";
    EXPECT_EQ(::write(to_bridge_.write_end(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // args is pasted in as it is, so it must already be JSON text. The doubled braces are fmt's
  // escape for single ones.
  void call(int id, std::string_view tool, std::string_view args) {
    send(fmt::format(R"({{"jsonrpc":"2.0","id":{},"method":"tools/call","params":{{"name":"{}","arguments":{}}}}})", id,
                     tool, args));
  }

  // The next line the bridge writes, the app's main queue running meanwhile.
  std::optional<base::json::Value> response() {
    const bool ready = live_.pump_until([&] {
      // One read can bring more than one line. The rest stays in pending_, and the next call finds
      // it here without touching the pipe.
      if (pending_.find('\n') != std::string::npos) return true;
      pollfd readable{from_bridge_.read_end(), POLLIN, 0};
      // A zero timeout keeps this from blocking, since the same thread has to go on running the
      // app's queue.
      if (::poll(&readable, 1, 0) != 1) return false;
      char chunk[4096];
      const ssize_t got = ::read(from_bridge_.read_end(), chunk, sizeof chunk);
      if (got > 0) pending_.append(chunk, static_cast<std::size_t>(got));
      return pending_.find('\n') != std::string::npos;
    });
    if (!ready) return std::nullopt;
    const std::size_t end = pending_.find('\n');
    auto parsed = base::json::parse(pending_.substr(0, end));
    pending_.erase(0, end + 1);
    if (!parsed) return std::nullopt;
    return std::move(*parsed);
  }
  // The tool result's text and whether it is an error.
  Result result() {
    const std::optional<base::json::Value> line = response();
    // A JSON-RPC error has no "result" member, so it shows up as this pair and fails the
    // comparison with a readable value.
    if (!line || !line->contains("result")) return Result("no result", true);
    const base::json::Value& result = (*line)["result"];
    return Result(result["content"][0]["text"].get<std::string>(), result["isError"].get<bool>());
  }
  bool asking() {
    return live_.pump_until([&] { return live_.harness.find("ai-allow-once") != nullptr; });
  }
  std::vector<std::string> step_labels() { return testing::step_labels(live_.editor->open[0]); }

  l10n::testing::UiLanguageGuard language_;
  testing::LiveSession live_;
  Pipe to_bridge_;
  Pipe from_bridge_;
  std::string pending_;
  std::thread bridge_;
};

TEST_F(EndToEnd, DenyAllowOnceAndTurningOff) {
  call(2, "cut_range", R"({"start":0,"end":1})");
  ASSERT_TRUE(asking());
  EXPECT_EQ(live_.harness.text("ai-approval-heading"), "Claude wants to do this");
  ui::test::click(live_.harness, "ai-deny");
  EXPECT_EQ(result(), (Result("The user did not allow this.", true)));
  // A refused cut leaves no step in the history; only the opening is there.
  EXPECT_EQ(step_labels(), std::vector<std::string>{"Opened"});

  call(3, "cut_range", R"({"start":0,"end":1})");
  ASSERT_TRUE(asking());
  ui::test::click(live_.harness, "ai-allow-once");
  EXPECT_EQ(result(), (Result("Done.", false)));
  EXPECT_EQ(step_labels(), (std::vector<std::string>{"Opened", "Delete (AI)"}));
  // Second 0 to 1 at 48,000 frames a second removes 48,000 of 240,000 frames, leaving 192,000.
  EXPECT_EQ(live_.editor->open[0].sound_file()->audio->frames(), 240'000u - 48'000u);

  call(4, "select_range", R"({"start":0,"end":1})");
  ASSERT_TRUE(asking());
  // The app is turned off while the question is still open, so the bridge has sent the request but
  // has no answer to pass on. The call after it finds nobody listening and gets the other message.
  live_.turn(false);
  EXPECT_EQ(result(), (Result(
                          "Orvandel stopped answering while the request ran; check the document before trying again.",
                          true)));
  call(5, "app_status", "{}");
  EXPECT_EQ(result(), (Result("Orvandel is not listening. Ask the user to open Orvandel", true)));
  EXPECT_TRUE(live_.editor->selections.empty());
}

}  // namespace
}  // namespace sound_app::ai
