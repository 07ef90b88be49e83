/*
 * Draws the first-launch sheet over the start screen and supplies the steps of the tour that can
 * follow it. The sheet keeps no state: the chosen mode arrives in the props and the language and
 * appearance are read from the preferences at each render. Choosing a mode only calls back through
 * on_choose, while language and appearance are written to the preferences at once and so remain
 * even if the sheet is skipped. Start, Skip and escape all end in on_finish, with true for Start
 * and false for the other two.
 */
#include "shell/home/welcome_sheet.h"

#include <algorithm>
#include <utility>

#include "base/fill_placeholders.h"
#include "prefs/preferences.h"
#include "prefs/preferences_update.h"
#include "shell/home/start_sections.h"
#include "shell/settings/settings_controls.h"
#include "shell/settings/shell_pages.h"
#include "texts/lookup.h"
#include "ui/input/dispatch.h"
#include "ui/kit/tooltip.h"
#include "widgets/appearance.h"
#include "widgets/button.h"
#include "widgets/focus_ring.h"
#include "widgets/key_activation.h"
#include "widgets/segmented.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace shell::home::view {
namespace {

using ui::components::button::Button;
using ui::components::button::ButtonSize;
using ui::components::segmented::SegmentedControl;

std::string str(std::string_view text) { return std::string(text); }

// The first entry is the wide drop below the sheet, the second a thin outline; the dark theme
// needs a stronger drop and a light outline to set the sheet off from the overlay.
std::vector<ui::BoxShadow> sheet_shadows(bool dark) {
  if (dark) return {{{0, 0, 0, 0.6F}, {0, 20}, 60, 0}, {{0, 0, 1, 0.08F}, {0, 0}, 0, 1}};
  return {{{0, 0, 0, 0.18F}, {0, 16}, 48, 0}, {{0, 0, 0, 0.06F}, {0, 0}, 0, 1}};
}

ui::AnyElement label_text(const ui::UiPalette& palette, const ui::TextRole& role, std::string text) {
  return ui::apply_text_role(ui::div().text_color(palette.secondary_text), role).child(std::move(text)).into_any_element();
}

// Codes below language_count are cast to the language itself; any other code clears the setting.
// If there were 5 languages, 4 would store the last one and 5 would store none. The dropdown's
// current value comes from prefs::language_byte, which has to use the same coding.
void choose_language(std::uint64_t code, ui::App& app) {
  prefs::update_shell_settings(app, [code](prefs::ShellSettings& settings) {
    settings.language = code < l10n::language_count ? std::optional(static_cast<prefs::Language>(code)) : std::nullopt;
  });
}

// The segment's position is the enum's value, so the order of the segments in render_welcome_sheet
// must follow prefs::Appearance. Positions past the last are held at 2, so 5 would store the same
// as 2 and no value outside the three is written.
void choose_appearance(std::size_t segment, ui::App& app) {
  prefs::update_shell_settings(app, [segment](prefs::ShellSettings& settings) {
    settings.appearance = static_cast<prefs::Appearance>(std::min<std::size_t>(segment, 2));
  });
}

// Filled by position in render_welcome_sheet, so reordering the fields means reordering the
// initialisers there. The id is a plain pointer and must point to text that lives on, such as a
// literal.
struct WelcomeChoice {
  std::string title;
  const char* id;
  std::string description;
  ui::ActivateFn on_click;
  std::string icon;
  bool selected = false;
};

// The two cards act as a radio pair: each reports whether it is selected, and a click only asks
// the owner to change the choice. The new look appears once the sheet is rendered again with
// changed props.
ui::AnyElement welcome_choice_card(const WelcomeChoice& choice, ui::ViewContext& cx) {
  const ui::UiPalette& palette = ui::theme_colors(cx);
  ui::Div card = ui::div()
                     .id(choice.id)
                     .role(ui::AccessibleRole::RadioButton)
                     .accessible_name(choice.title)
                     .accessible_selected(choice.selected)
                     .w_full()
                     .p(14)
                     .flex_row()
                     .items_start()
                     .gap(14)
                     .rounded(12)
                     .border(1)
                     .border_color(choice.selected ? palette.primary : palette.border);
  // The chosen card keeps its tinted fill under the pointer; the hover background belongs to the
  // card that could still be chosen.
  if (choice.selected) {
    card = std::move(card).bg(palette.primary_subtle);
  } else {
    card = std::move(card).hover([c = palette.hover_background](ui::StyleRefinement s) { return std::move(s).bg(c); });
  }
  card = std::move(card)
             .child(ui::div()
                        .size(40)
                        .flex_shrink_0()
                        .flex_row()
                        .items_center()
                        .justify_center()
                        .rounded(12)
                        .bg(palette.subtle_fill)
                        .text_color(palette.secondary_text)
                        .child(ui::svg(choice.icon).size(20)))
             .child(ui::div()
                        .flex_col()
                        .flex_1()
                        .min_w(0)
                        .gap(2)
                        .child(ui::apply_text_role(ui::div().text_color(palette.text), ui::TextRole::BODY)
                                   .font_weight(600)
                                   .child(choice.title))
                        .child(ui::apply_text_role(ui::div().text_color(palette.secondary_text), ui::TextRole::CAPTION)
                                   .child(choice.description)));
  // The choice's id also names its focus, so "new" and "pro" must not be used as keys by other
  // elements of the same view.
  return clickable(std::move(card), choice.id, choice.on_click, cx).into_any_element();
}

// Wires up its own focus, click and key handling instead of using clickable. The handlers call
// on_finish without testing it, so the props must supply one.
ui::AnyElement skip_control(const WelcomeProps& props, ui::ViewContext& cx) {
  const ui::UiPalette& palette = ui::theme_colors(cx);
  const std::string skip = str(l10n::texts<l10n::StartTexts>().skip);
  const ui::FocusHandle focus = cx.use_focus_handle("welcome-skip");
  // A copy, because the handlers outlive `props`, which is only a reference for the length of this
  // render.
  auto finish = props.on_finish;
  ui::Div control = ui::apply_text_role(ui::div()
                                            .id("welcome-skip")
                                            .role(ui::AccessibleRole::Button)
                                            .accessible_name(skip)
                                            .track_focus(focus)
                                            .h(28)
                                            .px(10)
                                            .flex_row()
                                            .items_center()
                                            .rounded(6)
                                            .cursor(ui::CursorStyle::PointingHand)
                                            .text_color(palette.secondary_text)
                                            .hover([bg = palette.hover_background, fg = palette.text](ui::StyleRefinement s) {
                                              return std::move(s).bg(bg).text_color(fg);
                                            })
                                            .on_click([finish](const ui::ClickEvent&, ui::EventContext& ev) { finish(false, ev); })
                                            .on_key_down(ui::activate_on_key([finish](ui::ViewContext& c) { finish(false, c); })),
                                        ui::TextRole::BODY)
                            .child(skip);
  if (cx.is_focused(focus) && ui::focus_visible(cx.window())) control = std::move(control).shadow(ui::focus_ring(palette));
  // The tooltip merely names escape as the shortcut; the key itself is handled by the outermost
  // element in render_welcome_sheet.
  return ui::kit::with_tooltip("welcome-skip", std::move(control),
                               ui::components::tooltip::Tip::tooltip({.title = skip, .detail = std::nullopt, .shortcut = "escape", .also_called = std::nullopt}), cx)
      .into_any_element();
}

}  // namespace

// Builds the pieces from the inside out: the two choices and the appearance control, then the
// header and the settings row, then the sheet, and last the full-size layer that centres it.
ui::AnyElement render_welcome_sheet(const WelcomeProps& props, ui::ViewContext& cx) {
  const ui::UiPalette& palette = ui::theme_colors(cx);
  const auto& texts = l10n::texts<l10n::StartTexts>();
  const auto& shell_texts = l10n::texts<l10n::ShellTexts>();
  // Read anew at each render, so the dropdown and the segments show what choose_language and
  // choose_appearance stored last.
  const prefs::ShellSettings settings = prefs::installed_preferences(cx.app())->shell_settings();

  auto choose = props.on_choose;
  // Selected is the negation of the other card's flag, so exactly one of the two is marked. The
  // title has its {craft} placeholder filled with the application's own noun.
  const WelcomeChoice simple{
      ui::fill_placeholders(texts.welcome_new, {{"craft", props.craft_noun}}), "new", str(texts.welcome_new_hint),
      [choose](ui::ViewContext& c) { choose(false, c); }, "icons/compass.svg", !props.advanced_choice};
  const WelcomeChoice pro{str(texts.welcome_experienced), "pro", str(texts.welcome_experienced_hint),
                          [choose](ui::ViewContext& c) { choose(true, c); }, "icons/sliders-horizontal.svg",
                          props.advanced_choice};

  SegmentedControl appearance("welcome-appearance");
  appearance.segments = {{str(shell_texts.appearance_system), {}, {}},
                         {str(shell_texts.appearance_light), {}, {}},
                         {str(shell_texts.appearance_dark), {}, {}}};
  // The reverse of the cast in choose_appearance: the stored enum value is used as the segment's
  // index.
  appearance.selected = static_cast<std::size_t>(settings.appearance);
  appearance.on_change = [](std::size_t segment, ui::ViewContext& c) { choose_appearance(segment, c.app()); };

  ui::Div header =
      ui::div()
          .flex_row()
          .items_center()
          .gap(14)
          .mb(18)
          .child(icon_tile(props.accent, props.app_icon, palette, 40, 20))
          .child(ui::div()
                     .flex_col()
                     .flex_1()
                     .min_w(0)
                     .child(ui::apply_text_role(ui::div().text_color(palette.text), ui::TextRole::TITLE)
                                .child(ui::fill_placeholders(texts.welcome_title, {{"app", props.app_name}})))
                     .child(ui::apply_text_role(ui::div().text_color(palette.secondary_text), ui::TextRole::BODY)
                                .child(str(texts.welcome_subtitle))))
          .child(skip_control(props, cx));

  // The language column takes the width left over, while the appearance column does not shrink, so
  // its three segments stay whole and the dropdown gives way in a narrow sheet.
  ui::Div settings_row =
      ui::div()
          .mt(18)
          .flex_row()
          .gap(16)
          .child(ui::div()
                     .flex_col()
                     .flex_1()
                     .min_w(0)
                     .gap(6)
                     .child(label_text(palette, ui::TextRole::CAPTION_STRONG, str(shell_texts.language)))
                     .child(settings::choice_dropdown("welcome-language", settings::language_choices(),
                                                      prefs::language_byte(settings.language), choose_language, cx)))
          .child(ui::div()
                     .flex_col()
                     .flex_shrink_0()
                     .gap(6)
                     .child(label_text(palette, ui::TextRole::CAPTION_STRONG, str(shell_texts.page_appearance)))
                     .child(std::move(appearance)));

  auto finish = props.on_finish;
  // 580 wide where there is room, otherwise limited to the width of its parent: in a window 400
  // wide the sheet is at most 400, and its texts wrap.
  ui::Div sheet = ui::div()
                      .id("welcome-sheet")
                      .w(580)
                      .max_w(ui::relative(1))
                      .p(28)
                      .flex_col()
                      .rounded(16)
                      .bg(palette.background)
                      .shadow(sheet_shadows(palette.is_dark))
                      .child(std::move(header))
                      .child(ui::div().mb(8).child(
                          label_text(palette, ui::TextRole::CAPTION_STRONG, str(texts.welcome_question))))
                      .child(ui::div()
                                 .flex_col()
                                 .gap(10)
                                 .child(welcome_choice_card(simple, cx))
                                 .child(welcome_choice_card(pro, cx)))
                      .child(std::move(settings_row))
                      .child(ui::div()
                                 .mt(24)
                                 .flex_row()
                                 .items_center()
                                 .gap(12)
                                 .child(ui::div().flex_1().min_w(0))
                                 .child(Button("welcome-start", str(texts.start))
                                            .with_size(ButtonSize::Large)
                                            .with_on_click([finish](ui::ViewContext& c) { finish(true, c); })));

  // Covers the whole screen and occludes it, so pointer events do not reach the cards beneath the
  // sheet while it is open.
  return ui::div()
      .id("welcome")
      .absolute()
      .top(0)
      .left(0)
      .size_full()
      .flex_row()
      .items_center()
      .justify_center()
      .bg(palette.overlay)
      .occlude()
      .on_key_down([finish](const ui::KeyDownEvent& event, ui::EventContext& ev) {
        // Other keys pass through untouched. Modifiers are not looked at, so escape with shift
        // also skips, unlike in StartScreen::on_key_down.
        if (event.keystroke.key != "escape") return;
        // Without this the same press would travel on to the start screen's own escape handling,
        // which could clear the search field or end a guide tour as well.
        ev.stop_propagation();
        finish(false, ev);
      })
      .child(std::move(sheet))
      .into_any_element();
}

// The steps run in the order listed, and the first text of each must equal the anchor passed to
// tour_target around the matching part of the screen. The texts are copied in the language current
// at the call, so steps already built keep their wording if the language changes.
std::vector<ui::components::tour::TourStep> start_tour_steps() {
  const auto& texts = l10n::texts<l10n::StartTexts>();
  return {{"start-tasks", str(texts.tasks_heading), str(texts.tour_tasks_hint)},
          {"start-new", str(texts.tour_new_title), str(texts.tour_new_hint)},
          {"start-recent", str(texts.tour_recent_title), str(texts.tour_recent_hint)},
          {"start-search", str(texts.tour_search_title), str(texts.tour_search_hint)}};
}

}  // namespace shell::home::view
