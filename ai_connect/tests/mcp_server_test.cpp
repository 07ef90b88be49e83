/*
 * Feeds JSON-RPC lines to an McpServer and compares what it writes, mostly character for
 * character. In the fixture a tool call goes from the server through a Bridge to an AiServer on
 * the same temporary paths, and from there to a scripted session whose reply comes back as a line
 * in Output. Tests that leave out start_app() see what the server answers with no app listening.
 * Tool calls are answered apart from handle_line(), so tests wait for a number of lines before
 * they compare. The later tests build their own server, to replace the forwarder, to call the
 * reply conversion alone or to read lines from a descriptor.
 */
#include "ai_connect/mcp_server.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "ai_connect/mcp_bridge.h"
#include "ai_connect/tests/scripted_session.h"
#include "ai_connect/tests/server_fixture.h"
#include "ai_connect/tools.h"
#include "base/json/parse.h"

namespace sound_app::ai_connect {
namespace {

using testing::ScriptedSession;
using testing::test_identity;

// The lines the server writes, as they come.
class Output {
 public:
  // Copies the line, since the view belongs to the caller. The true given back tells the server
  // that its output still works; the last test returns false here to end the session.
  bool write(std::string_view line) {
    const std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
    arrived_.notify_all();
    return true;
  }
  // Gives a copy of all lines so far, not just the new ones. After 30 seconds it returns whatever
  // is there without failing, so a caller that indexes the result must check its size first.
  std::vector<std::string> wait_for(std::size_t count) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::seconds(30), [&] { return lines_.size() >= count; });
    return lines_;
  }
  std::vector<std::string> lines() {
    const std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> lines_;
};

// Members are destroyed in reverse order, so the declaration order matters: `mcp_` writes into
// `output_` and comes after it, and `app_` sends to `session_` and comes after that. `session_` in
// turn counts in `held_`, which is declared before it.
class McpServerTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it; the test then goes on
  // with no app listening.
  void start_app() {
    auto server = AiServer::start(paths_, test_identity(), *ExpectedProgram::current(), session_.sender());
    ASSERT_TRUE(server.has_value()) << server.error();
    app_ = std::move(*server);
  }
  // The server with its bridge goes first, while the app and the output it uses still exist.
  // `app_` is empty in tests that never started it.
  void TearDown() override {
    mcp_.reset();
    if (app_) {
      app_->stop();
    }
  }
  // Builds the server at the first call and gives the same one afterwards. `limit` therefore
  // counts only the first time: a test that wants a short limit must call this before answer(),
  // which would otherwise build the server with the default.
  McpServer& mcp(std::chrono::milliseconds limit = kCallTimeLimit) {
    if (!mcp_) {
      auto bridge = std::make_shared<Bridge>(test_identity(), paths_, *ExpectedProgram::current(),
                                             BridgeOptions{std::chrono::milliseconds(0), std::chrono::milliseconds(10), {}});
      mcp_ = std::make_unique<McpServer>(bridge, [this](std::string_view line) { return output_.write(line); }, limit);
    }
    return *mcp_;
  }
  // Handles `line` and gives the one line answered.
  std::string answer(std::string_view line) {
    // The answer is taken by position: with 3 lines already there, it is the one at index 3. That
    // holds only if no earlier request still has an answer on its way, as a late line would be
    // mistaken for this one.
    const std::size_t before = output_.lines().size();
    mcp().handle_line(line);
    const auto lines = output_.wait_for(before + 1);
    return lines.size() > before ? lines[before] : "(nothing)";
  }

  base::testing::TempFolder folder_;
  AiPaths paths_ = AiPaths::in(folder_ / "d");
  std::atomic<int> held_{0};
  // Stands in for the app's tools. An empty optional leaves the call without a reply, which the
  // timeout and cancel tests need; `held_` counts such calls and is atomic because the test thread
  // reads it meanwhile. Tools not named here echo the client name and arguments, so a test can see
  // what arrived.
  ScriptedSession session_{[this](const ToolCall& call) -> std::optional<ToolReply> {
    if (call.tool == "export_audio") {
      ++held_;
      return std::nullopt;
    }
    if (call.tool == "get_loudness") {
      return ToolError{ToolErrorCode::Busy, "The app is waiting for the user."};
    }
    base::json::Value data = base::json::Value::object();
    data["client"] = call.client;
    data["args"] = call.args;
    return ToolOutput{"2 tracks.", data, std::nullopt};
  }};
  std::shared_ptr<AiServer> app_;
  Output output_;
  std::unique_ptr<McpServer> mcp_;
};

// No app is started, so these answers come from the bridge side alone, including the one for
// request 18, whose tool does exist. One server takes all requests in turn, so a repeated
// `initialize` must be answered as well.
TEST_F(McpServerTest, RequestLinesGetTheirExactAnswers) {
  const std::string instructions =
      "Tools that work in Orvandel, which must be running with AI Connect turned on. The user approves every change "
      "in Orvandel, and every change can be undone there.";
  // `id` is pasted in as raw JSON, so a string id brings its own quotes, as in "\"six\"". Four of
  // the versions asked for come back unchanged; 2026-07-28 and 1999-01-01 both come back as
  // 2025-11-25.
  const auto initialized = [&](std::string_view id, std::string_view version) {
    return R"({"jsonrpc":"2.0","id":)" + std::string(id) + R"(,"result":{"protocolVersion":")" + std::string(version) +
           R"(","capabilities":{"tools":{}},"serverInfo":{"name":"zorvik-sound","title":"Orvandel","version":"1.2.1"},"instructions":")" +
           instructions + R"("}})";
  };
  // Per-request metadata naming 2026-07-28 changes the methods on offer: `ping` is then refused,
  // and `subscriptions/listen` is accepted only with it. An unknown tool name, matched exactly in
  // case and spaces, gives a normal result with `isError`, while a missing name or arguments that
  // are no object give error -32602. Ids of a wrong type are answered with a null id, and so is a
  // wrong `jsonrpc` version even when its id is usable; a wrong method type keeps id 20.
  const struct {
    std::string request;
    std::string response;
  } cases[] = {
      {R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"c","version":"1"}}})",
       initialized("1", "2025-06-18")},
      {R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":{"protocolVersion":"2024-11-05"}})", initialized("2", "2024-11-05")},
      {R"({"jsonrpc":"2.0","id":3,"method":"initialize","params":{"protocolVersion":"2025-03-26"}})", initialized("3", "2025-03-26")},
      {R"({"jsonrpc":"2.0","id":4,"method":"initialize","params":{"protocolVersion":"2025-11-25"}})", initialized("4", "2025-11-25")},
      {R"({"jsonrpc":"2.0","id":5,"method":"initialize","params":{"protocolVersion":"2026-07-28"}})", initialized("5", "2025-11-25")},
      {R"({"jsonrpc":"2.0","id":"six","method":"initialize","params":{"protocolVersion":"1999-01-01"}})", initialized("\"six\"", "2025-11-25")},
      {R"({"jsonrpc":"2.0","id":7,"method":"ping"})", R"({"jsonrpc":"2.0","id":7,"result":{}})"},
      {R"({"jsonrpc":"2.0","id":8,"method":"ping","params":{"_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28"}}})",
       R"({"jsonrpc":"2.0","id":8,"error":{"code":-32601,"message":"ping"}})"},
      {R"({"jsonrpc":"2.0","id":9,"method":"subscriptions/listen","params":{"_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28"}}})",
       R"({"jsonrpc":"2.0","method":"notifications/subscriptions/acknowledged","params":{"notifications":{},"_meta":{"io.modelcontextprotocol/subscriptionId":9}}})"},
      {R"({"jsonrpc":"2.0","id":10,"method":"subscriptions/listen"})",
       R"({"jsonrpc":"2.0","id":10,"error":{"code":-32601,"message":"subscriptions/listen"}})"},
      {R"({"jsonrpc":"2.0","id":11,"method":"resources/list"})",
       R"({"jsonrpc":"2.0","id":11,"error":{"code":-32601,"message":"resources/list"}})"},
      {R"({"jsonrpc":"2.0","id":12,"method":"prompts/list"})",
       R"({"jsonrpc":"2.0","id":12,"error":{"code":-32601,"message":"prompts/list"}})"},
      {R"({"jsonrpc":"2.0","id":13,"method":"logging/setLevel","params":{"level":"debug"}})",
       R"({"jsonrpc":"2.0","id":13,"error":{"code":-32601,"message":"logging/setLevel"}})"},
      {R"({"jsonrpc":"2.0","id":14,"method":"tools/call","params":{"name":"App_status"}})",
       R"({"jsonrpc":"2.0","id":14,"result":{"content":[{"type":"text","text":"There is no tool of that name."}],"isError":true}})"},
      {R"({"jsonrpc":"2.0","id":15,"method":"tools/call","params":{"name":"app_status "}})",
       R"({"jsonrpc":"2.0","id":15,"result":{"content":[{"type":"text","text":"There is no tool of that name."}],"isError":true}})"},
      {R"({"jsonrpc":"2.0","id":16,"method":"tools/call","params":{}})",
       R"({"jsonrpc":"2.0","id":16,"error":{"code":-32602,"message":"Invalid params: the tool name must be a string"}})"},
      {R"({"jsonrpc":"2.0","id":17,"method":"tools/call","params":{"name":"app_status","arguments":[]}})",
       R"({"jsonrpc":"2.0","id":17,"error":{"code":-32602,"message":"Invalid params: the arguments must be an object"}})"},
      {R"({"jsonrpc":"2.0","id":18,"method":"tools/call","params":{"name":"app_status"}})",
       R"({"jsonrpc":"2.0","id":18,"result":{"content":[{"type":"text","text":"Orvandel is not listening. Ask the user to open Orvandel"}],"isError":true}})"},
      {R"({"jsonrpc":"1.0","id":19,"method":"ping"})", R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request"}})"},
      {R"({"jsonrpc":"2.0","id":{},"method":"ping"})", R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request"}})"},
      {R"({"jsonrpc":"2.0","id":1.5,"method":"ping"})", R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request"}})"},
      {R"({"jsonrpc":"2.0","id":20,"method":5})", R"({"jsonrpc":"2.0","id":20,"error":{"code":-32600,"message":"Invalid Request"}})"},
      {R"([{"jsonrpc":"2.0","id":21,"method":"ping"}])", R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request"}})"},
      {R"({"jsonrpc":"2.0","id":22,"id":23,"method":"ping"})",
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error: duplicate field `id` at line 1 column 29"}})"},
      {"not json", R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error: syntax error while parsing value - invalid literal at line 1 column 2"}})"},
      {"{\"jsonrpc\":\"2.0\",\"id\":24,\"method\":\"p\xff\"}",
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error: syntax error while parsing value - invalid string: ill-formed UTF-8 byte at line 1 column 37"}})"},
      {"{\"k\":\"topsecret; expected \xff\"}",
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error: syntax error while parsing value - invalid string: ill-formed UTF-8 byte at line 1 column 27"}})"},
      {std::string(129, '[') + std::string(129, ']'),
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error: recursion limit exceeded at line 1 column 129"}})"},
  };
  // The columns in the parse errors count bytes from 1. In the request with two ids, column 29 is
  // the closing quote of the second `id`; in "not json" the `o` at column 2 breaks off `null`. Of
  // 129 opening brackets the last is refused, so 128 levels are the most allowed. The line with
  // the bad byte at column 27 also checks that the error repeats none of the string's text.
  for (const auto& c : cases) {
    // The cut keeps a failure message readable for the request of 258 brackets.
    EXPECT_EQ(answer(c.request), c.response) << c.request.substr(0, 100);
  }
}

// Covers messages without an id, a response to a request the server never made, and blank lines,
// which must be skipped and not reported as parse errors.
TEST_F(McpServerTest, NotificationsAndAnswersAreNotAnswered) {
  for (const std::string_view line : {
           R"({"jsonrpc":"2.0","method":"notifications/initialized"})",
           R"({"jsonrpc":"2.0","method":"anything/else","params":{}})",
           R"({"jsonrpc":"2.0","id":3,"result":{}})",
           "",
           "  \r",
       }) {
    mcp().handle_line(line);
  }
  // A ping serves as the marker: it is answered, and the count of one then shows that none of the
  // five lines before it wrote anything.
  EXPECT_EQ(answer(R"({"jsonrpc":"2.0","id":1,"method":"ping"})"), R"({"jsonrpc":"2.0","id":1,"result":{}})");
  EXPECT_EQ(output_.lines().size(), 1u);
}

TEST_F(McpServerTest, ToolListHoldsTheTableInOrder) {
  for (const std::string_view request : {R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})",
                                         R"({"jsonrpc":"2.0","id":1,"method":"tools/list","params":{"cursor":"x"}})"}) {
    // The cursor in the second request makes no difference: the whole table comes in one page, and
    // so no `nextCursor` may appear.
    auto response = base::json::parse(answer(request));
    ASSERT_TRUE(response.has_value());
    const base::json::Value& result = (*response)["result"];
    EXPECT_FALSE(result.contains("nextCursor"));
    ASSERT_EQ(result["tools"].size(), ai::TOOLS.size());
    for (std::size_t i = 0; i < ai::TOOLS.size(); ++i) {
      const base::json::Value& tool = result["tools"][i];
      const ai::ToolSpec& spec = ai::TOOLS[i];
      // Compared as text, so the order of the members counts too. The read-only hint goes by
      // position: the tools at index 0 to 6 have it true, those from 7 on false. A tool added to
      // or moved within the table must keep that split, or the bound here must change with it.
      EXPECT_EQ(tool.dump(), base::json::Value({
                                 {"name", spec.name},
                                 {"title", spec.title},
                                 {"description", spec.description},
                                 {"inputSchema", spec.input_schema()},
                                 {"annotations", {{"title", spec.title}, {"readOnlyHint", i < 7}}},
                             })
                                 .dump());
    }
  }
}

TEST_F(McpServerTest, CallsReachTheAppWithTheClientName) {
  start_app();
  // The client gives both a name and a title; the expected replies show that the title, `Claude`,
  // is what reaches the app.
  mcp().handle_line(
      R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-06-18","clientInfo":{"name":"claude-ai","title":"Claude","version":"1"}}})");
  const struct {
    std::string request;
    std::string response;
  } cases[] = {
      {R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"list_tracks"}})",
       R"({"jsonrpc":"2.0","id":1,"result":{"content":[{"type":"text","text":"2 tracks."}],"structuredContent":{"client":"Claude","args":{}},"isError":false}})"},
      {R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"list_tracks","arguments":{"b":1,"a":2}}})",
       R"({"jsonrpc":"2.0","id":2,"result":{"content":[{"type":"text","text":"2 tracks."}],"structuredContent":{"client":"Claude","args":{"b":1,"a":2}},"isError":false}})"},
      {R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"get_loudness","arguments":{}}})",
       R"({"jsonrpc":"2.0","id":3,"result":{"content":[{"type":"text","text":"The app is waiting for the user."}],"isError":true}})"},
  };
  // The answer to `initialize` must be in before answer() counts lines, or it could be taken for
  // the first tool reply.
  output_.wait_for(1);
  // A call without arguments reaches the app with an empty object, and given arguments keep their
  // order, `b` before `a`. The app's Busy error becomes a result with `isError`, not a JSON-RPC
  // error.
  for (const auto& c : cases) {
    EXPECT_EQ(answer(c.request), c.response) << c.request;
  }
}

// The client name travels in the greeting, so the first call of a connection names it.
TEST_F(McpServerTest, NextVersionMetadataNamesTheClient) {
  start_app();
  // No `initialize` comes first: the name is read from the call's own metadata. As no title is
  // given, the plain name `codex` is used.
  EXPECT_EQ(
      answer(R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"list_clips","_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28","io.modelcontextprotocol/clientInfo":{"name":"codex"}}}})"),
      R"({"jsonrpc":"2.0","id":4,"result":{"content":[{"type":"text","text":"2 tracks."}],"structuredContent":{"client":"codex","args":{}},"isError":false}})");
}

// The app is running here, so an attempt to reach it would show in the session's count of
// connections. The name differs from a real tool only in case.
TEST_F(McpServerTest, UnknownToolNeverContactsTheApp) {
  start_app();
  EXPECT_EQ(answer(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"LIST_TRACKS"}})"),
            R"({"jsonrpc":"2.0","id":1,"result":{"content":[{"type":"text","text":"There is no tool of that name."}],"isError":true}})");
  EXPECT_EQ(session_.connections(), 0);
}

TEST_F(McpServerTest, SlowCallTimesOutAndTheNextReconnects) {
  start_app();
  // Sets the limit before the first answer() builds the server with the default one.
  mcp(std::chrono::milliseconds(300));
  EXPECT_EQ(answer(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"export_audio"}})"),
            R"({"jsonrpc":"2.0","id":1,"result":{"content":[{"type":"text","text":"The app did not answer in time. Ask the user to check the app."}],"isError":true}})");
  // The client is `AI` because neither an `initialize` nor metadata has named one.
  EXPECT_EQ(answer(R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"list_tracks"}})"),
            R"({"jsonrpc":"2.0","id":2,"result":{"content":[{"type":"text","text":"2 tracks."}],"structuredContent":{"client":"AI","args":{}},"isError":false}})");
  // Two connections show that the one with the unanswered call was not used again. A single held
  // call shows that the export was not sent a second time over the new connection, which would
  // repeat the work in the app.
  EXPECT_EQ(session_.connections(), 2);
  EXPECT_EQ(held_.load(), 1);
}

TEST_F(McpServerTest, CancelledCallGetsNoResult) {
  start_app();
  mcp().handle_line(R"({"jsonrpc":"2.0","id":"c","method":"tools/call","params":{"name":"export_audio"}})");
  // Waits until the call has reached the session, so that the cancellation meets a call under way
  // and not one still on its way there.
  while (held_ == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  mcp().handle_line(R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":"c"}})");
  // The ping's answer is the first line written, so the cancelled call had produced none by then.
  EXPECT_EQ(answer(R"({"jsonrpc":"2.0","id":2,"method":"ping"})"), R"({"jsonrpc":"2.0","id":2,"result":{}})");
  // The server is finished before the lines are counted, so that a late result for `c` would show
  // up as a second line.
  mcp().finish();
  EXPECT_EQ(output_.lines().size(), 1u);
}

// A forwarder that fails answers its own call with an error result, and the bridge serves on.
TEST(McpForwarder, AFailingForwarderAnswersItsCall) {
  base::testing::TempFolder folder;
  auto bridge = std::make_shared<Bridge>(test_identity(), AiPaths::in(folder / "d"), *ExpectedProgram::current(),
                                         BridgeOptions{});
  Output output;
  // The function given last takes the place of the way through the bridge, so this test needs no
  // app.
  McpServer server(
      bridge, [&](std::string_view line) { return output.write(line); }, kCallTimeLimit,
      [](std::string_view, std::string_view tool, const base::json::Value&) -> ToolReply {
        if (tool == "list_tracks") throw std::runtime_error("no room for the reply");
        // An int is not a std::exception, so a handler for that type alone would miss it. Both
        // kinds of throw must end in the same answer, which does not pass on the exception's own
        // text.
        if (tool == "list_clips") throw 7;
        return ToolOutput{"2 tracks.", std::nullopt, std::nullopt};
      });
  std::size_t answered = 0;
  for (const std::string_view tool : {"list_tracks", "list_clips", "list_markers"}) {
    server.handle_line(R"({"jsonrpc":"2.0","id":")" + std::string(tool) +
                       R"(","method":"tools/call","params":{"name":")" + std::string(tool) + R"("}})");
    // Each call is answered before the next is sent. Without this wait the three replies could
    // come in another order than the list compared below.
    output.wait_for(++answered);
  }
  server.finish();
  EXPECT_EQ(output.lines(), (std::vector<std::string>{
                                R"({"jsonrpc":"2.0","id":"list_tracks","result":{"content":[{"type":"text","text":"The request failed inside the bridge."}],"isError":true}})",
                                R"({"jsonrpc":"2.0","id":"list_clips","result":{"content":[{"type":"text","text":"The request failed inside the bridge."}],"isError":true}})",
                                R"({"jsonrpc":"2.0","id":"list_markers","result":{"content":[{"type":"text","text":"2 tracks."}],"isError":false}})",
                            }));
}

// Checks the conversion alone, with no server. Absent data leaves `structuredContent` out
// altogether, an empty text still gives a text entry, and an image follows the text as a second
// entry. Of an error only the message is passed on, not its code.
TEST(ToolResults, RepliesBecomeToolResults) {
  base::json::Value data = {{"tracks", 2}};
  const struct {
    ToolReply reply;
    std::string result;
  } cases[] = {
      {ToolOutput{"2 tracks.", data, std::nullopt},
       R"({"content":[{"type":"text","text":"2 tracks."}],"structuredContent":{"tracks":2},"isError":false})"},
      {ToolOutput{"", std::nullopt, std::nullopt}, R"({"content":[{"type":"text","text":""}],"isError":false})"},
      {ToolOutput{"p", std::nullopt, Image{"image/png", "QQ=="}},
       R"({"content":[{"type":"text","text":"p"},{"type":"image","data":"QQ==","mimeType":"image/png"}],"isError":false})"},
      {ToolError{ToolErrorCode::Busy, "Wait."}, R"({"content":[{"type":"text","text":"Wait."}],"isError":true})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tool_result_from_reply(c.reply).dump(), c.result);
  }
}

TEST(McpLines, OverlongLineIsSkippedToItsLineFeed) {
  base::testing::TempFolder folder;
  auto bridge = std::make_shared<Bridge>(test_identity(), AiPaths::in(folder / "d"), *ExpectedProgram::current(),
                                         BridgeOptions{});
  Output output;
  McpServer server(bridge, [&](std::string_view line) { return output.write(line); });
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  // Writes from a thread of its own, because a write blocks once the socket's buffer is full and
  // the reading starts only further down.
  std::jthread feeder([fd = fds[1]] {
    // The first line is 10 bytes over the limit. The last one has no line feed, so it also checks
    // that a line ended by the close of the input is still handled.
    const std::string input = std::string(kMaxMcpLine + 10, 'x') + "\n" + R"({"jsonrpc":"2.0","id":1,"method":"ping"})" +
                              "\n" + R"({"jsonrpc":"2.0","id":2,"method":"ping"})";
    std::size_t sent = 0;
    while (sent < input.size()) {
      // A stream socket may take only part of the data, so the loop goes on from what was sent.
      const ssize_t n = ::write(fd, input.data() + sent, input.size() - sent);
      if (n <= 0) {
        break;
      }
      sent += static_cast<std::size_t>(n);
    }
    ::close(fd);
  });
  // Returns once the feeder has closed its end. The lines are compared without a wait, so all
  // three answers must be written by then.
  serve_mcp_lines(server, fds[0]);
  ::close(fds[0]);
  // The long line gives one error with a null id, since its content is not parsed, and the two
  // requests after it are answered as usual.
  EXPECT_EQ(output.lines(), (std::vector<std::string>{
                                R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request: the line is too long"}})",
                                R"({"jsonrpc":"2.0","id":1,"result":{}})",
                                R"({"jsonrpc":"2.0","id":2,"result":{}})",
                            }));
}

TEST(McpLines, FailedWriteEndsTheSession) {
  base::testing::TempFolder folder;
  auto bridge = std::make_shared<Bridge>(test_identity(), AiPaths::in(folder / "d"), *ExpectedProgram::current(),
                                         BridgeOptions{});
  int writes = 0;
  // Reports each write as failed and counts the attempts.
  McpServer server(bridge, [&](std::string_view) {
    ++writes;
    return false;
  });
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string input = std::string(R"({"jsonrpc":"2.0","id":1,"method":"ping"})") + "\n" +
                            R"({"jsonrpc":"2.0","id":2,"method":"ping"})" + "\n";
  // Two short lines fit in the pipe's buffer, so they can be written in one go before anything
  // reads them.
  ASSERT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  serve_mcp_lines(server, fds[0]);  // returns at the failure, with the input still open
  // Both pings were there to be read, so a single write shows that the second was not answered
  // after the first failed.
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(server.output_failed());
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
}  // namespace sound_app::ai_connect
