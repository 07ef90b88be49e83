/*
 * Builds the dropdown and the appearance card as fresh elements from the values passed in, so the
 * controls hold no selection of their own. A menu item passes its value to the handler, which for
 * the shell variant is `apply_shell_choice`, while a card's click goes straight to
 * `choose_appearance`. Either way the change lands in the shell settings, and the new selection
 * shows once the caller builds the control again with the new `current`.
 */
#include "shell/settings/settings_controls.h"

#include <algorithm>

#include "ui/kit/menu.h"
#include "ui/kit/theme.h"

namespace shell::settings {

using ui::kit::theme_color;
using ui::kit::ThemeColor;

ui::Div choice_dropdown(const std::string& id, std::vector<Choice> choices, std::uint64_t current,
                        ChoiceHandler choose, ui::ViewContext& cx) {
  ui::App& app = cx.app();
  // `chosen` points into `choices`, so the trigger copies the label out before the list is moved
  // into the menu builder below. A value missing from the list leaves the label blank.
  const auto chosen = std::ranges::find(choices, current, &Choice::value);
  ui::Div trigger = ui::div()
                        .id(id)
                        .flex_row()
                        .items_center()
                        .gap(6)
                        .h(28)
                        .px(10)
                        .rounded(6)
                        .border(1)
                        .border_color(theme_color(app, ThemeColor::InputBorder))
                        .bg(theme_color(app, ThemeColor::Background))
                        .text_size(13)
                        .text_color(theme_color(app, ThemeColor::Foreground))
                        .child(ui::div().whitespace_nowrap().child(chosen == choices.end() ? std::string() : chosen->label))
                        .child(ui::svg("icons/chevrons-up-down.svg").size(14));
  // The builder owns the list and the handler because it can run after this call has returned.
  // `current` is captured too, so the check mark matches the label on the trigger it was built
  // with.
  ui::kit::MenuBuilder build = [choices = std::move(choices), current, choose = std::move(choose)](ui::ViewContext&) {
    std::vector<ui::kit::MenuItem> items;
    for (const Choice& choice : choices) {
      items.push_back(ui::kit::MenuItem::with_handler(
                          choice.label, [choose, value = choice.value](ui::ViewContext& c) { choose(value, c.app()); })
                          .check(choice.value == current));
    }
    return items;
  };
  return ui::kit::dropdown_menu(ui::ElementId("dropdown-menu:" + id), std::move(trigger).into_any_element(),
                                std::move(build), cx);
}

ui::Div shell_dropdown(const std::string& id, std::vector<Choice> choices, std::uint64_t current,
                       settings_view::ShellChoiceSetter setter, ui::ViewContext& cx) {
  // The setter is a plain function pointer, so the handler can copy it freely without a lifetime
  // to watch.
  return choice_dropdown(id, std::move(choices), current,
                         [setter](std::uint64_t value, ui::App& app) { settings_view::apply_shell_choice(setter, value, app); },
                         cx);
}

ui::BoxShadow selected_option_shadow() { return {ui::Hsla{0, 0, 0, 0.05F}, {0, 1}, 2, 0}; }

ui::Div appearance_option(std::uint8_t current, std::uint8_t index, std::string label, std::string icon,
                          ui::ViewContext& cx) {
  // `index` must be 0, 1 or 2, as it picks the name directly. The names are fixed English, not the
  // translated label, so the id stays the same in any language: 2 gives "appearance-Dark".
  static constexpr const char* kNames[] = {"System", "Light", "Dark"};
  ui::App& app = cx.app();
  const bool selected = current == index;
  ui::Div option = ui::div()
                       .id(std::string("appearance-") + kNames[index])
                       .flex_col()
                       .items_center()
                       .gap(6)
                       .w(80)
                       .py(10)
                       .rounded(8)
                       .border(1)
                       .text_size(12)
                       .cursor(ui::CursorStyle::PointingHand)
                       .child(ui::svg(std::move(icon)).size(18))
                       .child(ui::div().child(std::move(label)))
                       .on_click([index](const ui::ClickEvent&, ui::EventContext& c) {
                         settings_view::choose_appearance(index, c.app());
                       });
  // Both states keep the 1 px border set above and change just its colour, so selecting a card
  // doesn't shift the layout.
  if (selected) {
    return std::move(option)
        .bg(theme_color(app, ThemeColor::Background))
        .border_color(theme_color(app, ThemeColor::Ring))
        .text_color(theme_color(app, ThemeColor::Foreground))
        .shadow({selected_option_shadow()});
  }
  return std::move(option)
      .border_color(theme_color(app, ThemeColor::Border))
      .text_color(theme_color(app, ThemeColor::MutedForeground));
}

}  // namespace shell::settings
