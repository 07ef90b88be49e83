#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace sound_app::app {

struct BridgeMode {};
struct SelfTestMode {
  std::optional<std::string> report_path;
};
struct ApplicationMode {};

using ProcessMode = std::variant<BridgeMode, SelfTestMode, ApplicationMode>;

// Chooses the process mode from the arguments after the program name, compared
// as exact byte strings: "--mcp" first runs the bridge; else the first
// "--selftest" anywhere runs the self test, its next argument (when present and
// not empty) being the report path; everything else runs the application.
ProcessMode decide_process_mode(std::span<const std::string_view> arguments);

}  // namespace sound_app::app
