/*
 * Draws three round buttons that close, minimise and zoom the window, and decides whether a window
 * needs them. The title bar asks `draws_window_buttons` first and adds the group only on a yes.
 * The buttons differ in id, name and operation and share one builder.
 */
#include "widgets/chrome/window_buttons.h"

#include <functional>
#include <string>
#include <string_view>

#include "texts/lookup.h"
#include "ui/kit/tooltip.h"
#include "ui/window.h"
#include "widgets/appearance.h"

namespace ui::chrome {
namespace {

#if defined(__APPLE__)
constexpr bool kSystemDrawsWindowButtons = true;
#else
constexpr bool kSystemDrawsWindowButtons = false;
#endif

// The operation receives the window from the click event, so no window reference is stored in the
// listener.
Div window_button(const char* id, std::string_view name, std::function<void(Window&)> operation, ViewContext& cx) {
  const UiPalette& palette = theme_colors(cx);
  Div button = div()
                   .id(id)
                   .size(kWindowButtonSize)
                   .flex_shrink_0()
                   .rounded(9999)
                   .bg(palette.tertiary_text)
                   .hover([colour = palette.text](StyleRefinement s) { return std::move(s).bg(colour); })
                   .role(AccessibleRole::Button)
                   .accessible_name(std::string(name))
                   .on_mouse_down([](const MouseDownEvent& event, EventContext& ev) {
                     // Marks a left press as claimed, which the title bar's press listener reads
                     // as not being on its empty part.
                     if (event.button == MouseButton::Left) ev.prevent_default();
                   })
                   .on_click([operation = std::move(operation)](const ClickEvent&, EventContext& ev) { operation(ev.window()); });
  return kit::with_tooltip(id, std::move(button),
                           [label = std::string(name)](const ElementId& owner, ViewContext& c) {
                             return kit::plain_tooltip(owner, label, nullptr, c);
                           },
                           cx);
}

}  // namespace

// On Apple platforms the constant makes this false for each window; elsewhere the window must have
// a transparent title bar and not be in full screen.
bool draws_window_buttons(const Window& window) {
  return !kSystemDrawsWindowButtons && window.options().transparent_title_bar && !window.is_fullscreen();
}

AnyElement window_buttons(ViewContext& cx) {
  const auto& ui_texts = l10n::texts<l10n::UiTexts>();
  const auto& shell_texts = l10n::texts<l10n::ShellTexts>();
  // Three 12 px buttons with two 8 px gaps span 52 px, from 18 to 70, inside the 86 px the band
  // leaves free. Occluding the whole group keeps the gaps from dragging the window.
  return div()
      .id("window-buttons")
      .absolute()
      .left(kWindowButtonsOrigin.x)
      .top(kWindowButtonsOrigin.y)
      .flex_row()
      .gap(kWindowButtonSpacing)
      .occlude()
      .child(window_button("window-close", ui_texts.close, [](Window& w) { w.request_close(); }, cx))
      .child(window_button("window-minimise", shell_texts.minimize, [](Window& w) { w.minimize(); }, cx))
      .child(window_button("window-zoom", shell_texts.zoom, [](Window& w) { w.zoom(); }, cx))
      .into_any_element();
}

}  // namespace ui::chrome
