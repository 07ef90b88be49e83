#pragma once

// The search box of the shell's own views (the start screen and the learn panel): a search
// icon, the kit's text input bound to the view's state with a hint over it while the query is
// empty, and an optional element at its right end such as a shortcut glyph. Built afresh on
// every render; it keeps no state of its own.

#include <optional>
#include <string>

#include "ui/element.h"
#include "ui/kit/text_input.h"
#include "ui/view_context.h"

namespace shell {

// `id` is the field's element id, the one the view's input state was made for
// (`ui::kit::use_text_input`), which the kit's input carries; the frame, icon holder, input
// area, hint layer and trailing holder are its parts "frame", "icon", "input", "hint" and
// "trailing", the hint's text "hint.text".
ui::AnyElement shell_search_field(const ui::ElementId& id, const ui::Entity<ui::kit::TextInputState>& input,
                                  std::string hint, bool show_hint, std::optional<ui::AnyElement> trailing,
                                  ui::ViewContext& cx);

}  // namespace shell
