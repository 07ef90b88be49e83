/*
 * Writes each accepted record to standard error and then, with a time stamp in front, to the log
 * file if one is open. The level and target decide first whether a record passes. The file
 * descriptor is guarded by a mutex, so the file may be opened or replaced while other threads log;
 * standard error is written outside that lock.
 */
#include "base/file_logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "base/file.h"
#include "base/private_folder.h"

namespace base::log {

namespace {

constexpr std::string_view kUnknownTime = "0000-00-00 00:00:00";

// Only `text` is folded, so `lower` must already be in lower case: "WARN" matches "warn", but not
// the other way round.
bool equals_ignoring_ascii_case(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
    if (c != lower[i]) {
      return false;
    }
  }
  return true;
}

std::optional<std::string> system_time_stamp() {
  const auto now = std::chrono::system_clock::now();
  return local_time_text(
      std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
}

}  // namespace

Level level_from_setting(std::optional<std::string_view> setting) {
  if (!setting) {
    return Level::Warn;
  }
  constexpr std::pair<std::string_view, Level> kNames[] = {
      {"error", Level::Error}, {"warn", Level::Warn},   {"info", Level::Info},
      {"debug", Level::Debug}, {"trace", Level::Trace},
  };
  for (const auto& [name, level] : kNames) {
    if (equals_ignoring_ascii_case(*setting, name)) {
      return level;
    }
  }
  return Level::Warn;
}

Level level_from_environment() {
  const char* value = std::getenv("VARNELL_LOG");
  return level_from_setting(value != nullptr ? std::optional<std::string_view>(value) : std::nullopt);
}

bool is_http_client_target(std::string_view target) {
  // The colons are part of the prefix, so "http::client" matches and "httpd" does not.
  return target == "http" || target.starts_with("http::");
}

std::optional<std::string> local_time_text(std::int64_t seconds_since_epoch) {
  const auto seconds = static_cast<std::time_t>(seconds_since_epoch);
  // Catches a time_t too narrow for the value, which would otherwise turn into a different
  // instant.
  if (static_cast<std::int64_t>(seconds) != seconds_since_epoch) {
    return std::nullopt;
  }
  std::tm civil{};
  if (::localtime_r(&seconds, &civil) == nullptr) {
    return std::nullopt;
  }
  // Widened before adding, since tm_year counts from 1900 and could overflow an int near its upper
  // end.
  const long long year = static_cast<long long>(civil.tm_year) + 1900;
  if (year < -9999 || year > 9999) {
    return std::nullopt;
  }
  // The longest result, such as "-9999-12-31 23:59:59", has 20 characters, so it fits with its
  // terminator.
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02d:%02d:%02d", year,
                                   civil.tm_mon + 1, civil.tm_mday, civil.tm_hour, civil.tm_min,
                                   civil.tm_sec);
  return std::string(text, static_cast<std::size_t>(length));
}

FileLogger::FileLogger() : FileLogger(STDERR_FILENO, system_time_stamp) {}

FileLogger::FileLogger(int stderr_fd, TimeStamp time_stamp)
    : stderr_fd_(stderr_fd), time_stamp_(std::move(time_stamp)) {}

FileLogger::~FileLogger() {
  if (file_fd_ >= 0) {
    ::close(file_fd_);
  }
}

void FileLogger::open_log_file(const std::optional<std::filesystem::path>& logs_folder) {
  const std::lock_guard lock(file_mutex_);
  // The old file is let go before anything can fail, so an early return leaves the logger with no
  // file.
  if (file_fd_ >= 0) {
    ::close(file_fd_);
    file_fd_ = -1;
  }
  if (!logs_folder || make_private_folders(*logs_folder)) {
    return;
  }
  const std::filesystem::path log_path = *logs_folder / "app.log";
  struct stat info {};
  // The size is checked only here, so an open log may grow past the limit. A file of exactly
  // 1,048,576 bytes stays; a larger one replaces any earlier app.1.log. If stat fails, as when no
  // log exists yet, nothing is moved.
  if (::stat(log_path.c_str(), &info) == 0 &&
      static_cast<std::uint64_t>(info.st_size) > kLogRotationBytes) {
    (void)::rename(log_path.c_str(), (*logs_folder / "app.1.log").c_str());
  }
  file_fd_ = ::open(log_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
}

bool FileLogger::has_file() const {
  const std::lock_guard lock(file_mutex_);
  return file_fd_ >= 0;
}

bool FileLogger::enabled(Level level, std::string_view target) const {
  return level <= max_level() && (level <= Level::Info || !is_http_client_target(target));
}

void FileLogger::log(const Record& record) {
  if (!enabled(record.level, record.target)) {
    return;
  }
  const std::string message_part = record_text(record);
  // Relaxed order is enough because the flag guards no other data; at worst, threads already past
  // this test each try one more write.
  if (!stderr_broken_.load(std::memory_order_relaxed)) {
    const std::string line = message_part + '\n';
    if (!write_all_to(stderr_fd_, line).has_value()) {
      stderr_broken_.store(true, std::memory_order_relaxed);
    }
  }
  // Held through the write, so open_log_file can't close the descriptor midway and stamps are
  // taken in the order of the lines. The time stamp function runs under this lock and must not log
  // through this logger.
  const std::lock_guard lock(file_mutex_);
  if (file_fd_ < 0) {
    return;
  }
  std::optional<std::string> stamp = time_stamp_ ? time_stamp_() : std::nullopt;
  std::string line = stamp ? std::move(*stamp) : std::string(kUnknownTime);
  line += ' ';
  line += message_part;
  line += '\n';
  (void)write_all_to(file_fd_, line);
}

// Lines are not buffered, so there is nothing to write out; taking the lock just waits for a file
// line in progress.
void FileLogger::flush() { const std::lock_guard lock(file_mutex_); }

}  // namespace base::log
