#include "document/display_file_name.h"

#include <string_view>

#include "base/utf8_lossy.h"
#include "texts/lookup.h"

namespace sound_app::document {

std::string display_file_name(const std::filesystem::path& path) {
  std::string_view text = path.native();
  // Trailing slashes and "." components name the folder before them.
  while (true) {
    if (text.ends_with('/')) {
      text.remove_suffix(1);
    } else if (text == "." || text.ends_with("/.")) {
      text.remove_suffix(1);
    } else {
      break;
    }
  }
  const std::size_t slash = text.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? text : text.substr(slash + 1);
  if (name.empty() || name == "..") {
    return std::string(l10n::texts<l10n::EditorTexts>().untitled);
  }
  return base::utf8_lossy(name);
}

std::string path_file_name(const std::filesystem::path& path) {
  return base::utf8_lossy(path.filename().native());
}

}  // namespace sound_app::document
