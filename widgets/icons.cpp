/*
 * Turns icon names into asset paths and looks such paths up in the compiled set.
 */
#include "widgets/icons.h"

#include "widgets/icon_table.h"

namespace ui {

std::string IconId::path() const { return "icons/" + std::string(name_) + ".svg"; }

std::optional<std::string_view> icon_svg(std::string_view path) {
  constexpr std::string_view prefix = "icons/";
  constexpr std::string_view suffix = ".svg";
  if (!path.starts_with(prefix) || !path.ends_with(suffix)) return std::nullopt;
  // The length cannot wrap below zero: the prefix ends in "/" and the suffix starts with ".", so
  // they cannot overlap in a path that passed both tests.
  const std::string_view name = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
  // The binary search relies on `kNames` being sorted, and the position found indexes `kFiles`, so
  // both arrays must keep the same order.
  auto found = std::ranges::lower_bound(icons::kNames, name);
  if (found == icons::kNames.end() || *found != name) return std::nullopt;
  return icons::kFiles[static_cast<std::size_t>(found - icons::kNames.begin())];
}

AssetLoader icon_set_loader() {
  return [](std::string_view path) -> std::optional<std::string> {
    if (const std::optional<std::string_view> svg = icon_svg(path)) return std::string(*svg);
    return std::nullopt;
  };
}

}  // namespace ui
