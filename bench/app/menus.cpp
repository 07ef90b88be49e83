// The cost of one rebuild of the menu bar: the model of the eight menus in the current
// language and state, and the whole bar on the Qt platform over the editor's window with the
// editor's key bindings shown. One rebuild should stay under 5 ms (0.3 of a 60 Hz frame).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/app_menus.h"
#include "app/key_bindings.h"
#include "app/orvandel_app.h"
#include "app/shell_app.h"
#include "ui/element.h"
#include "ui/menu_bar.h"
#include "ui/qt/qt_platform.h"
#include "ui/test/offscreen.h"
#include "ui/window.h"

namespace {

void BM_MenuModel(benchmark::State& state) {
  shell::set_app(sound_app::app::orvandel_app());
  sound_app::app::MenuState shown;
  shown.display_name = "Orvandel";
  shown.ai_connect_on = false;
  for (auto _ : state) benchmark::DoNotOptimize(sound_app::app::app_menu_model(shown));
}
BENCHMARK(BM_MenuModel)->Unit(benchmark::kMicrosecond);

void BM_BuildAppMenusOnAQtWindow(benchmark::State& state) {
  ui::test::ensure_offscreen_qt();
  shell::set_app(sound_app::app::orvandel_app());
  auto platform = std::make_unique<ui::qt::QtPlatform>();
  ui::qt::QtPlatform* raw = platform.get();
  ui::App app(std::move(platform), std::make_shared<ui::SteadyClock>());
  raw->set_app(&app);
  ui::WindowOptions options;
  options.size = {1440, 900};
  const auto window = app.open_window(options, [](ui::ViewContext&) { return ui::div().size_full().into_any_element(); });
  if (!window) {
    state.SkipWithError("the window did not open");
    return;
  }
  sound_app::app::register_editor_key_bindings(app);
  ui::set_menu_bar_window(app, *window);
  for (auto _ : state) {
    sound_app::app::build_app_menus(app);
    // The replaced bar goes as it would at the end of the event that rebuilt it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_BuildAppMenusOnAQtWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
