#pragma once

// The labelled push button of dialogs, panels and pages: four variants, three sizes, an optional
// icon before the label and shortcut chip after it, operable from the keyboard.

#include <cstdint>
#include <optional>
#include <string>

#include "ui/element.h"
#include "ui/view_context.h"
#include "widgets/icons.h"
#include "widgets/key_activation.h"
#include "widgets/tooltip.h"

namespace ui::components::button {

enum class ButtonSize : std::uint8_t { Small = 0, Medium = 1, Large = 2 };
enum class ButtonVariant : std::uint8_t { Primary = 0, Secondary = 1, Ghost = 2, Danger = 3 };

struct Button {
  ElementId id;
  std::string label;
  // A keystroke in binding notation, shown as glyphs after the label.
  std::optional<std::string> shortcut;
  std::optional<tooltip::Tip> tip;
  // Without it the button does nothing.
  ActivateFn on_click;
  std::optional<IconId> icon;
  bool disabled = false;
  // Fills its container's width and cuts its label with "…".
  bool full_width = false;
  ButtonSize size = ButtonSize::Small;
  ButtonVariant variant = ButtonVariant::Primary;

  Button(ElementId id, std::string label) : id(std::move(id)), label(std::move(label)) {}
  Button&& with_shortcut(std::string keys) && { shortcut = std::move(keys); return std::move(*this); }
  Button&& with_tip(tooltip::Tip t) && { tip = std::move(t); return std::move(*this); }
  Button&& with_on_click(ActivateFn fn) && { on_click = std::move(fn); return std::move(*this); }
  Button&& with_icon(IconId i) && { icon = i; return std::move(*this); }
  Button&& with_disabled(bool on) && { disabled = on; return std::move(*this); }
  Button&& with_full_width(bool on) && { full_width = on; return std::move(*this); }
  Button&& with_size(ButtonSize s) && { size = s; return std::move(*this); }
  Button&& with_variant(ButtonVariant v) && { variant = v; return std::move(*this); }

  Div render(ViewContext& cx) const;
  AnyElement into_any_element() && { return component(std::move(*this)); }
};

}  // namespace ui::components::button
