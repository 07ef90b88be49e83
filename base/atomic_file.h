#pragma once

#include <concepts>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "base/file.h"
#include "base/io_error.h"

namespace base {

namespace detail {

// The replacement itself. `write_step` returns false when it failed; the error
// is then nothing, since the step's own error is the caller's to report.
[[nodiscard]] std::expected<void, std::optional<IoError>> replace_file(
    const std::filesystem::path& target, const std::function<bool(File&)>& write_step, bool backup);

}  // namespace detail

// Replaces the file at `target` so that it holds either its old or its new
// content, never a mixture: `write_step` fills a temporary file beside the
// target, which is forced to stable storage, given the old file's permissions
// and renamed over the target (through a symbolic link, over the file it names).
// With `backup`, an existing target is first copied to backup_path(target),
// through a temporary file of its own so that a failed copy leaves an older
// backup whole. On any failure the temporary files are removed and the target
// keeps its content. The temporary is locked while it is written, and a
// replacement that succeeds removes the temporaries of the same target that
// writers killed mid-write left behind (see remove_stale_temporaries).
//
// `write_step` takes the open temporary file and returns std::expected<void, E>;
// the result is its first error, or an I/O error converted to E: the system's,
// or "the target is a folder", "the file is read-only", "too many temporary
// files exist".
template <class WriteStep>
  requires std::invocable<WriteStep&, File&>
[[nodiscard]] auto replace_file_atomically(const std::filesystem::path& target, WriteStep&& write_step,
                                           bool backup) -> std::invoke_result_t<WriteStep&, File&> {
  using Result = std::invoke_result_t<WriteStep&, File&>;
  using Error = typename Result::error_type;
  static_assert(std::is_void_v<typename Result::value_type>);
  static_assert(std::constructible_from<Error, IoError>);

  std::optional<Error> step_error;
  auto outcome = detail::replace_file(
      target,
      [&](File& file) {
        Result result = write_step(file);
        if (!result) {
          step_error.emplace(std::move(result).error());
        }
        return result.has_value();
      },
      backup);
  if (outcome) {
    return {};
  }
  if (step_error) {
    return std::unexpected(std::move(*step_error));
  }
  return std::unexpected(Error(std::move(*outcome.error())));
}

// Forces a file or folder to stable storage; failures are ignored.
void sync_path(const std::filesystem::path& path);

}  // namespace base
