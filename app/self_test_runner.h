#pragma once

// The runner of the --selftest mode: runs the checks in order, times each on
// the monotonic clock and builds the report, then prints it and writes the
// report file.

#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/clock.h"

namespace sound_app::app {

// Success, or a short lower-case sentence saying what went wrong.
using CheckResult = std::expected<void, std::string>;

struct SelfTestCheck {
  std::string_view name;
  std::function<CheckResult()> run;
};

struct SelfTestReport {
  std::string text;
  int failed = 0;
};

// "linux" or "macos"; the processor the program was built for ("x86_64", "aarch64").
std::string_view operating_system_name();
std::string_view processor_name();

// The header, one PASS or FAIL line per check and the summary. A check that
// throws fails with its what(), or "the check stopped with an unexpected error".
SelfTestReport run_self_test_checks(std::span<const SelfTestCheck> checks, const base::Clock& clock);

// Prints the report on `stdout_fd` and, with a path, writes it there (created or
// truncated, 0666 before the umask). Failures go to `stderr_fd`. The exit
// status: 0 only when no check failed and every write succeeded.
int publish_self_test_report(const SelfTestReport& report, const std::optional<std::string>& path,
                             int stdout_fd, int stderr_fd);

}  // namespace sound_app::app
