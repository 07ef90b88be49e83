/*
 * Runs a list of checks one after the other, gathers their outcomes in a text report, and then
 * prints that report and saves it if a path is given. Each check is timed and guarded, so one that
 * throws becomes a FAIL line and those after it still run. The failure count kept in the report
 * later decides the exit status. Output goes through raw file descriptors, and the write helpers
 * hand back an errno as a plain int, with 0 for success.
 */
#include "app/self_test_runner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <exception>

#include <fmt/format.h>

#include "base/io_error.h"
#include "app/shell_app.h"
#include "base/version.h"

namespace sound_app::app {

namespace {

// An end at or before the start counts as 0, so no line shows a negative time. The cast drops the
// fraction: 1.9 ms becomes 1.
std::int64_t whole_milliseconds(std::chrono::steady_clock::time_point start,
                                std::chrono::steady_clock::time_point end) {
  if (end <= start) {
    return 0;
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count();
}

CheckResult run_guarded(const SelfTestCheck& check) {
  try {
    return check.run();
  } catch (const std::exception& error) {
    return std::unexpected(std::string(error.what()));
  } catch (...) {
    return std::unexpected(std::string("the check stopped with an unexpected error"));
  }
}

// Zero on success, else the errno of the failed write.
int write_all(int fd, std::string_view bytes) {
  // write may take fewer bytes than it was offered, so the loop goes on with the rest. An empty
  // text returns 0 without any call.
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    // A write that returns 0 with bytes still left sets no errno, so EIO stands in for it and the
    // loop cannot spin forever.
    if (written <= 0) {
      return written < 0 ? errno : EIO;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int write_report_file(const std::string& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    return errno;
  }
  int error = write_all(fd, text);
  // close can be the first call to report a failed write, so its result counts too, but it never
  // replaces an earlier error.
  if (::close(fd) != 0 && error == 0) {
    error = errno;
  }
  return error;
}

}  // namespace

std::string_view operating_system_name() {
#ifdef __APPLE__
  return "macos";
#else
  return "linux";
#endif
}

std::string_view processor_name() {
#if defined(__x86_64__)
  return "x86_64";
#elif defined(__aarch64__)
  return "aarch64";
#else
  return "unknown";
#endif
}

SelfTestReport run_self_test_checks(std::span<const SelfTestCheck> checks, const base::Clock& clock) {
  SelfTestReport report;
  // shell::app() ends the process when no descriptor is set, so set_app has to run before this.
  report.text = fmt::format("{} {} self-test on {} {}\n", shell::app().display_name, base::kVersion,
                            operating_system_name(), processor_name());
  for (const SelfTestCheck& check : checks) {
    const auto start = clock.monotonic_now();
    const CheckResult result = run_guarded(check);
    const std::int64_t ms = whole_milliseconds(start, clock.monotonic_now());
    if (result) {
      report.text += fmt::format("PASS  {} ({} ms)\n", check.name, ms);
    } else {
      report.text += fmt::format("FAIL  {} ({} ms): {}\n", check.name, ms, result.error());
      ++report.failed;
    }
  }
  const auto total = static_cast<int>(checks.size());
  // With 8 checks and 2 failures this reads "6 of 8 checks passed"; an empty list gives "0 of 0".
  report.text += fmt::format("{} of {} checks passed\n", total - report.failed, total);
  return report;
}

int publish_self_test_report(const SelfTestReport& report, const std::optional<std::string>& path,
                             int stdout_fd, int stderr_fd) {
  // Printing comes first, and when it fails the report file is not touched.
  if (const int error = write_all(stdout_fd, report.text); error != 0) {
    (void)write_all(stderr_fd, fmt::format("failed printing to stdout: {}\n", base::IoError::from_errno(error).message()));
    return 1;
  }
  if (path) {
    if (const int error = write_report_file(*path, report.text); error != 0) {
      (void)write_all(stderr_fd, fmt::format("the report could not be written to {}: {}\n", *path,
                                             base::IoError::from_errno(error).message()));
      return 1;
    }
  }
  return report.failed == 0 ? 0 : 1;
}

}  // namespace sound_app::app
