/*
 * Checks the framing and the message text between bridge and app, mostly over a real socket pair:
 * one end writes, the other reads. A frame is a four-byte length, highest byte first, followed by
 * that many bytes of JSON. The tables pin exact bodies and exact error texts, so a change of
 * wording or field order in the writers or readers fails here. Each case gets its own socket pair
 * where bytes are sent, so leftovers from one cannot reach the next.
 */
#include "ai_connect/frames.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <string>
#include <thread>
#include <vector>

#include "ai_connect/tests/socket_pair.h"

namespace sound_app::ai_connect {
namespace {

using testing::framed;
using testing::make_socket_pair;
using testing::prefix_of;
using testing::send_raw;

// Builds a call whose JSON is depth levels deep: nested_call(3) has args [[]], two arrays inside
// the message object. At depth 1 there are no brackets, and null is written because an empty value
// would not be JSON.
std::string nested_call(int depth) {
  // The message's own object is the first level; args adds depth - 1 more.
  std::string args;
  for (int i = 1; i < depth; ++i) {
    args += "[";
  }
  for (int i = 1; i < depth; ++i) {
    args += "]";
  }
  return R"({"type":"call","id":1,"tool":"t","args":)" + (args.empty() ? std::string("null") : args) + "}";
}

// Compares whole strings, so field order counts, and absent data or image must be left out rather
// than written as null. The id 18446744073709551615 is the largest 64-bit value and would lose
// digits if it passed through a double. In the last case control characters are escaped, while
// 0x7f and é go out unchanged.
TEST(Frames, WritersProduceTheDocumentedBodies) {
  base::json::Value data = base::json::Value::object();
  data["n"] = 2;
  const struct {
    std::variant<ClientMessage, ServerMessage> message;
    std::string body;
  } cases[] = {
      {ClientMessage(Hello{1, base::Secret("ab12"), "Claude"}),
       R"({"type":"hello","version":1,"secret":"ab12","client":"Claude"})"},
      {ClientMessage(Call{3, "list_tracks", base::json::Value::object()}),
       R"({"type":"call","id":3,"tool":"list_tracks","args":{}})"},
      {ServerMessage(Reply{3, ToolOutput{"2 tracks.", data, std::nullopt}}),
       R"({"type":"reply","id":3,"result":{"Ok":{"text":"2 tracks.","data":{"n":2}}}})"},
      {ServerMessage(Reply{4, ToolError{ToolErrorCode::Cancelled, "The user closed it without finishing."}}),
       R"({"type":"reply","id":4,"result":{"Err":{"code":"cancelled","message":"The user closed it without finishing."}}})"},
      {ServerMessage(Refused{"Too many assistants are connected."}),
       R"({"type":"refused","message":"Too many assistants are connected."})"},
      {ServerMessage(Welcome{"Orvandel", "1.2.1"}), R"({"type":"welcome","app":"Orvandel","version":"1.2.1"})"},
      {ServerMessage(Reply{18446744073709551615u, ToolOutput{"", std::nullopt, Image{"image/png", "AAA="}}}),
       R"({"type":"reply","id":18446744073709551615,"result":{"Ok":{"text":"","image":{"mime":"image/png","data":"AAA="}}}})"},
      {ClientMessage(Call{1, "x", base::json::Value("\"\\\b\t\n\f\r\x01\x1f\x7f é")}),
       "{\"type\":\"call\",\"id\":1,\"tool\":\"x\",\"args\":\"\\\"\\\\\\b\\t\\n\\f\\r\\u0001\\u001f\x7f é\"}"},
  };
  for (const auto& c : cases) {
    // Each entry holds a client or a server message; visit hands message_text the one that is
    // there, which picks the matching overload.
    auto text = std::visit([](const auto& m) { return message_text(m); }, c.message);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, c.body);
  }
}

TEST(Frames, WriteFrameSendsPrefixAndBodyTogether) {
  auto pair = make_socket_pair();
  const std::string body(300, 'x');
  ASSERT_TRUE(write_frame(pair.near.fd(), body).has_value());
  // Larger than the 304 bytes expected, so any extra bytes would show in the count.
  std::string received(400, '\0');
  const ssize_t got = ::recv(pair.far.fd(), received.data(), received.size(), 0);
  ASSERT_EQ(got, 304);  // one send: prefix and body arrive as one piece
  // 300 is 0x012c, that is 1 × 256 + 44. The explicit length 4 is needed because the literal
  // starts with zero bytes, where a plain C string would end.
  EXPECT_EQ(received.substr(0, 4), std::string("\x00\x00\x01\x2c", 4));
  EXPECT_EQ(received.substr(4, 300), body);
}

// Writing to a closed socket normally raises SIGPIPE, which by default ends the process. The
// writer has to turn that into an EPIPE error the caller can handle.
TEST(Frames, WriteToAGonePeerFailsWithoutSignal) {
  auto pair = make_socket_pair();
  pair.far = base::File();
  auto written = write_frame(pair.near.fd(), "{}");
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error().os_code(), EPIPE);
}

// The end of the stream before any byte is an ordinary close; after two or three prefix bytes, or
// inside the body, it is a broken frame. A zero length is a valid empty body. The over-limit
// prefixes have no body behind them, so their error must come from the length alone: a reader that
// tried to fetch the body first would report an unfilled buffer.
TEST(Frames, ReadFrameTable) {
  const struct {
    std::string bytes;
    std::uint64_t limit;
    std::string expected;  // the body, or "!" and the error text
  } cases[] = {
      {"", kMaxClientFrame, "!connection closed"},
      {std::string("\x00\x00", 2), kMaxClientFrame, "!failed to fill whole buffer"},
      {std::string("\x00\x00\x00", 3), kMaxClientFrame, "!failed to fill whole buffer"},
      {prefix_of(5) + "ab", kMaxClientFrame, "!failed to fill whole buffer"},
      {prefix_of(0), kMaxClientFrame, ""},
      {framed("hello"), kMaxClientFrame, "hello"},
      {prefix_of(262'145), kMaxClientFrame, "!frame of 262145 bytes is over the limit"},
      {prefix_of(8'388'609), kMaxServerFrame, "!frame of 8388609 bytes is over the limit"},
      {std::string("\xff\xff\xff\xff", 4), kMaxServerFrame, "!frame of 4294967295 bytes is over the limit"},
  };
  for (const auto& c : cases) {
    auto pair = make_socket_pair();
    // The write side is shut down after sending, so the short cases reach the end of the stream
    // instead of leaving read_frame waiting for more.
    send_raw(pair.far, c.bytes);
    ::shutdown(pair.far.fd(), SHUT_WR);
    auto read = read_frame(pair.near.fd(), c.limit);
    const std::string shown = read ? *read : "!" + frame_error_text(read.error());
    EXPECT_EQ(shown, c.expected) << c.bytes.size() << " bytes";
  }
}

TEST(Frames, OverLimitBodyStaysUnread) {
  auto pair = make_socket_pair();
  send_raw(pair.far, prefix_of(262'145) + "rest");
  auto read = read_frame(pair.near.fd(), kMaxClientFrame);
  ASSERT_FALSE(read.has_value());
  EXPECT_EQ(read.error(), FrameError(FrameTooLarge{262'145}));
  std::string rest(4, '\0');
  // MSG_DONTWAIT makes this fail rather than hang if the reader has already consumed the four
  // bytes after the prefix.
  ASSERT_EQ(::recv(pair.near.fd(), rest.data(), rest.size(), MSG_DONTWAIT), 4);
  EXPECT_EQ(rest, "rest");
}

TEST(Frames, BodiesAtTheLimitsAreRead) {
  for (const std::uint64_t limit : {kMaxClientFrame, kMaxServerFrame}) {
    auto pair = make_socket_pair();
    const std::string body(limit, 'b');
    // A body of this size may not fit in the socket's buffer, so sending from the reading thread
    // could block forever. The jthread is declared after pair and is therefore joined before the
    // sockets close.
    std::jthread writer([&] { send_raw(pair.far, framed(body)); });
    auto read = read_frame(pair.near.fd(), limit);
    ASSERT_TRUE(read.has_value()) << limit;
    EXPECT_EQ(read->size(), limit);
  }
}

// The text alone is as long as the limit, so the JSON around it pushes the body over. The size has
// to be checked before the first byte goes out: a prefix or half a body would leave the peer out
// of step, and the Refused message sent next could not be read.
TEST(Frames, ServerWriterRefusesOverLimitRepliesAndSendsNothing) {
  auto pair = make_socket_pair();
  const std::string text(kMaxServerFrame, 'a');
  auto written = write_server_message(pair.near.fd(), Reply{1, ToolOutput{text, std::nullopt, std::nullopt}});
  ASSERT_FALSE(written.has_value());
  ASSERT_TRUE(std::holds_alternative<FrameTooLarge>(written.error()));
  EXPECT_GT(std::get<FrameTooLarge>(written.error()).length, kMaxServerFrame);
  char byte = 0;
  // -1 means nothing is queued on a connection that is still open; a closed one would give 0.
  EXPECT_EQ(::recv(pair.far.fd(), &byte, 1, MSG_DONTWAIT), -1);  // nothing was sent
  ASSERT_TRUE(write_server_message(pair.near.fd(), Refused{"later"}).has_value());
  auto read = read_server_message(pair.far.fd());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, ServerMessage(Refused{"later"}));
}

TEST(Frames, ClientWriterRefusesOverLimitCalls) {
  auto pair = make_socket_pair();
  // The argument string fills the limit by itself; its quotes and the other fields take the body
  // past it.
  auto written = write_client_message(pair.near.fd(), Call{1, "t", base::json::Value(std::string(kMaxClientFrame, 'a'))});
  ASSERT_FALSE(written.has_value());
  EXPECT_TRUE(std::holds_alternative<FrameTooLarge>(written.error()));
}

// Client bodies → what the application's reader makes of them.
TEST(Frames, ClientReaderTable) {
  // The client reader is strict: unknown and repeated fields are errors, though fields may come in
  // any order and type need not be first. The version stops at 4294967295, the largest 32-bit
  // value, and one more is refused. Columns count from 1: in the duplicate case the second "type"
  // key ends at column 21, and the stray x after the 33-character object is at column 34. White
  // space after the object is allowed. Nesting is accepted at 127 levels and refused at 128.
  const struct {
    std::string body;
    std::string expected;  // "ok" or the error text
  } cases[] = {
      {R"({"type":"hello","version":1,"secret":"s","client":"c"})", "ok"},
      {R"({"version":2,"secret":"s","client":"c","type":"hello"})", "ok"},
      {R"({"type":"hello","version":4294967295,"secret":"s","client":"c"})", "ok"},
      {R"({"type":"hello","version":4294967296,"secret":"s","client":"c"})",
       "malformed frame: invalid value: integer `4294967296`, expected u32"},
      {R"({"type":"hello","version":-1,"secret":"s","client":"c"})",
       "malformed frame: invalid value: integer `-1`, expected u32"},
      {R"({"type":"hello","version":1.5,"secret":"s","client":"c"})",
       "malformed frame: invalid type: floating point `1.5`, expected u32"},
      {R"({"type":"hello","version":1,"secret":"s"})", "malformed frame: missing field `client`"},
      {R"({"type":"hello","version":1,"secret":"s","client":"c","x":1})",
       "malformed frame: unknown field `x`, expected one of `version`, `secret`, `client`"},
      {R"({"type":"call","id":1,"tool":"t","more":1})",
       "malformed frame: unknown field `more`, expected one of `id`, `tool`, `args`"},
      {R"({"type":"call","id":18446744073709551615,"tool":"t"})", "ok"},
      {R"({"type":"call","id":"1","tool":"t"})", "malformed frame: invalid type: string \"1\", expected u64"},
      {R"({"id":1,"tool":"t"})", "malformed frame: missing field `type`"},
      {R"({"type":"call","type":"call","id":1,"tool":"t"})", "malformed frame: duplicate field `type` at line 1 column 21"},
      {R"({"type":"welcome","app":"a","version":"1"})",
       "malformed frame: unknown variant `welcome`, expected one of `hello`, `call`"},
      {R"([1])", "malformed frame: invalid type: sequence, expected internally tagged enum ClientMessage"},
      {"", "malformed frame: syntax error while parsing value - unexpected end of input at line 1 column 0"},
      {R"({"type":"call","id":1,"tool":"t"} )" "\n\t\r", "ok"},
      {R"({"type":"call","id":1,"tool":"t"}x)", "malformed frame: trailing characters at line 1 column 34"},
      {nested_call(127), "ok"},
      {nested_call(128), "malformed frame: recursion limit exceeded"},
  };
  for (const auto& c : cases) {
    auto pair = make_socket_pair();
    send_raw(pair.far, framed(c.body));
    auto read = read_client_message(pair.near.fd());
    // Only the first 80 characters are printed, which keeps the deeply nested bodies out of the
    // failure output.
    EXPECT_EQ(read ? std::string("ok") : frame_error_text(read.error()), c.expected) << c.body.substr(0, 80);
  }
}

// args may be left out of a call, and the reader then fills in JSON null, so a tool always
// receives a value.
TEST(Frames, CallWithoutArgsCarriesNull) {
  auto message = parse_client_message(R"({"tool":"t","id":7,"type":"call"})");
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(*message, ClientMessage(Call{7, "t", nullptr}));
}

// Server bodies → what the bridge's reader makes of them.
TEST(Frames, ServerReaderTable) {
  // Unlike the client reader, this one ignores unknown fields in the welcome, in Ok and in Err, so
  // the app can add some without breaking an older bridge. Unknown message types, result variants
  // and error codes are still refused, and result must hold exactly one key: both {} and Ok
  // together with Err fail.
  const struct {
    std::string body;
    std::string expected;
  } cases[] = {
      {R"({"type":"welcome","app":"a","version":"1","extra":true})", "ok"},
      {R"({"type":"refused"})", "malformed frame: missing field `message`"},
      {R"({"type":"reply","id":1,"result":{"Ok":{"text":"t","data":null,"image":null,"x":1}}})", "ok"},
      {R"({"type":"reply","id":1,"result":{"Err":{"code":"busy","message":"m","hint":2}}})", "ok"},
      {R"({"type":"reply","id":1,"result":{"Err":{"code":"gone","message":"m"}}})",
       "malformed frame: unknown variant `gone`, expected one of `denied`, `expired`, `busy`, `off`, `no_document`, "
       "`restricted`, `invalid_arguments`, `unknown_tool`, `not_found`, `rate_limited`, `too_large`, `cancelled`, "
       "`failed`"},
      {R"({"type":"reply","id":1,"result":{}})", "malformed frame: invalid value: map, expected map with a single key"},
      {R"({"type":"reply","id":1,"result":{"Ok":{"text":"t"},"Err":{"code":"busy","message":"m"}}})",
       "malformed frame: invalid value: map, expected map with a single key"},
      {R"({"type":"reply","id":1,"result":{"Fine":{}}})",
       "malformed frame: unknown variant `Fine`, expected one of `Ok`, `Err`"},
      {R"({"type":"reply","id":1,"result":{"Ok":{"image":{"mime":"m"},"text":"t"}}})",
       "malformed frame: missing field `data`"},
      {R"({"type":"call","id":1,"tool":"t"})",
       "malformed frame: unknown variant `call`, expected one of `welcome`, `refused`, `reply`"},
  };
  for (const auto& c : cases) {
    auto pair = make_socket_pair();
    send_raw(pair.far, framed(c.body));
    auto read = read_server_message(pair.near.fd());
    EXPECT_EQ(read ? std::string("ok") : frame_error_text(read.error()), c.expected) << c.body;
  }
}

// Null and a missing field must give the same message, so code after the reader has one case of
// "no data" to handle, not two.
TEST(Frames, NullDataReadsAsNoData) {
  auto a = parse_server_message(R"({"type":"reply","id":2,"result":{"Ok":{"text":"t","data":null}}})");
  auto b = parse_server_message(R"({"type":"reply","id":2,"result":{"Ok":{"text":"t"}}})");
  ASSERT_TRUE(a.has_value() && b.has_value());
  EXPECT_EQ(*a, *b);
}

// Sends each kind of server message through the writer and back through the parser without a
// socket. Both outcomes of a reply are covered, and the data mixes a whole number, a fraction, a
// string and null.
TEST(Frames, MessagesReadBackEqual) {
  base::json::Value data = base::json::Value::object();
  data["z"] = 1;
  data["a"] = base::json::Value::array({1.5, "x", nullptr});
  const std::vector<ServerMessage> messages = {
      Welcome{"Orvandel", "1.2.1"},
      Refused{"no"},
      Reply{9, ToolOutput{"t", data, Image{"image/png", "QQ=="}}},
      Reply{0, ToolError{ToolErrorCode::RateLimited, "slow"}},
  };
  for (const ServerMessage& message : messages) {
    auto text = message_text(message);
    ASSERT_TRUE(text.has_value());
    auto read = parse_server_message(*text);
    ASSERT_TRUE(read.has_value()) << *text;
    EXPECT_EQ(*read, message) << *text;
  }
}

TEST(Frames, MalformedTextNeverQuotesTheBody) {
  // A secret in a damaged greeting must not come back in the error, even when
  // the damage imitates the reader's own wording.
  for (const std::string& body : {
           // The first body lacks its closing brace. The other two contain 0xff, a byte that never
           // occurs in UTF-8, once inside the secret and once inside a field name, where an error
           // would be most tempted to quote the text around it.
           std::string(R"({"type":"hello","version":1,"secret":"topsecret0123","client":"c")"),
           std::string("{\"type\":\"hello\",\"secret\":\"topsecret; expected x\xff\"}"),
           std::string("{\"topsecret; expected \xff\":1}"),
       }) {
    auto pair = make_socket_pair();
    send_raw(pair.far, framed(body));
    auto read = read_client_message(pair.near.fd());
    ASSERT_FALSE(read.has_value());
    const std::string text = frame_error_text(read.error());
    // The prefix shows that the parser refused the body; a transport error would also lack the
    // secret and prove nothing.
    EXPECT_TRUE(text.starts_with("malformed frame: ")) << text;
    EXPECT_EQ(text.find("topsecret"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace sound_app::ai_connect
