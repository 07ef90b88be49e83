#include <cstddef>
#include <cstdint>

#include "ai_connect/tests/fuzz/message_fuzzers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sound_app::ai_connect;
  fuzzing::check_round_trip<ClientMessage>(std::string_view(reinterpret_cast<const char*>(data), size),
                                           parse_client_message);
  return 0;
}
