/*
 * Passes what a view asks of its context on to the window's keyed state, the input dispatch and
 * the kit, keeping no state here.
 */
#include "ui/view_context.h"

#include "ui/input/dispatch.h"
#include "ui/kit/layers.h"
#include "ui/kit/theme.h"

namespace ui {

// The initialiser runs only when the window holds nothing under `id`, so later frames get the same
// handle back. After a finished frame that did not ask for it the handle is released, and the next
// call makes a new one.
FocusHandle ViewContext::use_focus_handle(const ElementId& id) {
  return use_keyed_state<FocusHandle>(id, [] { return FocusHandle::make(true); }).read(app_);
}

Entity<bool> ViewContext::use_flag_state(const ElementId& id) {
  return use_keyed_state<bool>(id, [] { return false; });
}

void ViewContext::focus(const FocusHandle& handle) { ui::focus(window_, handle); }
void ViewContext::blur() { ui::blur(window_); }
bool ViewContext::is_focused(const FocusHandle& handle) const { return ui::is_focused(window_, handle); }

const kit::Theme& ViewContext::theme() { return kit::active_theme(app_); }

void ViewContext::push_sheet(RenderFn content, float width) { kit::push_sheet(window_, std::move(content), width); }
void ViewContext::close_top_sheet() { kit::close_top_sheet(window_); }

kit::DialogHandle ViewContext::open_dialog(RenderFn content, kit::DialogOptions options) {
  return kit::open_dialog(window_, std::move(content), std::move(options));
}

void ViewContext::close_dialog(kit::DialogHandle handle) { kit::close_dialog(window_, handle); }

}  // namespace ui
