#pragma once

// The application's icons: an `IconId` names one of the set ("plus" is "icons/plus.svg"), and a
// name that is not in the set does not compile.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "ui/assets.h"
#include "widgets/icon_names.h"

namespace ui {

class IconId {
 public:
  consteval IconId(const char* name) : name_(checked(name)) {}

  std::string_view name() const { return name_; }
  // "icons/" + name + ".svg".
  std::string path() const;
  friend bool operator==(const IconId&, const IconId&) = default;

 private:
  static consteval std::string_view checked(std::string_view name) {
    if (!std::ranges::binary_search(icons::kNames, name)) throw "no icon of that name in widgets/resources/icons";
    return name;
  }
  std::string_view name_;
};

// The SVG text of "icons/<name>.svg" from the compiled set; nothing for any other path.
std::optional<std::string_view> icon_svg(std::string_view path);
// The icon set as the kit's asset loader, for `ui::set_asset_loader`.
AssetLoader icon_set_loader();

}  // namespace ui
