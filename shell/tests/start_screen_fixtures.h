#pragma once

// The start screen on a harness window over the test content (start_content.h), with the
// preferences saved to a temporary folder, scripted panels and system services, a fixed wall
// clock and the time zone UTC.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/testing/temp_folder.h"
#include "editor/tests/editor_doubles.h"
#include "prefs/preferences.h"
#include "prefs/preferences_saver.h"
#include "shell/app_host.h"
#include "shell/home/start_screen.h"
#include "shell/tests/noting_services.h"
#include "shell/tests/start_content.h"
#include "ui/services/panels.h"
#include "ui/services/system_services.h"
#include "ui/test/input.h"
#include "widgets/testing/widget_harness.h"

namespace shell::testing {

// Below the window's first width, the grids' columns are narrower than some single words of the
// card titles and subtitles ("Personalizado"), which the cards then cut: the "New" cards and the
// template cards; what else the start screen shows stays whole.
inline std::vector<std::string> cards_cut_when_narrow(ui::Size size) {
  if (size.width >= 1440) return {};
  return {"start-new", "preset-template-podcast"};
}

// Opens the start screen as the harness window's root at `size`, set up by `setup` before its
// first frame, and runs until idle.
inline ui::Entity<home::view::StartScreen> open_start_screen(ui::test::Harness& h, ui::Size size,
                                                             const std::function<void(home::view::StartScreen&)>& setup) {
  return h.render_with(
      [&](ui::WindowHandle window, ui::App& app) {
        auto made = home::view::create_start_screen(window, l10n::getter<&l10n::StartTexts::search_placeholder>, "Orvandel", app);
        made.update(app, [&](home::view::StartScreen& s, ui::Context<home::view::StartScreen>&) { setup(s); });
        return made;
      },
      size);
}

class StartScreenFixture {
 public:
  explicit StartScreenFixture(bool dark = false) : h(dark), saved_tz_(std::getenv("TZ") ? std::getenv("TZ") : "") {
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    h.app().set_global(AppHostGlobal{host});
    h.app().set_global(prefs::PreferencesGlobal{prefs::share(prefs::Preferences{})});
    prefs::install_preferences_saver(h.app(), prefs::preferences_file_sink(folder.path(), false));
    ui::set_panels(h.app(), panels);
    ui::set_system_services(h.app(), services);
  }
  ~StartScreenFixture() {
    if (saved_tz_.empty()) {
      ::unsetenv("TZ");
    } else {
      ::setenv("TZ", saved_tz_.c_str(), 1);
    }
    ::tzset();
  }
  StartScreenFixture(const StartScreenFixture&) = delete;
  StartScreenFixture& operator=(const StartScreenFixture&) = delete;

  // Opens the start screen at `size` and runs until idle.
  void open(ui::Size size = {1440, 900}) {
    entity = open_start_screen(h, size, [this](home::view::StartScreen& s) {
      s.system.wall_clock = [this] { return wall_now; };
      if (file_status) s.system.file_status = file_status;
    });
  }
  // Marks the user welcomed, so no sheet covers the screen.
  void welcome_done() {
    prefs::Preferences welcomed;
    welcomed.welcomed = true;
    h.app().set_global(prefs::PreferencesGlobal{prefs::share(welcomed)});
  }
  const home::view::StartScreen& screen() { return entity.read(h.app()); }
  // The preferences file as the saver wrote it.
  std::string saved_preferences() {
    prefs::flush_preferences_saves(h.app());
    return base::testing::read_file_text(folder / "preferences.json");
  }

  ui::test::WidgetHarness h;
  std::shared_ptr<StartHost> host = std::make_shared<StartHost>();
  StartContent& content = host->content;
  std::shared_ptr<sound_app::editor::testing::ScriptedPanels> panels =
      std::make_shared<sound_app::editor::testing::ScriptedPanels>();
  std::shared_ptr<NotingServices> services = std::make_shared<NotingServices>();
  base::testing::TempFolder folder;
  // 2024-06-12 10:00 UTC.
  std::int64_t wall_now = 1718186400;
  // Replaces the real file check when set before `open`.
  std::function<home::FileStatus(const std::filesystem::path&)> file_status;
  ui::Entity<home::view::StartScreen> entity;

 private:
  std::string saved_tz_;
};

}  // namespace shell::testing
