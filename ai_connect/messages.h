#pragma once

// The messages of the socket between the bridge and the application: their
// records, their compact JSON text and the strict readers of both directions.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "ai_connect/tool_reply.h"
#include "base/json/error.h"
#include "base/json/value.h"
#include "base/secret.h"

namespace sound_app::ai_connect {

inline constexpr std::uint32_t kProtocolVersion = 1;

struct Hello {
  std::uint32_t version = kProtocolVersion;
  base::Secret secret;
  std::string client;
  bool operator==(const Hello&) const = default;
};

struct Call {
  std::uint64_t id = 0;
  std::string tool;
  base::json::Value args;  // null when the bridge sent none
  bool operator==(const Call&) const = default;
};

using ClientMessage = std::variant<Hello, Call>;

struct Welcome {
  std::string app;
  std::string version;
  bool operator==(const Welcome&) const = default;
};

struct Refused {
  std::string message;
  bool operator==(const Refused&) const = default;
};

struct Reply {
  std::uint64_t id = 0;
  ToolReply result;
  bool operator==(const Reply&) const = default;
};

using ServerMessage = std::variant<Welcome, Refused, Reply>;

// The compact JSON text of a message: `type` first, then the members in their
// order; absent optional members are left out. Fails only when a string is not
// UTF-8.
[[nodiscard]] base::json::Result<std::string> message_text(const ClientMessage& message);
[[nodiscard]] base::json::Result<std::string> message_text(const ServerMessage& message);

// Reads one message from a frame body: at most 127 levels of nesting, only
// white space after it. The application's reader refuses members it does not
// know; the bridge's reader skips them. Errors carry the kind and position of
// the fault, never an excerpt of the text.
[[nodiscard]] base::json::Result<ClientMessage> parse_client_message(std::string_view body);
[[nodiscard]] base::json::Result<ServerMessage> parse_server_message(std::string_view body);

// The text of a reading fault for logs and answers: its kind and position only.
// The reader's own wording may quote bytes of the text read (which can hold the
// secret); everything from the first ';' on is left out.
std::string fault_text(const base::json::Error& error);

// Reads the JSON form of a ToolReply ({"Ok": …} or {"Err": …}) in place: large
// members of `value` are moved into the reply.
[[nodiscard]] base::json::Result<ToolReply> read_tool_reply(base::json::Value& value);

}  // namespace sound_app::ai_connect
