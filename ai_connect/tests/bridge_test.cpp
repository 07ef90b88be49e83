/*
 * Tests how a Bridge forwards tool calls to the application over a local socket, and what it
 * answers when the application is absent, restarts, stops or sends something unexpected. Most
 * tests run a real AiServer in the same process, with a scripted session behind it that echoes
 * each call or holds it open. The others use a bare listener that writes chosen messages by hand.
 * The rule behind many of them is that a call which may have reached the application is never sent
 * a second time, so they count calls and connections as well as reading the reply.
 */
#include "ai_connect/bridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "ai_connect/ai_files.h"
#include "ai_connect/ai_server.h"
#include "ai_connect/frames.h"
#include "ai_connect/local_socket.h"
#include "ai_connect/tests/scripted_session.h"
#include "ai_connect/tests/server_fixture.h"
#include "base/testing/temp_folder.h"

namespace sound_app::ai_connect {
namespace {

using testing::ScriptedSession;
using testing::test_identity;

constexpr std::string_view kNotListening = "Orvandel is not listening. Ask the user to open Orvandel";
// Given when the call had already gone out, so its effect is unknown. That is why it asks for a
// check of the document, while kNotListening only asks for the application to be opened.
constexpr std::string_view kStopped =
    "Orvandel stopped answering while the request ran; check the document before trying again.";

// Puts both kinds of reply into one line, such as "off: ..." or "ok: ...", so that a single
// comparison checks kind and text, and a mismatch prints the whole reply.
std::string shown(const ToolReply& reply) {
  if (const auto* output = std::get_if<ToolOutput>(&reply)) {
    return "ok: " + output->text;
  }
  const auto& error = std::get<ToolError>(reply);
  return std::string(code_name(error.code)) + ": " + error.message;
}

ToolReply echo(const ToolCall& call) {
  return ToolOutput{call.tool + " for " + call.client, call.args, std::nullopt};
}

class BridgeTest : public ::testing::Test {
 protected:
  // Client and server run in this one test process, so the program each expects at the other end
  // is the test's own.
  ExpectedProgram self() const { return *ExpectedProgram::current(); }

  void start_server() {
    auto server = AiServer::start(paths_, test_identity(), self(), session_.sender());
    ASSERT_TRUE(server.has_value()) << server.error();
    server_ = std::move(*server);
  }
  void TearDown() override {
    if (server_) {
      server_->stop();
    }
  }
  // The short times keep the tests that find no server quick, yet leave room for one that starts
  // 100 ms into the wait.
  std::unique_ptr<Bridge> make_bridge(std::function<void()> start_app = {}) {
    return std::make_unique<Bridge>(test_identity(), paths_, self(),
                                    BridgeOptions{std::chrono::milliseconds(600), std::chrono::milliseconds(20),
                                                  std::move(start_app)});
  }

  base::testing::TempFolder folder_;
  AiPaths paths_ = AiPaths::in(folder_ / "d");
  // Counted by the script while the test's thread polls it, hence atomic. It stands before
  // session_, whose script uses it, so it is destroyed after it.
  std::atomic<int> held_{0};
  // Returning nothing leaves the call without a reply. An export_audio call therefore stays
  // pending until the test breaks the connection, and held_ tells when it has arrived.
  ScriptedSession session_{[this](const ToolCall& call) -> std::optional<ToolReply> {
    if (call.tool == "export_audio") {
      ++held_;
      return std::nullopt;
    }
    return echo(call);
  }};
  std::shared_ptr<AiServer> server_;
};

TEST_F(BridgeTest, CallsAreForwardedOnOneConnection) {
  start_server();
  auto bridge = make_bridge();
  for (int i = 0; i < 3; ++i) {
    // The line break in the client's name must be gone when the call arrives, as the echoed name
    // shows.
    EXPECT_EQ(shown(bridge->forward_tool_call("Claude\n", "list_tracks", {{"n", i}})), "ok: list_tracks for Claude");
  }
  const auto seen = session_.calls_seen();
  ASSERT_EQ(seen.size(), 3u);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // Ids start at 1 and go up by one on a connection, so the call with n = 0 has id 1.
    EXPECT_EQ(seen[i].id, i + 1);
    EXPECT_EQ(seen[i].args, base::json::Value({{"n", i}}));
    EXPECT_EQ(seen[i].connection, 1u);
  }
}

TEST_F(BridgeTest, NotRunningStartsTheAppAndWaits) {
  int started = 0;
  // The callback only counts and starts nothing, so the bridge waits in vain and then gives up.
  auto bridge = make_bridge([&] { ++started; });
  EXPECT_EQ(shown(bridge->forward_tool_call("c", "app_status", base::json::Value::object())),
            "off: " + std::string(kNotListening));
  EXPECT_EQ(started, 1);
  // A missing or empty secret counts as not running too.
  std::filesystem::create_directories(paths_.folder);
  base::testing::write_file(paths_.secret_file, " \n");
  EXPECT_EQ(shown(bridge->forward_tool_call("c", "app_status", base::json::Value::object())),
            "off: " + std::string(kNotListening));
  // Each call that finds no application asks for a start again, but only once, however often it
  // retries during its wait.
  EXPECT_EQ(started, 2);
}

TEST_F(BridgeTest, AppStartedDuringTheWaitAnswers) {
  std::jthread starter;
  auto bridge = make_bridge([&] {
    // The callback must return at once for the bridge to go on waiting, so the late start runs on
    // a thread of its own. That thread is joined at the end of the test, before TearDown looks at
    // server_.
    starter = std::jthread([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      start_server();
    });
  });
  EXPECT_EQ(shown(bridge->forward_tool_call("c", "app_status", nullptr)), "ok: app_status for c");
}

// The bridge still holds the connection to the stopped server. It has to notice this and connect
// anew within the call, without reporting an error.
TEST_F(BridgeTest, RestartedAppIsReachedWithinTheSameCall) {
  start_server();
  auto bridge = make_bridge();
  EXPECT_EQ(shown(bridge->forward_tool_call("c", "list_clips", nullptr)), "ok: list_clips for c");
  server_->stop();
  start_server();
  EXPECT_EQ(shown(bridge->forward_tool_call("c", "list_clips", nullptr)), "ok: list_clips for c");
  // Two calls in all: the second list_clips was delivered once, over the second connection, and
  // not repeated there.
  EXPECT_EQ(session_.calls(), 2u);
  EXPECT_EQ(session_.connections(), 2);
}

TEST_F(BridgeTest, InterruptedCallIsNotSentAgain) {
  start_server();
  auto bridge = make_bridge();
  EXPECT_EQ(shown(bridge->forward_tool_call("c", "app_status", nullptr)), "ok: app_status for c");
  auto pending = std::async(std::launch::async, [&] { return bridge->forward_tool_call("c", "export_audio", nullptr); });
  // Waits until the session holds the call. An interrupt before that could hit a call not yet
  // sent, which is a different case.
  while (held_ == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  bridge->interrupt();
  EXPECT_EQ(shown(pending.get()), "off: " + std::string(kStopped));
  EXPECT_EQ(held_.load(), 1);
  // One app_status and one export_audio; a resend would make it three.
  EXPECT_EQ(session_.calls(), 2u);
  // The next call connects anew.
  EXPECT_EQ(shown(bridge->forward_tool_call("c", "list_markers", nullptr)), "ok: list_markers for c");
}

TEST_F(BridgeTest, AppGoingAwayDuringACallIsNotSentAgain) {
  start_server();
  auto bridge = make_bridge();
  auto pending = std::async(std::launch::async, [&] { return bridge->forward_tool_call("c", "export_audio", nullptr); });
  while (held_ == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The same rule as for an interrupt, but here the other end closes the connection. The count of
  // calls stays 1.
  server_->stop();
  EXPECT_EQ(shown(pending.get()), "off: " + std::string(kStopped));
  EXPECT_EQ(session_.calls(), 1u);
}

TEST_F(BridgeTest, OversizedCallKeepsTheConnection) {
  start_server();
  auto bridge = make_bridge();
  // The string alone is as long as the largest frame, so with the quotes and the tool's name
  // around it the message is over the limit. Only this call fails; the next one goes out on the
  // same connection.
  EXPECT_EQ(shown(bridge->forward_tool_call("c", "app_status", {{"k", std::string(kMaxClientFrame, 'x')}})),
            "too_large: The arguments are too large.");
  EXPECT_EQ(shown(bridge->forward_tool_call("c", "app_status", nullptr)), "ok: app_status for c");
  EXPECT_EQ(session_.connections(), 1);
}

TEST_F(BridgeTest, RefusalsAnswerOff) {
  start_server();
  std::vector<std::unique_ptr<Bridge>> bridges;
  // The bridges are kept in the vector so that their four connections stay open. The fifth is then
  // one too many, and its user is told so instead of being asked to open the application.
  for (int i = 0; i < 4; ++i) {
    bridges.push_back(make_bridge());
    EXPECT_EQ(shown(bridges.back()->forward_tool_call("c", "app_status", nullptr)), "ok: app_status for c");
  }
  auto fifth = make_bridge();
  EXPECT_EQ(shown(fifth->forward_tool_call("c", "app_status", nullptr)), "off: Too many assistants are connected.");
}

// A scripted application on the socket, for replies the real server never sends.
class FakeAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto listener = open_ai_listener(paths_);
    ASSERT_TRUE(listener.has_value());
    listener_ = std::move(*listener);
  }
  // Accepts one connection, welcomes it and hands it to `script`.
  std::jthread serve_once(std::function<void(const base::File&, const Call&)> script) {
    // The order follows the exchange: the client's first message, the welcome, then a single call.
    // If a step fails the thread ends without running the script. The returned thread joins when
    // it is destroyed, so it cannot outlive the listener in the fixture.
    return std::jthread([this, script = std::move(script)] {
      auto connection = accept_local(listener_.socket.fd());
      if (!connection || !read_client_message(connection->fd())) {
        return;
      }
      (void)write_server_message(connection->fd(), Welcome{"Orvandel", "1.2.1"});
      auto message = read_client_message(connection->fd());
      if (message && std::holds_alternative<Call>(*message)) {
        script(*connection, std::get<Call>(*message));
      }
    });
  }

  base::testing::TempFolder folder_;
  AiPaths paths_ = AiPaths::in(folder_ / "d");
  AiListener listener_;
};

TEST_F(FakeAppTest, RepliesToOtherCallsAreSkipped) {
  // The stale reply goes first, under an id that was never given out. A bridge that took the next
  // message as its answer would return "stale".
  std::jthread app = serve_once([](const base::File& connection, const Call& call) {
    (void)write_server_message(connection.fd(), Reply{call.id + 7, ToolOutput{"stale", std::nullopt, std::nullopt}});
    (void)write_server_message(connection.fd(), Reply{call.id, ToolOutput{"mine", std::nullopt, std::nullopt}});
  });
  Bridge bridge(test_identity(), paths_, *ExpectedProgram::current(), {});
  EXPECT_EQ(shown(bridge.forward_tool_call("c", "app_status", nullptr)), "ok: mine");
}

TEST_F(FakeAppTest, WelcomeInsteadOfAReplyEndsTheCall) {
  // The call has been read by now, so the bridge must treat the wrong message as a lost connection
  // and not send the call again.
  std::jthread app = serve_once([](const base::File& connection, const Call&) {
    (void)write_server_message(connection.fd(), Welcome{"Orvandel", "1.2.1"});
  });
  Bridge bridge(test_identity(), paths_, *ExpectedProgram::current(), {});
  EXPECT_EQ(shown(bridge.forward_tool_call("c", "app_status", nullptr)), "off: " + std::string(kStopped));
}

TEST(ConnectOutcomeTest, PathTooLongIsAFailureNotAShortenedPath) {
  base::testing::TempFolder folder;
  // A folder name of 120 characters is fine for the file system but makes the path too long for a
  // Unix socket address, which holds 108 bytes on Linux and 104 on macOS.
  const AiPaths paths = AiPaths::in(folder / std::string(120, 'p'));
  std::filesystem::create_directories(paths.folder);
  // The secret must be there and not empty, or the bridge would answer that the application is not
  // listening and never get as far as the socket's path.
  base::testing::write_file(paths.secret_file, "abc");
  Bridge bridge(test_identity(), paths, *ExpectedProgram::current(), {});
  EXPECT_EQ(shown(bridge.forward_tool_call("c", "app_status", nullptr)),
            "failed: Could not reach Orvandel: " + base::IoError::from_errno(ENAMETOOLONG).message());
}

}  // namespace
}  // namespace sound_app::ai_connect
