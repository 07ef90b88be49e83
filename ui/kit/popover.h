#pragma once

// Popovers: a trigger and content shown under it while open. The popover's id names its root;
// its parts are `part_id(id, "trigger")`, `part_id(id, "panel")` and the open state
// `part_id(id, "open")`. A click on the trigger toggles it, Escape or a press outside closes it.

#include "ui/app.h"
#include "ui/element.h"
#include "ui/view_context.h"

#include <functional>

namespace ui::kit {

class PopoverHandle {
 public:
  explicit PopoverHandle(Entity<bool> open) : open_(std::move(open)) {}
  bool is_open(App& app) const { return open_.read(app); }
  // Closing a closed popover does nothing.
  void close(App& app) const;

 private:
  Entity<bool> open_;
};

// Builds the open popover's content, given the popover's handle.
using PopoverContent = std::function<AnyElement(const PopoverHandle&, ViewContext&)>;
// Told when a trigger click opens (true) or closes (false) the popover.
using PopoverToggled = Listener<bool>;
// Restyles the popover's panel (its corners, colours, shadows).
using PopoverPanelStyle = std::function<Div(Div, ViewContext&)>;

// The floating panel popovers and menus are drawn in: absolutely placed by the caller, in the
// theme's popover colours, deferred above the rest of the window and hiding what lies below it
// from the pointer. Its texts start from the window's text style, not the opener's.
Div popover_panel(const ElementId& id, ViewContext& cx);

// Keeps the placed panel inside the window, at least `kPanelWindowEdge` from its edges: a panel
// that would leave it is moved back once laid out, so its first frame already shows it inside.
inline constexpr float kPanelWindowEdge = 4;
Div keep_in_window(Div panel);

Div popover(const ElementId& id, AnyElement trigger, PopoverContent content, ViewContext& cx,
            PopoverToggled on_toggle = nullptr, PopoverPanelStyle panel_style = nullptr);

}  // namespace ui::kit
