#pragma once

// The keyboard-shortcut chip of menus, buttons and tooltips.

#include <optional>
#include <string>
#include <string_view>

#include "ui/element.h"
#include "ui/view_context.h"

namespace ui::components::kbd {

struct Kbd {
  // As a rule the glyphs of `kbd::format_keystroke`.
  std::string text;
  // A tint (a button's text colour); absent in menus and tooltips.
  std::optional<Hsla> color;

  Div render(ViewContext& cx) const;
  AnyElement into_any_element() && { return component(std::move(*this)); }
};

// The width of a chip showing `text`, its padding included, while `window` is drawn.
float chip_width(std::string_view text, const Window& window);

// Makes the keystroke texts off macOS use the words of the interface language ("Strg+O" in
// German), following the language as it changes.
void use_language_key_names();

}  // namespace ui::components::kbd
