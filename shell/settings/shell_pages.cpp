/*
 * Builds the General and Appearance pages as lists of cards from the current shell settings. Each
 * page starts with the shell's rows, appends the application's rows to the same card, and wraps
 * them with the layout builders. What the host reports decides whether the document, guidance and
 * reduced motion parts appear. Controls get their present value from `settings` and a setter from
 * `settings_view`, so a change travels through the preferences and returns here with the next
 * build.
 */
#include "shell/settings/shell_pages.h"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "base/fill_placeholders.h"
#include "shell/settings/settings_controls.h"
#include "shell/settings/settings_layout.h"
#include "texts/lookup.h"
#include "texts/system_language.h"
#include "ui/kit/toggles.h"
#include "widgets/button.h"
#include "widgets/segmented.h"

namespace shell::settings {
namespace {

using ui::components::button::Button;
using ui::components::button::ButtonVariant;

// Each language's name in its own words, in Language order.
constexpr std::array<std::string_view, l10n::language_count> kOwnNames{
    "English", "Deutsch", "Français", "Español", "Magyar", "Slovenčina", "Română"};

std::string str(std::string_view text) { return std::string(text); }

// One host flag governs both the guidance card on General and the reduced motion row on
// Appearance. A null host offers neither.
bool offers_guidance(const AppHost* host) { return host && host->home_content().reduce_motion_applies(); }

// The switch draws the `checked` it is given; the click handler passes the new state to the setter
// through a shell settings update.
ui::AnyElement shell_switch(const char* id, bool checked, settings_view::ShellSwitchSetter setter,
                            ui::ViewContext& cx) {
  return ui::kit::switch_control(id, checked,
                                 [setter](const bool& on, ui::EventContext& c) {
                                   settings_view::apply_shell_setting(setter, on, c.app());
                                 },
                                 cx)
      .into_any_element();
}

ui::AnyElement language_dropdown(const prefs::ShellSettings& settings, ui::ViewContext& cx) {
  // `language_byte` turns the optional language into the number that the choices are matched by,
  // so its results must agree with the values from `language_choices`.
  return shell_dropdown("language", language_choices(), prefs::language_byte(settings.language),
                         settings_view::set_language, cx)
      .into_any_element();
}

// Pairs the limit dropdown with a button that empties the list now. The choices are 0, 5, 10, 15
// and 20, where 0 carries the "don't keep" label. A stored limit outside these, say 7, shows a
// blank trigger with nothing checked, yet stays in force until a choice is made.
ui::AnyElement recent_limit_controls(const prefs::ShellSettings& settings, AppHost& host, ui::ViewContext& cx) {
  std::vector<Choice> choices{{str(l10n::texts<l10n::ShellTexts>().dont_keep), 0}};
  for (const std::uint64_t limit : {5, 10, 15, 20}) choices.push_back({fmt::format("{}", limit), limit});
  return ui::div()
      .flex_row()
      .items_center()
      .gap(8)
      .child(shell_dropdown("recent-limit", std::move(choices), settings.recent_limit,
                             settings_view::set_recent_limit, cx))
      .child(Button("clear-recent-list", str(l10n::texts<l10n::ShellTexts>().clear))
                 .with_variant(ButtonVariant::Secondary)
                 .with_disabled(!host.has_recent_documents(cx.app()))
                 .with_on_click([](ui::ViewContext& c) { settings_view::clear_recent_list(c.app()); }))
      .into_any_element();
}

// The card holds the mode, the guide switch and the welcome replay. It is built only when
// `offers_guidance` holds.
ui::AnyElement guidance_group(const prefs::ShellSettings& settings, ui::ViewContext& cx) {
  const auto& texts = l10n::texts<l10n::StartTexts>();
  ui::components::segmented::SegmentedControl mode("setting-mode");
  // The order of the labels is fixed by `set_mode_segment`, which reads index 1 as Advanced.
  // Swapping them would store the opposite of what the user picked.
  for (const std::string_view label : {texts.mode_simple, texts.mode_advanced}) {
    mode.segments.push_back({.text = str(label), .tip = std::nullopt, .icon = std::nullopt});
  }
  // The reverse of that mapping: Advanced lights segment 1, any other mode segment 0.
  mode.selected = settings.mode == prefs::Mode::Advanced ? 1 : 0;
  mode.on_change = [](std::size_t index, ui::ViewContext& c) { settings_view::set_mode_segment(index, c.app()); };
  std::vector<ui::AnyElement> rows;
  rows.push_back(settings_row(cx, str(texts.start_in), str(texts.start_in_hint), std::move(mode).into_any_element())
                     .into_any_element());
  rows.push_back(settings_row(cx, str(texts.show_guide_on_task), std::nullopt,
                              shell_switch("show-guides", settings.show_guides, settings_view::set_show_guides, cx))
                     .into_any_element());
  rows.push_back(settings_row(cx, str(texts.replay_welcome), str(texts.replay_welcome_hint),
                              Button("replay-tour", str(texts.show_tour))
                                  .with_variant(ButtonVariant::Secondary)
                                  .with_on_click([](ui::ViewContext& c) { settings_view::replay_welcome(c.app()); })
                                  .into_any_element())
                     .into_any_element());
  return settings_group(cx, std::move(rows)).into_any_element();
}

}  // namespace

// The follow-system entry comes first, then the languages with their position as value. That
// position is cast straight back to a `Language` by `set_language`, so `kOwnNames` must keep the
// enum's order: "Français" sits at index 2 and stores language 2.
std::vector<Choice> language_choices() {
  std::vector<Choice> choices{{follow_system_label(l10n::texts<l10n::ShellTexts>()), l10n::follow_system_language}};
  for (std::size_t language = 0; language < kOwnNames.size(); ++language) {
    choices.push_back({str(kOwnNames[language]), language});
  }
  return choices;
}

// The detected language indexes `kOwnNames` to fill the `language` placeholder. On a German system
// the index is 1, so the label names "Deutsch", whatever language the surrounding text is in.
std::string follow_system_label(const l10n::ShellTexts& texts) {
  const l10n::Language system = ui::detect_system_language();
  return ui::fill_placeholders(texts.same_as_system, {{"language", kOwnNames[static_cast<std::size_t>(system)]}});
}

// Returns one card, or two when guidance is offered. `host` may be null, which leaves just the
// language row and the application's rows in the first card.
std::vector<ui::AnyElement> general_page(const prefs::ShellSettings& settings, AppHost* host,
                                         std::vector<ui::AnyElement> app_rows, ui::ViewContext& cx) {
  const auto& texts = l10n::texts<l10n::ShellTexts>();
  std::vector<ui::AnyElement> rows;
  rows.push_back(settings_row(cx, str(texts.language), str(texts.changes_apply_at_once), language_dropdown(settings, cx))
                     .into_any_element());
  // This check also guards the `*host` handed to `recent_limit_controls` below.
  if (host && host->uses_documents()) {
    // The stored enum is cast to a number and matched against 0 and 1 here, while `set_on_launch`
    // turns 1 back into the last document. The choice values, the enum and the setter have to
    // change together.
    rows.push_back(settings_row(cx, str(texts.on_launch), std::nullopt,
                                shell_dropdown("on-launch",
                                                {{str(texts.on_launch_start_screen), 0},
                                                 {str(texts.on_launch_last_document), 1}},
                                                static_cast<std::uint64_t>(settings.on_launch),
                                                settings_view::set_on_launch, cx)
                                    .into_any_element())
                       .into_any_element());
    rows.push_back(settings_row(cx, str(texts.recent_documents), str(texts.recent_documents_hint),
                                recent_limit_controls(settings, *host, cx))
                       .into_any_element());
  }
  // The application's rows join before the group is built, because the group draws dividers by
  // position and leaves the last row without one.
  for (ui::AnyElement& row : app_rows) rows.push_back(std::move(row));
  std::vector<ui::AnyElement> cards;
  cards.push_back(settings_group(cx, std::move(rows)).into_any_element());
  if (offers_guidance(host)) cards.push_back(guidance_group(settings, cx));
  return cards;
}

// Returns a single card whatever the host is; a null host merely drops the reduced motion row.
std::vector<ui::AnyElement> appearance_page(const prefs::ShellSettings& settings, AppHost* host,
                                            std::vector<ui::AnyElement> app_rows, ui::ViewContext& cx) {
  const auto& texts = l10n::texts<l10n::ShellTexts>();
  // The cards are compared with this number, so the indexes 0, 1 and 2 below must follow the
  // enum's order. With a stored value of 1, the sun card is drawn selected and the other two
  // muted.
  const auto current = static_cast<std::uint8_t>(settings.appearance);
  ui::Div options = ui::div()
                        .flex_row()
                        .gap(8)
                        .child(appearance_option(current, 0, str(texts.appearance_system), "icons/monitor.svg", cx))
                        .child(appearance_option(current, 1, str(texts.appearance_light), "icons/sun.svg", cx))
                        .child(appearance_option(current, 2, str(texts.appearance_dark), "icons/moon.svg", cx));
  std::vector<ui::AnyElement> rows;
  rows.push_back(settings_row(cx, str(texts.colour_scheme), std::nullopt, std::move(options).into_any_element())
                     .into_any_element());
  if (offers_guidance(host)) {
    const auto& start = l10n::texts<l10n::StartTexts>();
    rows.push_back(settings_row(cx, str(start.reduce_motion), str(start.reduce_motion_hint),
                                shell_switch("reduce-motion", settings.reduce_motion, settings_view::set_reduce_motion, cx))
                       .into_any_element());
  }
  // As on the General page, these rows come last and are moved out of the list, which is not used
  // again.
  for (ui::AnyElement& row : app_rows) rows.push_back(std::move(row));
  std::vector<ui::AnyElement> cards;
  cards.push_back(settings_group(cx, std::move(rows)).into_any_element());
  return cards;
}

}  // namespace shell::settings
