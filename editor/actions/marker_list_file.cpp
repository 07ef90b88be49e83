/*
 * Hands the text to the atomic replacement and reduces any error to its message, the form the
 * editor's save report shows.
 */
#include "editor/actions/marker_list_file.h"

#include "base/atomic_file.h"

namespace sound_app::editor {

std::expected<void, std::string> write_marker_list(const std::filesystem::path& path, std::string_view text) {
  auto written = base::replace_file_atomically(
      path, [text](base::File& file) { return file.write_all(text); }, false);
  if (!written) return std::unexpected(written.error().message());
  return {};
}

}  // namespace sound_app::editor
