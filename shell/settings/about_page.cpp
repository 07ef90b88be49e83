/*
 * Builds the content of the About page as a list of elements: the header, one group with the
 * support, update and log rows, and, when models are offered, a heading with a group of
 * acknowledgements. about_page reads the settings environment once and hands parts of it to the
 * helpers, which keep nothing between calls. Clicks do their work through settings_view or by
 * opening a link. The acknowledgements merge models by project link, so a project shared by
 * several models takes one row.
 */
#include "shell/settings/about_page.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/fill_placeholders.h"
#include "base/version.h"
#include "shell/settings/settings_environment.h"
#include "shell/settings/setting_rows.h"
#include "shell/settings/settings_layout.h"
#include "shell/settings/settings_view.h"
#include "shell/update/updates.h"
#include "speech/model_texts.h"
#include "texts/lookup.h"
#include "ui/kit/theme.h"
#include "ui/kit/toggles.h"
#include "ui/services/system_services.h"
#include "widgets/button.h"
#include "widgets/icon_button.h"
#include "widgets/logo/brand_logo.h"

namespace shell::settings {
namespace {

using ui::components::button::Button;
using ui::components::button::ButtonVariant;
using ui::kit::theme_color;
using ui::kit::ThemeColor;

std::string str(std::string_view text) { return std::string(text); }

// The has_global test has to come first: the handle is read only when one is installed, and
// without it the answer is simply false. The state is a variant, of which only the Checking
// alternative counts as running.
bool update_check_running(ui::App& app) {
  return app.has_global<update::UpdatesHandle>() &&
         std::holds_alternative<update::Checking>(app.global<update::UpdatesHandle>().entity.read(app).state());
}

ui::AnyElement header(const SettingsEnvironment& environment, ui::ViewContext& cx) {
  return ui::div()
      .id("about-header")
      .flex_row()
      .items_center()
      .gap(14)
      .child(ui::logo::BrandLogo{kAboutPageLogoSize})
      .child(ui::div()
                 .flex_col()
                 .gap(2)
                 .child(ui::div().id("about-page-name").text_size(16).font_weight(600).child(environment.display_name))
                 .child(ui::div()
                            .id("about-page-version")
                            .text_size(12)
                            .text_color(theme_color(cx.app(), ThemeColor::MutedForeground))
                            .child(version_label(l10n::texts<l10n::ShellTexts>()))))
      .into_any_element();
}

// Pairs the button for an immediate check with the switch for automatic ones. The checking flag is
// read once and decides both the button's label and whether it is disabled, so the two cannot
// disagree within one draw. The switch shows the value in the settings passed in, not one it reads
// itself.
ui::AnyElement update_row(const prefs::ShellSettings& settings, ui::ViewContext& cx) {
  const auto& texts = l10n::texts<l10n::ShellTexts>();
  const bool checking = update_check_running(cx.app());
  return ui::div()
      .flex_row()
      .items_center()
      .py(12)
      .px(16)
      .gap(16)
      .child(ui::div()
                 .flex_col()
                 .flex_1()
                 .min_w(0)
                 .gap(2)
                 .child(ui::div().text_size(13).font_weight(500).child(str(texts.check_automatically)))
                 .child(ui::div()
                            .text_size(12)
                            .text_color(theme_color(cx.app(), ThemeColor::MutedForeground))
                            .child(str(texts.check_automatically_hint))))
      .child(Button("check-updates", str(checking ? texts.checking : texts.check_now))
                 .with_variant(ButtonVariant::Secondary)
                 .with_disabled(checking)
                 .with_on_click([](ui::ViewContext& c) { settings_view::check_now(c); }))
      .child(ui::kit::switch_control("check-updates-auto", settings.check_updates,
                                     [](const bool& on, ui::EventContext& c) {
                                       // The switch does not change the settings object it was
                                       // drawn from; the new value goes through
                                       // apply_shell_setting with set_check_updates as the setter.
                                       settings_view::apply_shell_setting(settings_view::set_check_updates, on, c.app());
                                     },
                                     cx))
      .into_any_element();
}

// The link without any number of leading hosting-site addresses.
std::string_view short_project_link(std::string_view link, const std::vector<std::string>& prefixes) {
  // Passes over the prefixes repeat until one full pass strips nothing, so their order in the list
  // does not matter. With prefixes "y/" and "x/", the link "x/y/name" loses "x/" in the first
  // pass, "y/" in the second, and the third pass ends the loop with "name".
  for (bool stripped = true; stripped;) {
    stripped = false;
    for (const std::string& prefix : prefixes) {
      // An empty prefix matches every string and removes nothing, so without this test the loop
      // would never end. A link that consists of prefixes alone ends up empty.
      if (!prefix.empty() && link.starts_with(prefix)) {
        link.remove_prefix(prefix.size());
        stripped = true;
      }
    }
  }
  // The result is a view into the caller's link, so it is valid only as long as that text is.
  return link;
}

// One row per distinct project link of the offered models, in the order the links first occur,
// naming every distinct weights licence of the models that share the link.
std::vector<ui::AnyElement> acknowledgement_rows(const std::vector<const ml::Model*>& models,
                                                 const std::vector<std::string>& prefixes, ui::ViewContext& cx) {
  // The outer loop opens a row at the first model of each project, the inner one goes over all the
  // models again to gather licences. For models with project and licence (P, L1), (Q, L2), (P,
  // L1), (P, L3) the rows are P with "L1, L3" and then Q with "L2". The work grows with the square
  // of the list's length.
  const auto& texts = l10n::texts<l10n::ModelTexts>();
  std::vector<ui::AnyElement> rows;
  std::vector<std::string_view> seen;
  for (const ml::Model* first : models) {
    // Comparison uses the full link, before any prefix is stripped, so two links that merely look
    // the same once shortened still get a row each.
    if (std::ranges::find(seen, first->project) != seen.end()) continue;
    seen.push_back(first->project);
    std::vector<std::string_view> licences;
    for (const ml::Model* model : models) {
      if (model->project == first->project && std::ranges::find(licences, model->weights_licence) == licences.end()) {
        licences.push_back(model->weights_licence);
      }
    }
    // The first model of the project also decides the title: a translation model gives the general
    // translation heading, any other the first half of its own description. Models that share the
    // link later in the list do not change it.
    const std::string title = first->kind == ml::ModelKind::translate
                                  ? str(texts.models_translation_heading)
                                  : str(ml::model_description(first->id).first);
    const std::string description =
        project_licence_label(texts, short_project_link(first->project, prefixes), licences);
    // The element id uses the first model's id, while the label and the click use the full link;
    // only the description shows the shortened form.
    rows.push_back(settings_row(cx, title, description,
                                ui::widgets::IconButton("ack-" + first->id, "external-link")
                                    .with_label(first->project)
                                    .with_on_click([link = first->project](const ui::ClickEvent&, ui::ViewContext& c) {
                                      (void)ui::open_link(c.app(), link);
                                    })
                                    .into_any_element())
                       .into_any_element());
  }
  return rows;
}

}  // namespace

std::string version_label(const l10n::ShellTexts& texts) {
  return ui::fill_placeholders(texts.version, {{"version", base::kVersion}});
}

std::string project_licence_label(const l10n::ModelTexts& texts, std::string_view project,
                                  std::span<const std::string_view> licences) {
  // The separator stands only between licences: one licence gives its name alone, two give "A, B",
  // and an empty span gives an empty string in the placeholder's place.
  const std::string joined = fmt::format("{}", fmt::join(licences, ", "));
  return ui::fill_placeholders(texts.models_project_licence, {{"project", project}, {"licence", joined}});
}

// Collects the three fixed rows first, then lays out header, group and acknowledgements in the
// order they appear on the page.
std::vector<ui::AnyElement> about_page(const prefs::ShellSettings& settings, ui::ViewContext& cx) {
  ui::App& app = cx.app();
  // Without an installed environment a default one stands in, so the page can still be drawn.
  const SettingsEnvironment environment =
      app.has_global<SettingsEnvironment>() ? app.global<SettingsEnvironment>() : SettingsEnvironment{};
  const auto& texts = l10n::texts<l10n::ShellTexts>();
  std::vector<ui::AnyElement> rows;
  // The click handler captures a copy of the address, since the environment is a local that is
  // gone by the time anyone clicks.
  rows.push_back(settings_row(cx, str(texts.support), environment.support_address,
                              Button("write-support", str(texts.write_to_us))
                                  .with_variant(ButtonVariant::Secondary)
                                  .with_icon("mail")
                                  .with_on_click([address = environment.support_address](ui::ViewContext& c) {
                                    (void)ui::open_link(c.app(), "mailto:" + address);
                                  })
                                  .into_any_element())
                     .into_any_element());
  // Where the program does not check for updates an empty element takes the row's place, so the
  // group is handed three entries in either case.
  rows.push_back(environment.checks_updates ? update_row(settings, cx) : ui::div().into_any_element());
  rows.push_back(settings_row(cx, str(texts.log_files), str(texts.log_files_hint),
                              Button("open-logs", str(texts.open_folder))
                                  .with_variant(ButtonVariant::Secondary)
                                  .with_icon("folder-open")
                                  .with_on_click([](ui::ViewContext& c) { settings_view::open_logs_folder(c.app()); })
                                  .into_any_element())
                     .into_any_element());
  std::vector<ui::AnyElement> content;
  content.push_back(header(environment, cx));
  content.push_back(settings_group(cx, std::move(rows)).into_any_element());
  // The manager pointer may be null; that is treated like a manager that lists nothing.
  const std::vector<const ml::Model*> offered =
      environment.models ? environment.models->listed_models() : std::vector<const ml::Model*>{};
  // The heading is added together with its group, so it cannot stand over an empty list.
  if (!offered.empty()) {
    content.push_back(section_title(str(l10n::texts<l10n::ModelTexts>().models_acknowledgements), cx));
    content.push_back(
        settings_group(cx, acknowledgement_rows(offered, environment.project_host_prefixes, cx)).into_any_element());
  }
  return content;
}

}  // namespace shell::settings
