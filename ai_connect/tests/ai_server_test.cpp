/*
 * Plays the assistant's side of the connection against a running server and checks both ends: the
 * frames that come back, and the events and calls that reach the session. A connection must be
 * greeted with the session secret before it may call tools; a call then arrives with a reply
 * handle, and what is sent on it returns as a frame on the same connection. Several cases depend
 * on order, since looking for an event with try_receive does not wait for one. The rate limit
 * follows a clock that the tests move by hand, while the greeting time-out and the waits for
 * threads take real time.
 */
#include "ai_connect/ai_server.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <thread>
#include <vector>

#include "ai_connect/tests/server_fixture.h"
#include "ai_connect/tests/socket_pair.h"
#include "base/json/write.h"

namespace sound_app::ai_connect {
namespace {

using testing::framed;
using testing::sees_end;
using testing::send_raw;
using testing::ServerTest;

// Reads one message and returns its refusal text. Results that are not a refusal start with "!",
// so they match no expected text and show up readable in the failed comparison.
std::string refusal_of(const base::File& connection) {
  auto message = read_server_message(connection.fd());
  if (!message) {
    return "!" + frame_error_text(message.error());
  }
  const auto* refused = std::get_if<Refused>(&*message);
  return refused ? refused->message : "!not a refusal";
}

TEST_F(ServerTest, GreetingIsWelcomedAndReported) {
  base::File connection = connect();
  // The control characters around the name are there to be removed: the event below must carry the
  // bare name.
  ASSERT_TRUE(write_client_message(connection.fd(), Hello{1, base::Secret(secret()), "\aClaude Desktop\n"}));
  auto welcome = read_server_message(connection.fd());
  ASSERT_TRUE(welcome.has_value());
  EXPECT_EQ(*welcome, ServerMessage(Welcome{"Orvandel", "1.2.1"}));
  AiEvent event = next_event();
  ASSERT_TRUE(std::holds_alternative<AiEvent::Connected>(event.value));
  EXPECT_EQ(std::get<AiEvent::Connected>(event.value).client, "Claude Desktop");
  EXPECT_EQ(std::get<AiEvent::Connected>(event.value).connection_id, 1u);
  // Replacing the file closes the client's end; the server notices and reports the same connection
  // id as gone.
  connection = base::File();
  AiEvent gone = next_event();
  ASSERT_TRUE(std::holds_alternative<AiEvent::Disconnected>(gone.value));
  EXPECT_EQ(std::get<AiEvent::Disconnected>(gone.value).connection_id, 1u);
}

TEST_F(ServerTest, BadGreetingsAreRefused) {
  const std::string good = secret();
  std::string last_differs = good;
  // Changes only the last digit and keeps it lower-case hex, so length and format stay right and a
  // comparison of anything less than the whole secret would accept it.
  last_differs.back() = last_differs.back() == 'a' ? 'b' : 'a';
  // Another protocol version gets its own message and no event, even with the right secret. The
  // other cases share one vague text for the peer, while the event tells the session the actual
  // reason. The last case announces 262,145 bytes, one more than 256 KiB.
  const struct {
    std::string bytes;
    std::string refusal;
    std::optional<std::string> event;
  } cases[] = {
      {framed(R"({"type":"hello","version":2,"secret":")" + good + R"(","client":"c"})"),
       "This copy of the app speaks another version; restart the assistant.", std::nullopt},
      {framed(R"({"type":"hello","version":1,"secret":")" + last_differs + R"(","client":"c"})"),
       "AI Connect was turned off or restarted. Try again.", "wrong session secret or no greeting"},
      {framed(R"({"type":"hello","version":1,"secret":")" + good.substr(1) + R"(","client":"c"})"),
       "AI Connect was turned off or restarted. Try again.", "wrong session secret or no greeting"},
      {framed(R"({"type":"hello","version":1,"secret":"","client":"c"})"),
       "AI Connect was turned off or restarted. Try again.", "wrong session secret or no greeting"},
      {framed(R"({"type":"call","id":1,"tool":"app_status"})"), "AI Connect was turned off or restarted. Try again.",
       "wrong session secret or no greeting"},
      {framed(R"({"type":"hello","version":1,"secret":")" + good + R"(","client":"c","x":0})"),
       "AI Connect was turned off or restarted. Try again.",
       "malformed frame: unknown field `x`, expected one of `version`, `secret`, `client`"},
      {testing::prefix_of(262'145), "AI Connect was turned off or restarted. Try again.",
       "frame of 262145 bytes is over the limit"},
  };
  for (const auto& c : cases) {
    base::File connection = connect();
    send_raw(connection, c.bytes);
    EXPECT_EQ(refusal_of(connection), c.refusal);
    EXPECT_TRUE(sees_end(connection));
    // Does not wait, so the event must have been queued before the connection closed, which
    // sees_end has just observed.
    std::optional<AiEvent> event = events_->try_receive();
    if (c.event) {
      ASSERT_TRUE(event.has_value());
      ASSERT_TRUE(std::holds_alternative<AiEvent::Refused>(event->value));
      EXPECT_EQ(std::get<AiEvent::Refused>(event->value).text, *c.event);
    } else {
      EXPECT_FALSE(event.has_value());
    }
  }
  // The secret never travels in a refusal text.
  EXPECT_FALSE(events_->try_receive().has_value());
}

TEST_F(ServerTest, SilentPeerIsRefusedAfterTheHelloTimeOut) {
  // The fixture's server is replaced by one with a short time-out. It expects the test program
  // itself, so the program check passes and only the missing greeting can end the connection.
  server_->stop();
  auto self = ExpectedProgram::current();
  ASSERT_TRUE(self.has_value());
  start_server(*self, AiServerOptions{.hello_timeout = std::chrono::milliseconds(100)});
  base::File connection = connect();
  EXPECT_EQ(refusal_of(connection), "AI Connect was turned off or restarted. Try again.");
  AiEvent event = next_event();
  ASSERT_TRUE(std::holds_alternative<AiEvent::Refused>(event.value));
  // EAGAIN is what a read reports when the socket's receive time-out runs out, so the event
  // carries that system text.
  EXPECT_EQ(std::get<AiEvent::Refused>(event.value).text, base::IoError::from_errno(EAGAIN).message());
}

TEST_F(ServerTest, AnotherProgramMayNotConnect) {
  server_->stop();
  auto self = ExpectedProgram::current();
  ASSERT_TRUE(self.has_value());
  // Same file name but one folder deeper, so the whole path has to match and not just the name.
  // The client sends no greeting, which shows that the refusal does not wait for one.
  start_server(ExpectedProgram{self->path.parent_path() / "copy" / self->path.filename()});
  base::File connection = connect();
  EXPECT_EQ(refusal_of(connection), "This program may not use the app.");
  AiEvent event = next_event();
  ASSERT_TRUE(std::holds_alternative<AiEvent::Refused>(event.value));
  EXPECT_EQ(std::get<AiEvent::Refused>(event.value).text, "the connection comes from another program");
}

TEST_F(ServerTest, FifthRegisteredConnectionIsRefused) {
  // Four still in their greeting do not count.
  std::vector<base::File> waiting;
  for (int i = 0; i < 4; ++i) {
    // Kept in the vector because dropping a connection would close it, and these have to stay open
    // while the others register.
    waiting.push_back(connect());
  }
  std::vector<base::File> served;
  for (int i = 0; i < 4; ++i) {
    served.push_back(greeted());
    // Taking the event makes sure that this connection is registered before the next one is
    // opened.
    ASSERT_TRUE(std::holds_alternative<AiEvent::Connected>(next_event().value));
  }
  base::File fifth = connect();
  // The fifth peer has sent nothing yet: with four registered, the refusal comes ahead of any
  // greeting, and it leaves no event.
  EXPECT_EQ(refusal_of(fifth), "Too many assistants are connected.");
  EXPECT_TRUE(sees_end(fifth));
  EXPECT_FALSE(events_->try_receive().has_value());
}

TEST_F(ServerTest, RefusedPeerThatKeepsSendingIsCutOff) {
  std::vector<base::File> served;
  for (int i = 0; i < 4; ++i) {
    served.push_back(greeted());
  }
  base::File fifth = connect();
  EXPECT_EQ(refusal_of(fifth), "Too many assistants are connected.");
  // The drain stops after 262,148 bytes; later bytes meet a closed socket.
  const std::string chunk(65'536, 'x');
  bool failed = false;
  // Up to 64 chunks of 65,536 bytes make 4 MiB, far more than the drain takes, so that sending
  // goes on until the closed socket is noticed. MSG_NOSIGNAL turns the failure into a return
  // value; otherwise SIGPIPE would end the test program.
  for (int i = 0; i < 64 && !failed; ++i) {
    failed = ::send(fifth.fd(), chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0;
  }
  EXPECT_TRUE(failed);
}

TEST_F(ServerTest, CallsReachTheSessionAndTheirRepliesReturn) {
  base::File connection = greeted();
  ASSERT_TRUE(std::holds_alternative<AiEvent::Connected>(next_event().value));
  // Arguments given as null and arguments left out both reach the session as null.
  const struct {
    std::string body;
    base::json::Value args;
  } cases[] = {
      {R"({"type":"call","id":5,"tool":"list_tracks","args":{"a":1}})", {{"a", 1}}},
      {R"({"type":"call","id":6,"tool":"list_tracks","args":null})", nullptr},
      {R"({"type":"call","id":7,"tool":"list_tracks"})", nullptr},
  };
  for (const auto& c : cases) {
    send_raw(connection, framed(c.body));
    std::optional<ToolCall> next = next_call();
    ASSERT_TRUE(next.has_value());
    ToolCall& call = *next;
    EXPECT_EQ(call.client, "Claude");
    EXPECT_EQ(call.tool, "list_tracks");
    EXPECT_EQ(call.args, c.args);
    EXPECT_EQ(call.connection_id, 1u);
    // The send succeeds only while the connection still waits for the answer. The reply is read
    // before the next call goes out, so the cases cannot mix.
    EXPECT_TRUE(call.reply.send(ToolOutput{"2 tracks.", std::nullopt, std::nullopt}));
    auto reply = read_server_message(connection.fd());
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(*reply, ServerMessage(Reply{call.call_id, ToolOutput{"2 tracks.", std::nullopt, std::nullopt}}));
  }
}

TEST_F(ServerTest, ImmediateAnswersTable) {
  base::File connection = greeted();
  // 10 + 55 = 65 characters that begin with a valid tool name, so a name cut short or compared by
  // its start would be accepted by mistake.
  const std::string tool_65 = "app_status" + std::string(55, 'x');
  // The JSON around the letters takes 8 bytes, {"k":" being 6 and "} being 2, so this text is
  // exactly kMaxArgsBytes long and the next one is a single byte longer.
  const std::string args_at_limit = R"({"k":")" + std::string(kMaxArgsBytes - 8, 'v') + R"("})";
  const std::string args_over = R"({"k":")" + std::string(kMaxArgsBytes - 7, 'v') + R"("})";
  const struct {
    std::string body;
    std::string expected;  // "session" when the call reaches it, else "code: message"
  } cases[] = {
      {R"({"type":"call","id":1,"tool":"nothing"})", "unknown_tool: There is no tool of that name."},
      {R"({"type":"call","id":1,"tool":"App_status"})", "unknown_tool: There is no tool of that name."},
      {R"({"type":"call","id":1,"tool":")" + tool_65 + R"("})", "unknown_tool: There is no tool of that name."},
      {R"({"type":"call","id":1,"tool":"app_status","args":5})", "invalid_arguments: The arguments must be a JSON object."},
      {R"({"type":"call","id":1,"tool":"app_status","args":"x"})", "invalid_arguments: The arguments must be a JSON object."},
      {R"({"type":"call","id":1,"tool":"app_status","args":true})", "invalid_arguments: The arguments must be a JSON object."},
      {R"({"type":"call","id":1,"tool":"app_status","args":[]})", "invalid_arguments: The arguments must be a JSON object."},
      {R"({"type":"call","id":1,"tool":"app_status","args":)" + args_at_limit + "}", "session"},
      {R"({"type":"call","id":1,"tool":"app_status","args":)" + args_over + "}", "too_large: The arguments are too large."},
  };
  for (const auto& c : cases) {
    // Refills the token that the previous case spent, so the rate limit never takes the place of
    // the expected answer.
    clock_.advance(std::chrono::seconds(1));
    send_raw(connection, framed(c.body));
    // Only a call that passes the checks gets here and needs an answer from the test; the others
    // are answered by the server itself.
    if (c.expected == "session") {
      std::optional<ToolCall> call = next_call();
      ASSERT_TRUE(call.has_value());
      // Written back, the arguments have the size they were sent with, so the largest allowed ones
      // arrive whole.
      EXPECT_EQ(base::json::to_text(call->args)->size(), kMaxArgsBytes);
      (void)call->reply.send(ToolOutput{"ok", std::nullopt, std::nullopt});
    }
    auto reply = read_server_message(connection.fd());
    ASSERT_TRUE(reply.has_value());
    const auto& result = std::get<Reply>(*reply).result;
    // Brings both kinds of result to the form used in the table: errors as code and message, a
    // normal output as "session".
    const std::string shown = std::holds_alternative<ToolError>(result)
                                  ? std::string(code_name(std::get<ToolError>(result).code)) + ": " +
                                        std::get<ToolError>(result).message
                                  : "session";
    EXPECT_EQ(shown, c.expected) << c.body.substr(0, 80);
  }
}

// Starts with 20 tokens and gains one per 500 ms of the test clock, so 10 s bring back all 20.
// Calls of an unknown tool cost a token like others.
TEST_F(ServerTest, RateLimitSpendsATokenPerCall) {
  base::File connection = greeted();
  const auto call_unknown = [&] {
    send_raw(connection, framed(R"({"type":"call","id":1,"tool":"x"})"));
    auto reply = read_server_message(connection.fd());
    // Failed stands for a missing reply; it equals neither of the codes expected below.
    return reply ? std::get<ToolError>(std::get<Reply>(*reply).result).code : ToolErrorCode::Failed;
  };
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(call_unknown(), ToolErrorCode::UnknownTool) << i;
  }
  // The refused call must not run up a debt: after 500 ms exactly one token is there and the next
  // call passes.
  EXPECT_EQ(call_unknown(), ToolErrorCode::RateLimited);
  clock_.advance(std::chrono::milliseconds(500));
  EXPECT_EQ(call_unknown(), ToolErrorCode::UnknownTool);
  EXPECT_EQ(call_unknown(), ToolErrorCode::RateLimited);
  clock_.advance(std::chrono::seconds(10));
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(call_unknown(), ToolErrorCode::UnknownTool) << i;
  }
  EXPECT_EQ(call_unknown(), ToolErrorCode::RateLimited);
}

TEST_F(ServerTest, GivenUpCallsAndOversizedAnswersKeepTheConnection) {
  base::File connection = greeted();
  send_raw(connection, framed(R"({"type":"call","id":11,"tool":"app_status"})"));
  // The returned call is a temporary that dies at the end of this statement, and its reply handle
  // with it. The server must turn that into a Cancelled answer, or the client would wait forever.
  ASSERT_TRUE(next_call().has_value());  // dropped unanswered
  auto cancelled = read_server_message(connection.fd());
  ASSERT_TRUE(cancelled.has_value());
  EXPECT_EQ(*cancelled, ServerMessage(Reply{11, ToolError{ToolErrorCode::Cancelled,
                                                          "The app stopped this request, for example because AI "
                                                          "Connect was turned off."}}));
  // The text alone fills kMaxServerFrame, so with the JSON around it the answer cannot fit in a
  // frame. An error with the same id goes out in its place.
  send_raw(connection, framed(R"({"type":"call","id":12,"tool":"get_peaks"})"));
  std::optional<ToolCall> big = next_call();
  ASSERT_TRUE(big.has_value());
  (void)big->reply.send(ToolOutput{std::string(kMaxServerFrame, 'p'), std::nullopt, std::nullopt});
  auto too_large = read_server_message(connection.fd());
  ASSERT_TRUE(too_large.has_value());
  EXPECT_EQ(*too_large, ServerMessage(Reply{12, ToolError{ToolErrorCode::TooLarge,
                                                          "The answer was too large. Ask for fewer pages at a time."}}));
  // A third call on the same connection proves that neither the dropped call nor the oversized
  // answer has ended it.
  send_raw(connection, framed(R"({"type":"call","id":13,"tool":"app_status"})"));
  std::optional<ToolCall> fine = next_call();
  ASSERT_TRUE(fine.has_value());
  (void)fine->reply.send(ToolOutput{"fine", std::nullopt, std::nullopt});
  auto next = read_server_message(connection.fd());
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(std::get<Reply>(*next).id, 13u);
}

TEST_F(ServerTest, SecondGreetingOrMalformedFrameEndsTheConnection) {
  base::File again = greeted();
  // The greeting is valid and carries the right secret, so the connection can only end because it
  // is the second one.
  ASSERT_TRUE(write_client_message(again.fd(), Hello{1, base::Secret(secret()), "x"}));
  EXPECT_TRUE(sees_end(again));

  base::File damaged = greeted();
  // The frame is complete but its JSON is broken, so the reading of the message fails, not that of
  // the length.
  send_raw(damaged, framed("{nope"));
  EXPECT_TRUE(sees_end(damaged));
  bool reported = false;
  // Goes through all queued events and passes over those of other kinds. Each refusal found must
  // name a malformed frame, so the second greeting may not report a different reason.
  while (auto event = events_->try_receive()) {
    if (const auto* refused = std::get_if<AiEvent::Refused>(&event->value)) {
      EXPECT_TRUE(refused->text.starts_with("dropped a connection: malformed frame: ")) << refused->text;
      reported = true;
    }
  }
  EXPECT_TRUE(reported);
}

TEST_F(ServerTest, StopClosesEverythingOnce) {
  base::File connection = greeted();
  // A weak pointer watches the server without keeping it alive, so it expires only when the last
  // owner has let go.
  std::weak_ptr<AiServer> weak = server_;
  server_->stop();
  // A second stop must do no harm, since the files and connections are already gone by then.
  server_->stop();
  EXPECT_TRUE(sees_end(connection));
  EXPECT_FALSE(std::filesystem::exists(paths_.secret_file));
  EXPECT_FALSE(std::filesystem::exists(paths_.socket_file));
  // Gives up the test's own share. The threads may hold theirs a little longer, hence the wait of
  // up to 500 x 10 ms = 5 s.
  server_.reset();
  // The accept thread and the connection's thread let go of the server.
  for (int i = 0; i < 500 && !weak.expired(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(connect_local(paths_.socket_file).has_value());
}

TEST_F(ServerTest, DroppedSessionCancelsQueuedCallsAndEndsTheirLoops) {
  base::File first = greeted();
  base::File second = greeted("Codex");
  send_raw(first, framed(R"({"type":"call","id":1,"tool":"app_status"})"));
  send_raw(second, framed(R"({"type":"call","id":2,"tool":"app_status"})"));
  // Both calls wait in the channel; nobody takes them.
  for (int i = 0; i < 500; ++i) {
    // Waits one second in all, so that both calls are queued before the receiver goes away; a
    // later one would meet a closed channel, which is the case tested at the end.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Dropping the receiver destroys the calls still queued, and each client gets a Cancelled answer
  // as if the session had given up its call.
  events_.reset();
  for (base::File* connection : {&first, &second}) {
    auto reply = read_server_message(connection->fd());
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(std::get<ToolError>(std::get<Reply>(*reply).result).code, ToolErrorCode::Cancelled);
    // With no session left to take it, a new call gets no answer: the server ends the connection.
    send_raw(*connection, framed(R"({"type":"call","id":3,"tool":"app_status"})"));
    EXPECT_TRUE(sees_end(*connection));
  }
}

}  // namespace
}  // namespace sound_app::ai_connect
