#pragma once

// Which document a window works on: a small coloured badge with the document kind's icon, the
// document's name cut to fit, and an optional short detail such as its save state. Display only.

#include <optional>
#include <string>

#include "ui/color.h"
#include "ui/element.h"
#include "ui/view_context.h"
#include "widgets/icons.h"

namespace ui::chrome {

inline constexpr float kDocTitleBadge = 18;
inline constexpr float kDocTitleIcon = 12;
inline constexpr float kDocTitleMaxWidth = 260;

struct DocTitle {
  std::string title;
  // Shown after the name when present.
  std::optional<std::string> detail;
  Hsla badge_colour;
  IconId icon;

  Div render(ViewContext& cx) const;
  AnyElement into_any_element() && { return component(std::move(*this)); }
};

}  // namespace ui::chrome
