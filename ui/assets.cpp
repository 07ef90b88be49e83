/*
 * Keeps one process-wide loader, empty until set_asset_loader installs one; until then load_asset
 * finds nothing.
 */
#include "ui/assets.h"

#include <fstream>
#include <sstream>

namespace ui {
namespace detail {
void forget_icons();
}

namespace {
AssetLoader& loader() {
  static AssetLoader instance;
  return instance;
}
}  // namespace

void set_asset_loader(AssetLoader l) {
  loader() = std::move(l);
  detail::forget_icons();
}

AssetLoader files_under(std::string root) {
  return [root = std::move(root)](std::string_view path) -> std::optional<std::string> {
    // Refuses two dots in a row anywhere in the path, so a plain name such as "a..b.svg" is
    // refused too.
    if (path.find("..") != std::string_view::npos) return std::nullopt;
    std::ifstream in(root + "/" + std::string(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  };
}

std::optional<std::string> load_asset(std::string_view path) {
  if (!loader()) return std::nullopt;
  return loader()(path);
}

}  // namespace ui
