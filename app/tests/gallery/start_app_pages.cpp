// The start screen over the application's own content (its host's tasks, presets, template and
// colours): Home at the window's first size and at a small one, every task shown, and the
// Templates page, under <build>/gallery/start-app/.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/orvandel_host.h"
#include "shell/tests/start_screen_fixtures.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

using shell::home::view::StartPage;
using shell::home::view::StartScreen;

struct Scene {
  StartPage page = StartPage::Home;
  bool all_tasks = false;
};

Cell start_app_cell(std::string caption, Size size, Scene scene) {
  return {std::move(caption), size, [](ViewContext& cx) { return stage(cx).into_any_element(); }, nullptr,
          [scene](test::WidgetHarness& h, Size at) {
            h.app().set_global(shell::AppHostGlobal{sound_app::app::make_orvandel_host()});
            shell::prefs::Preferences preferences;
            preferences.welcomed = true;
            h.app().set_global(shell::prefs::PreferencesGlobal{shell::prefs::share(preferences)});
            (void)shell::testing::open_start_screen(h, at, [&](StartScreen& s) {
              s.page = scene.page;
              s.show_all_tasks = scene.all_tasks;
            });
          },
          shell::testing::cards_cut_when_narrow(size)};
}

std::vector<Sheet> start_app_sheets() {
  return {{"home",
           {start_app_cell("1440 × 900", {1440, 900}, {}), start_app_cell("900 × 700", {900, 700}, {}),
            start_app_cell("every task", {1100, 1000}, {.page = StartPage::Home, .all_tasks = true})}},
          {"templates", {start_app_cell("the podcast template", {1100, 600}, {.page = StartPage::Templates})}}};
}

[[maybe_unused]] const bool registered = register_pages({.folder = "start-app", .sheets = start_app_sheets,
                                                         .cut_by_design = {"start-search-field.hint"}});

}  // namespace
}  // namespace ui::gallery
