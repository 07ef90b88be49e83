#pragma once

// The one view of the settings window: a column of page buttons beside the current page, under
// the window's own title bar.

#include <functional>
#include <utility>
#include <vector>

#include "shell/app_host.h"
#include "shell/settings/settings_page.h"
#include "ui/app.h"
#include "ui/element.h"
#include "ui/focus.h"
#include "ui/view_context.h"

namespace shell::settings {

// Below this content width the nav shows icons only.
inline constexpr float kNarrowBelow = 640;
inline constexpr float kNavWidth = 200;
inline constexpr float kNarrowNavWidth = 52;
inline constexpr float kBodyMaxWidth = 640;

// The application's pages, asked for at every render so that their titles follow the language;
// none without it.
using AppPagesSource = std::function<std::vector<AppSettingsPage>(ui::App&)>;

struct Settings {
  Settings(AppPagesSource pages, ui::FocusHandle handle) : app_pages(std::move(pages)), focus(std::move(handle)) {}

  SettingsPage page;
  AppPagesSource app_pages;
  ui::FocusHandle focus;
  // Kept for as long as the view lives.
  std::vector<ui::Subscription> subscriptions;

  ui::AnyElement render(ui::ViewContext& cx, ui::Context<Settings>& self);
};

// The pages in nav order: General, Appearance, the application's, AI Connect while a session
// exists, Models while models are offered, About.
std::vector<SettingsPage> page_list(const std::vector<AppSettingsPage>& app_pages, ui::App& app);

// The page's title in the current language; an application page's from `app_pages`, empty
// when it is not among them.
std::string page_title(const SettingsPage& page, const std::vector<AppSettingsPage>& app_pages);

}  // namespace shell::settings
