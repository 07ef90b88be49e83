/*
 * Draws the settings window: a title bar, a navigation column and the body of the selected page.
 * On each render the app's own pages are fetched once and merged with the built-in ones, and that
 * same list serves the navigation, the titles and the icons. A click on a navigation item stores
 * its page in the view and asks for a redraw, which then builds the other body. Pages that depend
 * on a session or on models are listed only while these are available.
 */
#include "shell/settings/settings.h"

#include <optional>
#include <string_view>

#include "actions/action_types.h"
#include "ai_connect/session.h"
#include "shell/settings/about_page.h"
#include "shell/settings/ai_connect_page.h"
#include "shell/settings/model_rows.h"
#include "shell/settings/settings_environment.h"
#include "shell/settings/settings_layout.h"
#include "shell/settings/settings_view.h"
#include "shell/settings/shell_pages.h"
#include "texts/lookup.h"
#include "ui/kit/root.h"
#include "ui/kit/theme.h"
#include "ui/kit/tooltip.h"
#include "ui/window.h"
#include "widgets/chrome/title_bar.h"

namespace shell::settings {
namespace {

using ui::kit::theme_color;
using ui::kit::ThemeColor;
using Kind = SettingsPage::Kind;

// Gives null for a built-in page and for an app page whose name is not in the list, so callers
// must test the result. The pointer leads into the vector passed in and is valid only while that
// stays unchanged.
const AppSettingsPage* find_app_page(const SettingsPage& page, const std::vector<AppSettingsPage>& app_pages) {
  if (page.kind != Kind::App) return nullptr;
  for (const AppSettingsPage& candidate : app_pages) {
    if (candidate.name == page.name) return &candidate;
  }
  return nullptr;
}

std::string page_icon(const SettingsPage& page, const std::vector<AppSettingsPage>& app_pages) {
  switch (page.kind) {
    case Kind::General: return "icons/sliders-horizontal.svg";
    case Kind::Appearance: return "icons/sun-moon.svg";
    case Kind::App: {
      const AppSettingsPage* found = find_app_page(page, app_pages);
      // An app page that is not found or names no icon falls back to the icon of the General page,
      // so the narrow navigation still has something to show.
      return found && !found->icon.empty() ? std::string(found->icon) : "icons/sliders-horizontal.svg";
    }
    case Kind::AiConnect: return "icons/bot.svg";
    case Kind::Models: return "icons/hard-drive-download.svg";
    case Kind::About: return "icons/info.svg";
  }
  return {};
}

AppHost* app_host(ui::App& app) {
  // The result is null without an installed global as well as with one that holds no host; callers
  // check for null only.
  return app.has_global<AppHostGlobal>() ? app.global<AppHostGlobal>().host.get() : nullptr;
}

// The model manager while it offers models.
ml::ModelManager* offered_models(ui::App& app) {
  // page_list and page_content both ask here, so the Models page is listed under the same
  // condition under which it has content. No environment, no manager and an empty list all give
  // null.
  if (!app.has_global<SettingsEnvironment>()) return nullptr;
  ml::ModelManager* models = app.global<SettingsEnvironment>().models;
  return models && !models->listed().empty() ? models : nullptr;
}

// Builds one button of the navigation. The same id serves the button and, in a narrow window, the
// tooltip attached to it.
ui::AnyElement nav_item(const SettingsPage& page, const SettingsPage& current_page,
                        const std::vector<AppSettingsPage>& app_pages, bool narrow, ui::ViewContext& cx,
                        ui::Context<Settings>& self) {
  ui::App& app = cx.app();
  const std::string id = "settings-" + id_tail(page);
  const std::string title = page_title(page, app_pages);
  const bool current = page == current_page;
  const ui::Hsla highlight = theme_color(app, ThemeColor::SidebarAccentBackground);
  // The click handler captures the page by value, because render walks a temporary list that is
  // gone before the click. It stores the page first and then notifies, since it is the
  // notification that gets the view drawn again with the new body.
  ui::Div button = ui::div()
                       .id(id)
                       .flex_row()
                       .items_center()
                       .flex_shrink_0()
                       .gap(10)
                       .h(32)
                       .px(10)
                       .rounded(6)
                       .text_size(13)
                       .cursor(ui::CursorStyle::PointingHand)
                       .child(ui::svg(page_icon(page, app_pages)).size(16))
                       .on_click(self.listener([page](Settings& s, const ui::ClickEvent&, ui::EventContext&,
                                                      ui::Context<Settings>& cx) {
                         s.page = page;
                         cx.notify();
                       }));
  // The current page keeps the highlight and a heavier weight; the others get the same colour only
  // under the pointer.
  button = current ? std::move(button).bg(highlight).font_weight(500)
                   : std::move(button).hover([highlight](ui::StyleRefinement s) { return std::move(s).bg(highlight); });
  // A narrow column has room for the icon alone, so the title moves from the button into a
  // tooltip.
  if (!narrow) return std::move(button).child(ui::div().whitespace_nowrap().text_ellipsis().child(title)).into_any_element();
  return ui::kit::with_tooltip(id, std::move(button),
                               [title](const ui::ElementId& owner, ui::ViewContext& c) { return ui::kit::plain_tooltip(owner, title, nullptr, c); },
                               cx)
      .into_any_element();
}

// Gathers what the pages share, namely the host, the stored settings and the host's own rows for
// this page, and then hands over to the page's builder. General and Appearance take the host's
// rows in among their own, while an app page consists of nothing else.
std::vector<ui::AnyElement> page_content(const SettingsPage& page, ui::ViewContext& cx) {
  ui::App& app = cx.app();
  AppHost* host = app_host(app);
  const prefs::ShellSettings settings = prefs::installed_preferences(app)->shell_settings();
  std::vector<ui::AnyElement> app_rows;
  // The host recognises the page by its id tail. Without a host the list stays empty, and an app
  // page then shows a group without rows.
  if (host) app_rows = host->settings_rows(id_tail(page), cx);
  switch (page.kind) {
    case Kind::General: return general_page(settings, host, std::move(app_rows), cx);
    case Kind::Appearance: return appearance_page(settings, host, std::move(app_rows), cx);
    case Kind::App: {
      std::vector<ui::AnyElement> cards;
      cards.push_back(settings_group(cx, std::move(app_rows)).into_any_element());
      return cards;
    }
    case Kind::About: return about_page(settings, cx);
    case Kind::AiConnect: return ai_connect_page(cx);
    case Kind::Models: {
      ml::ModelManager* models = offered_models(app);
      // render does not reset the selected page when Models drops out of the list, so this page
      // can still be asked for after the manager has stopped offering models. It then shows its
      // title with nothing below.
      if (!models) return {};
      return model_groups(cx, *models);
    }
  }
  return {};
}

// Title and content share one scrolling column. It grows with the window up to kBodyMaxWidth, and
// its minimum width of 0 lets it become narrower than its content would ask for.
ui::AnyElement page_body(const SettingsPage& page, const std::vector<AppSettingsPage>& app_pages, bool narrow,
                         ui::ViewContext& cx) {
  return ui::div()
      .id("settings-body")
      .flex_col()
      .flex_1()
      .min_w(0)
      .max_w(kBodyMaxWidth)
      .overflow_y(ui::Overflow::Scroll)
      .px(narrow ? 16 : 32)
      .py(24)
      .gap(16)
      .child(ui::div()
                 .id("settings-page-title")
                 .text_size(18)
                 .font_weight(600)
                 .child(page_title(page, app_pages)))
      .children(page_content(page, cx))
      .into_any_element();
}

ui::AnyElement title_bar() {
  ui::chrome::TitleBar bar;
  bar.centre = ui::div()
                   .id("settings-title")
                   .text_size(13)
                   .font_weight(600)
                   .child(std::string(l10n::texts<l10n::ShellTexts>().settings_title))
                   .into_any_element();
  return std::move(bar).into_any_element();
}

}  // namespace

// The order here is the order in the navigation. With app pages A and B, no session and a manager
// that offers models, the list is General, Appearance, A, B, Models, About.
std::vector<SettingsPage> page_list(const std::vector<AppSettingsPage>& app_pages, ui::App& app) {
  std::vector<SettingsPage> pages{{Kind::General, {}}, {Kind::Appearance, {}}};
  for (const AppSettingsPage& page : app_pages) pages.push_back(SettingsPage::app(std::string(page.name)));
  // The test matches the AI Connect page's own need for a session, without which it returns no
  // cards.
  if (ai::session_exists(app)) pages.push_back({Kind::AiConnect, {}});
  if (offered_models(app)) pages.push_back({Kind::Models, {}});
  pages.push_back({Kind::About, {}});
  return pages;
}

std::string page_title(const SettingsPage& page, const std::vector<AppSettingsPage>& app_pages) {
  const auto& texts = l10n::texts<l10n::ShellTexts>();
  switch (page.kind) {
    case Kind::General: return std::string(texts.page_general);
    case Kind::Appearance: return std::string(texts.page_appearance);
    case Kind::App: {
      // An app page brings its own title, while the built-in ones take theirs from the translated
      // texts. A page that is no longer in the list gets an empty title.
      const AppSettingsPage* found = find_app_page(page, app_pages);
      return found ? found->title : std::string();
    }
    case Kind::AiConnect: return std::string(l10n::texts<l10n::AiConnectTexts>().ai_connect);
    case Kind::Models: return std::string(l10n::texts<l10n::ModelTexts>().models_heading);
    case Kind::About: return std::string(texts.page_about);
  }
  return {};
}

// Rebuilds the whole window from the current state. The width test is made once and passed down,
// so the navigation and the body switch to their narrow form together.
ui::AnyElement Settings::render(ui::ViewContext& cx, ui::Context<Settings>& self) {
  ui::App& app = cx.app();
  // Setting the title on each render lets it follow a change of language.
  cx.window().set_title(std::string(l10n::texts<l10n::ShellTexts>().settings_title));
  // The comparison is strict: a window exactly kNarrowBelow wide still gets the wide layout.
  const bool narrow = cx.window().viewport_size().width < kNarrowBelow;
  // The callback may be unset, which counts as an app without pages of its own.
  const std::vector<AppSettingsPage> pages_of_app = app_pages ? app_pages(app) : std::vector<AppSettingsPage>{};
  ui::Div nav = ui::div()
                    .id("settings-nav")
                    .flex_col()
                    .flex_shrink_0()
                    .w(narrow ? kNarrowNavWidth : kNavWidth)
                    .py(10)
                    .px(narrow ? 8 : 10)
                    .gap(2)
                    .bg(theme_color(app, ThemeColor::SidebarBackground))
                    .border_r(1)
                    .border_color(theme_color(app, ThemeColor::SidebarBorder));
  // Both the listed page and the selected one go to the item, which compares them to find out
  // whether it is the current one.
  for (const SettingsPage& listed : page_list(pages_of_app, app)) {
    nav = std::move(nav).child(nav_item(listed, page, pages_of_app, narrow, cx, self));
  }
  // The root tracks the view's focus and handles CloseDocument, so that action closes the settings
  // window. The row below the title bar has a minimum height of 0, which lets the body scroll
  // inside it instead of pushing it beyond the window.
  return ui::kit::root()
      .id("settings")
      .track_focus(focus)
      .on_action<::shell::CloseDocument>(
          [](const ::shell::CloseDocument&, ui::EventContext& e) { settings_view::close_window(e); })
      .bg(theme_color(app, ThemeColor::Background))
      .text_color(theme_color(app, ThemeColor::Foreground))
      .child(title_bar())
      .child(ui::div()
                 .flex_row()
                 .flex_1()
                 .min_h(0)
                 .child(std::move(nav))
                 .child(page_body(page, pages_of_app, narrow, cx)))
      .into_any_element();
}

}  // namespace shell::settings
