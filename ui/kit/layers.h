#pragma once

// The kit's window layers over a window's content: the stack of sheets and the modal dialogs.
// Both keep the element focused when they opened and give focus back when they close. The i-th
// sheet from the bottom is `ElementId("sheet", i)`, the i-th dialog `ElementId("dialog", i)`, and
// each one's panel `part_id(that id, "panel")`.

#include "ui/app.h"
#include "ui/element.h"
#include "ui/entity_view.h"
#include "ui/kit/popover.h"
#include "ui/view_context.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>

namespace ui::kit {

using LayerContent = RenderFn;

// How far a sheet's or dialog's panel stays from the window's top and bottom edges.
inline constexpr float kLayerWindowMargin = 24;

// Shows `content` as a sheet `width` px wide on top of the window's sheets.
void push_sheet(Window& window, LayerContent content, float width);
// The same for an entity's view (ui/entity_view.h).
template <EntityView V>
void push_sheet(Window& window, Entity<V> view, float width) {
  push_sheet(window, [view](ViewContext&) { return entity_view(view); }, width);
}
// Closes the top sheet, gives focus back to what had it when the sheet opened, and redraws; with
// no sheet open it only redraws.
void close_top_sheet(Window& window);
std::size_t open_sheet_count(Window& window);

struct DialogHandle {
  std::uint64_t id = 0;
  friend bool operator==(const DialogHandle&, const DialogHandle&) = default;
};

struct DialogOptions {
  float width = 480;
  // Asked before Escape or a press on the backdrop closes the dialog; none lets them.
  std::function<bool(ViewContext&)> may_dismiss;
  // Runs once, however the dialog closes.
  std::function<void(ViewContext&)> on_close;
};

DialogHandle open_dialog(Window& window, LayerContent content, DialogOptions options);
// Closes that dialog, wherever it is in the layer; a closed or unknown handle does nothing.
void close_dialog(Window& window, DialogHandle handle);
void close_top_dialog(Window& window);
// Whether a dialog is open that is not already closing.
bool has_open_dialog(Window& window);
// Asks the top dialog's dismiss check and closes it when it agrees (Escape, the backdrop).
void dismiss_top_dialog(Window& window);

// For the kit's own popovers and menus while a frame is built: an open popover, closed by Escape
// or by a press on none of its `own` elements (ui/overlays.h).
void register_open_popover(Window& window, PopoverHandle handle, std::initializer_list<Interactivity*> own);

// The window puts these around its root view itself; views never call it. The content (the
// root's first child) with the sheets and dialogs over it, drawn last and hit first. Escape
// closes the open popovers, else dismisses the top dialog, else closes the top sheet as its
// Cancel would; a press or a key hides the tooltips.
AnyElement window_layers(AnyElement content, ViewContext& cx);

}  // namespace ui::kit
