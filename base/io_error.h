#pragma once

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace base {

// The broad class of an I/O failure, so callers can react to "not found" or
// "permission denied" without comparing numbers.
enum class IoErrorKind : unsigned char {
  NotFound,
  PermissionDenied,
  AlreadyExists,
  IsADirectory,
  Interrupted,
  UnexpectedEof,
  WriteZero,
  OutOfMemory,
  Other,
};

// An I/O failure: either an operating-system error number or an error that the
// program makes itself, with a kind and its own text.
class IoError {
 public:
  static IoError from_errno(int code) { return IoError(code); }
  // The error number that the last failed system call left in errno.
  static IoError last_os_error();
  static IoError custom(IoErrorKind kind, std::string text) {
    return IoError(Custom{kind, std::move(text)});
  }
  // The error of an exact read that met the end of the file first.
  static IoError unexpected_eof() {
    return custom(IoErrorKind::UnexpectedEof, "failed to fill whole buffer");
  }

  IoErrorKind kind() const;
  // The error number, for errors that came from the operating system.
  std::optional<int> os_code() const;
  // The system's text and " (os error N)" for an error number, else the own text.
  std::string message() const;

  bool operator==(const IoError&) const = default;

 private:
  struct Custom {
    IoErrorKind kind;
    std::string text;
    bool operator==(const Custom&) const = default;
  };

  explicit IoError(int code) : value_(code) {}
  explicit IoError(Custom custom) : value_(std::move(custom)) {}

  std::variant<int, Custom> value_;
};

}  // namespace base

template <>
struct fmt::formatter<base::IoError> : fmt::formatter<std::string_view> {
  auto format(const base::IoError& error, format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(error.message(), ctx);
  }
};
