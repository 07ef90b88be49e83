/*
 * Keeps the one running lesson in an application global. Starting and finishing replace the whole
 * value, reporting a step edits it in place, and each of these changes ends with a redraw of the
 * windows.
 */
#include "shell/learn/guide_tour.h"

#include "prefs/preferences.h"

namespace shell::learn {

namespace {

// With no preferences installed, guides count as shown, so a lesson can still start.
bool guides_shown(ui::App& app) {
  if (!app.has_global<prefs::PreferencesGlobal>() || !app.global<prefs::PreferencesGlobal>().object) return true;
  return app.global<prefs::PreferencesGlobal>().object->shell_settings().show_guides;
}

}  // namespace

void GuideTour::start(TourSpec spec, ui::App& app) {
  if (!guides_shown(app)) return;
  app.set_global(GuideTour{ActiveTour{std::move(spec), {}}});
  app.refresh_windows();
}

void GuideTour::finish(ui::App& app) {
  if (!running(app)) return;
  app.set_global(GuideTour{});
  app.refresh_windows();
}

const ActiveTour* GuideTour::running(ui::App& app) {
  if (!app.has_global<GuideTour>()) return nullptr;
  const std::optional<ActiveTour>& active = app.global<GuideTour>().active;
  return active ? &*active : nullptr;
}

std::optional<std::string> GuideTour::current_id(ui::App& app) {
  const ActiveTour* tour = running(app);
  if (!tour) return std::nullopt;
  return tour->spec.id;
}

void mark_lesson_step(std::string_view step, ui::App& app) {
  const ActiveTour* tour = GuideTour::running(app);
  if (!tour || !tour->spec.id.starts_with("sound-") || tour->done.contains(step)) return;
  // `active` is known to be set here because running() returned a tour; that pointer is const, so
  // the write goes through the global.
  app.update_global<GuideTour>([&](GuideTour& global, ui::App&) { global.active->done.emplace(step); });
  app.refresh_windows();
}

}  // namespace shell::learn
