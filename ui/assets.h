#pragma once

// Where icons ("icons/x.svg") come from: a loader the application installs at start-up.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

using AssetLoader = std::function<std::optional<std::string>(std::string_view path)>;

// Replaces the loader; icons already read are read again.
void set_asset_loader(AssetLoader loader);
// Loads from files under `root` ("icons/x.svg" is root/icons/x.svg).
AssetLoader files_under(std::string root);
std::optional<std::string> load_asset(std::string_view path);

}  // namespace ui
