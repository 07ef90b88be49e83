#pragma once

// The framework's log lines, with the target "ui", through the shared logging facade.

#include <string_view>

namespace ui::detail {

enum class LogLevel { Error, Warn, Info, Debug };

void log(LogLevel level, std::string_view message);

// Logs and ends the process: for broken invariants of the caller.
[[noreturn]] void fatal(std::string_view message);

}  // namespace ui::detail
