/*
 * Keeps one settings window per app through the `SettingsWindow` global. Opening first tries to
 * activate the recorded window and creates another when that fails, overwriting the record.
 * Showing a page goes through the same opening step, then reaches the view by its weak handle and
 * sets the page. A new view gets its subscriptions and the focus while its window is being made.
 */
#include "shell/settings/settings_window.h"

#include "ai_connect/session.h"
#include "prefs/preferences.h"
#include "shell/update/updates.h"
#include "texts/lookup.h"
#include "ui/input/window_events.h"
#include "widgets/appearance.h"

namespace shell::settings {
namespace {

// Passed to the view as its page source; without a host the list is empty, so just the shell's own
// pages remain.
std::vector<AppSettingsPage> host_pages(ui::App& app) {
  if (!app.has_global<AppHostGlobal>() || !app.global<AppHostGlobal>().host) return {};
  return app.global<AppHostGlobal>().host->settings_pages();
}

// The view's subscriptions, in this order: the preferences, the window's system appearance,
// then the update check and the AI Connect session when they exist now.
std::vector<ui::Subscription> subscriptions(ui::EntityId view, ui::Window& window, ui::App& app) {
  // The callback captures the view's id rather than an owning handle, so the subscriptions stored
  // in the view don't keep it alive in a cycle.
  const auto redraw = [view](ui::App& a) {
    a.notify(view);
    return true;
  };
  std::vector<ui::Subscription> kept;
  kept.push_back(app.observe_global<prefs::PreferencesGlobal>(redraw));
  // A system appearance change is applied to the app here instead of just redrawing this view.
  kept.push_back(ui::observe_window_appearance(
      window, [](ui::ViewContext& cx) { ui::apply_appearance(cx.window().appearance(), cx.app()); }));
  if (app.has_global<update::UpdatesHandle>()) {
    kept.push_back(app.observe(app.global<update::UpdatesHandle>().entity.id(), redraw));
  }
  if (const auto session = ai::find_session(app)) kept.push_back(app.observe(session->id(), redraw));
  return kept;
}

ui::Entity<Settings> make_view(ui::WindowHandle handle, ui::App& app) {
  ui::Entity<Settings> view =
      app.new_entity<Settings>(host_pages, ui::FocusHandle::make(false));
  // If the window can't be found, the view is still returned, but without subscriptions or focus.
  if (ui::Window* window = app.find_window(handle.id)) {
    view.update(app, [&](Settings& settings, ui::Context<Settings>&) {
      settings.subscriptions = subscriptions(view.id(), *window, app);
      ui::ViewContext cx(*window, app);
      cx.focus(settings.focus);
    });
  }
  return view;
}

}  // namespace

ui::WindowOptions settings_window_options() {
  return ui::WindowOptions{
      .size = {760, 540},
      .centered = true,
      .min_size = ui::Size{480, 400},
      .title = std::string(l10n::texts<l10n::ShellTexts>().settings_title),
      .transparent_title_bar = true,
      .window_buttons_position = ui::Point{18, 17},
  };
}

void open_settings_window(ui::App& app) {
  // The record outlives a closed window, so its presence alone proves nothing. Only a successful
  // activation ends the call here; otherwise a new window is opened.
  if (app.has_global<SettingsWindow>()) {
    const auto activated = app.update_window(app.global<SettingsWindow>().window,
                                             [](ui::Window& window, ui::App&) { window.activate(); });
    if (activated) return;
  }
  // The callback copies the window handle out, since the open call's result is used for the view.
  // Both are needed for the record, which holds the view weakly so as not to keep it alive after
  // closing.
  ui::WindowHandle handle;
  const auto opened = app.open_window_with(settings_window_options(), [&](ui::WindowHandle window, ui::App& a) {
    handle = window;
    return make_view(window, a);
  });
  if (!opened) return;
  app.set_global(SettingsWindow{handle, opened->downgrade()});
}

void show_settings(SettingsPage page, ui::App& app) {
  open_settings_window(app);
  // There is no record if the very first open failed. If a later one failed, the old record
  // remains and the weak handle's upgrade below catches it.
  if (!app.has_global<SettingsWindow>()) return;
  const auto view = app.global<SettingsWindow>().view.upgrade();
  if (!view) return;
  view->update(app, [&](Settings& settings, ui::Context<Settings>& cx) {
    settings.page = std::move(page);
    cx.notify();
  });
}

void open_settings_at_ai_connect(ui::App& app) { show_settings({SettingsPage::Kind::AiConnect, {}}, app); }

}  // namespace shell::settings
