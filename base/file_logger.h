#pragma once

// The application's logger: every record goes to standard error as
// "[{LEVEL} {target}] {message}\n" and, once open_log_file has found the file,
// to logs/app.log with the local time "%Y-%m-%d %H:%M:%S " in front. Each line is
// one unbuffered write(2), so lines of different threads never interleave and a
// logged line survives an abrupt end. Logging never fails: a broken standard
// error is given up after its first failed write, a lost file line is dropped,
// and a time that cannot be converted shows as "0000-00-00 00:00:00".

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/log.h"

namespace base::log {

// app.log larger than this (strictly) becomes app.1.log when the log is opened.
inline constexpr std::uint64_t kLogRotationBytes = 1'048'576;

// The maximum level named by VARNELL_LOG: "error", "warn", "info", "debug" or
// "trace" with ASCII case ignored and nothing trimmed; warn for anything else
// and when unset.
Level level_from_setting(std::optional<std::string_view> setting);
Level level_from_environment();

// Records of the HTTP client ("http" and "http::…") pass only up to info.
bool is_http_client_target(std::string_view target);

// "YYYY-MM-DD HH:MM:SS" of an instant in the system's time zone; nothing when
// it cannot be converted or lies outside the years -9999 to 9999.
std::optional<std::string> local_time_text(std::int64_t seconds_since_epoch);

class FileLogger final : public Logger {
 public:
  // Gives the time stamp of a file line; nothing when the clock cannot be read.
  using TimeStamp = std::function<std::optional<std::string>()>;

  FileLogger();
  FileLogger(int stderr_fd, TimeStamp time_stamp);
  ~FileLogger() override;
  FileLogger(const FileLogger&) = delete;
  FileLogger& operator=(const FileLogger&) = delete;

  // Makes `logs_folder` (0700), moves an app.log larger than kLogRotationBytes
  // to app.1.log, and opens app.log (0600) for appending, closing a file held
  // before. Without a folder or on any failure the logger keeps no file.
  void open_log_file(const std::optional<std::filesystem::path>& logs_folder);

  bool has_file() const;

  bool enabled(Level level, std::string_view target) const override;
  void log(const Record& record) override;
  void flush() override;

 private:
  int stderr_fd_;
  TimeStamp time_stamp_;
  std::atomic<bool> stderr_broken_{false};
  mutable std::mutex file_mutex_;
  int file_fd_ = -1;
};

}  // namespace base::log
