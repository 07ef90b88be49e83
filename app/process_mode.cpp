/*
 * Tests the arguments in order of precedence and falls through to the application.
 */
#include "app/process_mode.h"

#include <algorithm>

namespace sound_app::app {

ProcessMode decide_process_mode(std::span<const std::string_view> arguments) {
  if (!arguments.empty() && arguments.front() == "--mcp") {
    return BridgeMode{};
  }
  const auto self_test = std::ranges::find(arguments, std::string_view("--selftest"));
  if (self_test == arguments.end()) {
    return ApplicationMode{};
  }
  SelfTestMode mode;
  // May be the end, so it is compared before it is read; a lone "--selftest" leaves the path
  // unset.
  const auto next = self_test + 1;
  if (next != arguments.end() && !next->empty()) {
    mode.report_path = std::string(*next);
  }
  return mode;
}

}  // namespace sound_app::app
