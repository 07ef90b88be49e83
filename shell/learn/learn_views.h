#pragma once

// The learn panel's two faces, drawn by its render over the guides in reading order.

#include <cstddef>
#include <span>

#include "shell/learn/guides.h"
#include "shell/learn/learn_panel.h"
#include "ui/element.h"
#include "ui/view_context.h"

namespace shell::learn {

ui::AnyElement render_guide_list(LearnPanel& panel, std::span<const Guide> guides, ui::ViewContext& cx,
                                 ui::Context<LearnPanel>& self);
// `index` is the open guide's place in `guides`.
ui::AnyElement render_guide_reader(LearnPanel& panel, std::span<const Guide> guides, std::size_t index,
                                   ui::ViewContext& cx, ui::Context<LearnPanel>& self);

// The scroll area of the compact panel, on the panel's shared offset.
ui::Div panel_scroll(const ui::ElementId& id, LearnPanel& panel, ui::ViewContext& cx);

}  // namespace shell::learn
