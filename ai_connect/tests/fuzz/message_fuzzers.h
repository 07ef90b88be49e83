#pragma once

// What every message fuzzer checks: a body that reads writes back as text that
// reads to the same message.

#include <cstdlib>
#include <string_view>

#include "ai_connect/messages.h"

namespace sound_app::ai_connect::fuzzing {

template <class Message>
void check_round_trip(std::string_view body, base::json::Result<Message> (*parse)(std::string_view)) {
  auto message = parse(body);
  if (!message) {
    return;
  }
  auto text = message_text(*message);
  if (!text) {
    std::abort();  // read text is UTF-8, so it must write
  }
  auto again = parse(*text);
  if (!again || !(*again == *message)) {
    std::abort();
  }
}

}  // namespace sound_app::ai_connect::fuzzing
