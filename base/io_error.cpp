/*
 * Answers questions about a failure held in a variant as either an errno number or a self-made
 * kind with text. Each accessor tries the number first and falls back to the self-made form, so
 * one type serves both sources.
 */
#include "base/io_error.h"

#include <cerrno>
#include <system_error>

namespace base {

namespace {

IoErrorKind kind_of_errno(int code) {
  switch (code) {
    case ENOENT:
      return IoErrorKind::NotFound;
    case EACCES:
    case EPERM:
      return IoErrorKind::PermissionDenied;
    case EEXIST:
      return IoErrorKind::AlreadyExists;
    case EISDIR:
      return IoErrorKind::IsADirectory;
    case EINTR:
      return IoErrorKind::Interrupted;
    case ENOMEM:
      return IoErrorKind::OutOfMemory;
    default:
      return IoErrorKind::Other;
  }
}

}  // namespace

// errno may be changed by later library calls, so this has to run straight after the failed call.
IoError IoError::last_os_error() { return from_errno(errno); }

IoErrorKind IoError::kind() const {
  if (const int* code = std::get_if<int>(&value_)) {
    return kind_of_errno(*code);
  }
  return std::get<Custom>(value_).kind;
}

std::optional<int> IoError::os_code() const {
  if (const int* code = std::get_if<int>(&value_)) {
    return *code;
  }
  return std::nullopt;
}

std::string IoError::message() const {
  if (const int* code = std::get_if<int>(&value_)) {
    return fmt::format("{} (os error {})", std::system_category().message(*code), *code);
  }
  return std::get<Custom>(value_).text;
}

}  // namespace base
