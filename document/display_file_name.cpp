#include "document/display_file_name.h"

#include <optional>
#include <string_view>

#include "base/utf8_lossy.h"
#include "texts/lookup.h"

namespace sound_app::document {
namespace {

// The path's last normal name: trailing slashes and "." components name the folder before
// them; a root or a trailing ".." has none.
std::optional<std::string_view> last_name(const std::filesystem::path& path) {
  std::string_view text = path.native();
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
  if (name.empty() || name == "..") return std::nullopt;
  return name;
}

}  // namespace

std::string display_file_name(const std::filesystem::path& path) {
  const std::optional<std::string_view> name = last_name(path);
  if (!name) return std::string(l10n::texts<l10n::EditorTexts>().untitled);
  return base::utf8_lossy(*name);
}

std::string path_file_name(const std::filesystem::path& path) {
  const std::optional<std::string_view> name = last_name(path);
  return name ? base::utf8_lossy(*name) : std::string();
}

}  // namespace sound_app::document
