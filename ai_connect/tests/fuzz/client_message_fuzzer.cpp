#include <cstddef>
#include <cstdint>

#include "ai_connect/tests/fake_tool_editor.h"
#include "ai_connect/tests/fuzz/message_fuzzers.h"
#include "ai_connect/tool_dispatch.h"
#include "ai_connect/tools.h"

namespace {

// A call that reads must also be answered by its tool, arguments and all: the window holds no
// document, so the tool reads its arguments and refuses or answers without one.
void run_the_call(const sound_app::ai_connect::ClientMessage& message) {
  const auto* call = std::get_if<sound_app::ai_connect::Call>(&message);
  const sound_app::ai::ToolSpec* tool = call != nullptr ? sound_app::ai::find_tool(call->tool) : nullptr;
  if (tool == nullptr) {
    return;
  }
  const sound_app::ai::testing::FakeToolEditor no_document;
  (void)sound_app::ai::run_ai_tool(*tool, call->args, &no_document);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sound_app::ai_connect;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  fuzzing::check_round_trip<ClientMessage>(body, parse_client_message);
  if (auto message = parse_client_message(body)) {
    run_the_call(*message);
  }
  return 0;
}
