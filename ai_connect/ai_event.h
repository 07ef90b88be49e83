#pragma once

// What the socket threads of the application tell the AI Connect session on the
// main thread, through one unbounded channel.

#include <cstdint>
#include <string>
#include <variant>

#include "ai_connect/tool_reply.h"
#include "base/channel.h"
#include "base/json/value.h"

namespace sound_app::ai_connect {

// One call handed to the session. The session answers it by sending exactly one
// ToolReply through `reply`; dropping `reply` unanswered gives the call up.
struct ToolCall {
  std::string client;
  std::string tool;
  base::json::Value args;  // an object or null
  std::uint64_t call_id = 0;
  base::Sender<ToolReply> reply;
  std::uint64_t connection_id = 0;
};

struct AiEvent {
  struct Connected {
    std::string client;  // already cleaned
    std::uint64_t connection_id = 0;
  };
  struct Disconnected {
    std::uint64_t connection_id = 0;
  };
  struct Refused {
    std::string text;
  };
  struct Call {
    ToolCall call;
  };

  std::variant<Connected, Disconnected, Refused, Call> value;
};

using AiEventSender = base::Sender<AiEvent>;
using AiEventReceiver = base::Receiver<AiEvent>;

}  // namespace sound_app::ai_connect
