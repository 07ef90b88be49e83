/*
 * Builds a button anew at each render: size and variant give the resting look, then come the
 * interaction styles, the content, the tooltip and the listeners. Each builder step consumes the
 * element and hands it back, which is why `button` is moved and reassigned throughout. Only the
 * focus handle outlives a frame, kept by the window under the button's id, so that id has to stay
 * the same from frame to frame.
 */
#include "widgets/button.h"

#include "ui/input/dispatch.h"
#include "ui/keymap/keystroke_glyphs.h"
#include "widgets/appearance.h"
#include "widgets/focus_ring.h"
#include "widgets/kbd.h"
#include "widgets/text_role.h"

namespace ui::components::button {
namespace {

struct SizeStyle {
  float height;
  float padding;
  TextRole role;
};

SizeStyle size_style(ButtonSize size) {
  switch (size) {
    case ButtonSize::Small: return {28, 10, TextRole::CAPTION};
    case ButtonSize::Medium: return {32, 12, TextRole::LABEL};
    case ButtonSize::Large: return {40, 16, TextRole::LABEL};
  }
  return {28, 10, TextRole::CAPTION};
}

struct VariantColors {
  std::optional<Hsla> background;  // none: transparent
  Hsla text;
  Hsla hovered;
  Hsla pressed;
};

// Hover and press replace the background instead of lying over it. Secondary therefore paints
// those colours over its resting background beforehand, while Ghost, which has none, takes them as
// they are.
VariantColors variant_colors(ButtonVariant variant, const UiPalette& p) {
  switch (variant) {
    case ButtonVariant::Primary: return {p.primary, p.primary_foreground, p.primary_hover, p.primary_active};
    case ButtonVariant::Secondary:
      return {p.popover_background, p.text, paint_over(p.hover_background, p.popover_background),
              paint_over(p.pressed_background, p.popover_background)};
    case ButtonVariant::Ghost: return {std::nullopt, p.text, p.hover_background, p.pressed_background};
    case ButtonVariant::Danger: return {p.danger, p.on_danger, p.danger.opacity(0.9f), p.danger.opacity(0.8f)};
  }
  return {p.primary, p.primary_foreground, p.primary_hover, p.primary_active};
}

std::vector<BoxShadow> secondary_shadows(bool dark) {
  if (dark) return {{white().with_alpha(0.06f), {0, 0}, 0, 1}};
  return {{black().with_alpha(0.06f), {0, 1}, 2, 0}, {black().with_alpha(0.05f), {0, 0}, 0, 1}};
}

// These variants draw their label on a strong fill, so the shortcut chip takes the label's colour;
// for the others the chip gets no tint.
bool tints_chip(ButtonVariant variant) {
  return variant == ButtonVariant::Primary || variant == ButtonVariant::Danger;
}

}  // namespace

Div Button::render(ViewContext& cx) const {
  const FocusHandle focus = cx.use_focus_handle(id);
  const UiPalette& palette = theme_colors(cx);
  const SizeStyle sized = size_style(size);
  const VariantColors colors = variant_colors(variant, palette);

  Div button = apply_text_role(div()
                                   .id(id)
                                   .role(AccessibleRole::Button)
                                   .accessible_name(label)
                                   .track_focus(focus)
                                   .h(sized.height)
                                   .px(sized.padding)
                                   .flex_row()
                                   .items_center()
                                   .justify_center()
                                   .gap(6)
                                   .flex_shrink_0()
                                   .rounded(6)
                                   .text_color(colors.text),
                               sized.role)
                   .font_weight(500)
                   .whitespace_nowrap();
  if (colors.background) button = std::move(button).bg(*colors.background);
  // Overrides the fixed shrink set above. Without a minimum width of 0 a flex item does not get
  // narrower than its content, and a long label would push the button past its container.
  if (full_width) button = std::move(button).w_full().min_w(0).flex_shrink(1);
  if (variant == ButtonVariant::Secondary) button = std::move(button).shadow(secondary_shadows(palette.is_dark));
  // Being focused is not enough for the ring; `focus_visible` has to agree for this window.
  if (cx.is_focused(focus) && focus_visible(cx.window())) button = std::move(button).shadow(focus_ring(palette));
  // A disabled button is faded and gets no pointing hand, hover or pressed style; further down it
  // gets no listeners either.
  if (disabled) {
    button = std::move(button).opacity(0.4f);
  } else {
    button = std::move(button)
                 .cursor(CursorStyle::PointingHand)
                 .hover([c = colors.hovered](StyleRefinement s) { return std::move(s).bg(c); })
                 .active([c = colors.pressed](StyleRefinement s) { return std::move(s).bg(c); });
  }

  if (icon) button = std::move(button).child(div().flex_shrink_0().child(svg(icon->path()).size(16)));
  if (full_width) {
    button = std::move(button).child(
        div().id(part_id(id, "label")).min_w(0).overflow_hidden().whitespace_nowrap().text_ellipsis().child(label));
  } else {
    button = std::move(button).child(label);
  }
  if (shortcut) {
    const std::optional<Hsla> tint = tints_chip(variant) ? std::optional(colors.text) : std::nullopt;
    // The leading `::` picks the global `kbd` namespace, whatever nearer one of that name is in
    // scope.
    button = std::move(button).child(
        div().id(part_id(id, "shortcut")).flex_shrink_0().child(kbd::Kbd{::kbd::format_keystroke(*shortcut), tint}));
  }
  // Added whether or not the button is disabled, so a tip can still explain a button that does not
  // react.
  if (tip) button = kit::with_tooltip(id, std::move(button), tooltip::Tip::tooltip(*tip), cx);

  // The listeners hold copies of the handler and capture nothing of this `Button`, so they can run
  // after it is gone. Mouse and keyboard lead to the same handler.
  if (on_click && !disabled) {
    button = std::move(button)
                 .on_mouse_down([](const MouseDownEvent& event, EventContext& ev) {
                   // Keeps a left press from moving the focus to the button; the click itself
                   // still arrives. Other mouse buttons keep their default behaviour.
                   if (event.button == MouseButton::Left) ev.prevent_default();
                 })
                 .on_click([handler = on_click](const ClickEvent&, EventContext& ev) { handler(ev); })
                 .on_key_down(activate_on_key(on_click));
  }
  return button;
}

}  // namespace ui::components::button
