// The settings window's Audio and Editing pages with the application's own rows, over a device
// library of two speakers and a microphone, at the window's opening width and narrowed below the
// nav's threshold, under <build>/gallery/settings-app/.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/settings_rows.h"
#include "engine/tests/fake_devices.h"
#include "shell/settings/settings.h"
#include "shell/settings/settings_environment.h"
#include "shell/tests/settings_fixtures.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

using shell::settings::Settings;
using shell::settings::SettingsPage;

// Shared by the cells, so the two of a sheet differ in width alone.
constexpr float kHeight = 540;

// Each call builds a library of its own, so no two cells share one. The desk entry has output
// ranges only, the microphone input ranges only and the USB interface both, which gives either
// direction two devices with ranges.
std::shared_ptr<sound_app::engine::testing::FakeDeviceLibrary> listed_devices() {
  const std::vector<sound_app::engine::ConfigRange> stereo{
      {2, sound_app::engine::SampleFormat::F32, 44100, 48000, std::nullopt}};
  auto devices = std::make_shared<sound_app::engine::testing::FakeDeviceLibrary>();
  devices->specs = {
      {.host = "alsa", .uid = "desk", .name = "Desk speakers", .output_ranges = stereo, .input_ranges = {}},
      {.host = "alsa", .uid = "usb", .name = "USB audio interface", .output_ranges = stereo, .input_ranges = stereo},
      {.host = "alsa", .uid = "mic", .name = "Studio microphone", .output_ranges = {}, .input_ranges = stereo},
  };
  return devices;
}

// The last lambda runs after this function has returned, so it captures `page` by value.
Cell app_page_cell(std::string caption, float width, std::string page) {
  return {std::move(caption), {width, kHeight}, [](ViewContext& cx) { return stage(cx).into_any_element(); }, nullptr,
          [page](test::WidgetHarness& h, Size size) {
            auto host = std::make_shared<shell::testing::FakeHost>();
            // The library is made once, with the callback, which owns it from then on; every call
            // for rows reads that same library through the reference.
            host->rows = [devices = listed_devices()](std::string_view name, ViewContext& cx) {
              return sound_app::app::app_settings_rows(name, *devices, cx);
            };
            // Both globals are in place before the view is made and rendered, so whatever reads
            // them there finds them.
            h.app().set_global(shell::AppHostGlobal{host});
            shell::settings::SettingsEnvironment environment;
            environment.display_name = "Orvandel";
            h.app().set_global(std::move(environment));
            Entity<Settings> view = h.app().new_entity<Settings>([host](App&) { return host->settings_pages(); }, FocusHandle::make(false));
            // The page is chosen before the first render, so the frame already shows it.
            view.update(h.app(), [&](Settings& settings, Context<Settings>&) { settings.page = SettingsPage::app(page); });
            h.render(view, size);
          }};
}

std::vector<Sheet> app_settings_sheets() {
  std::vector<Sheet> sheets;
  // One string names both the sheet and the page it opens, so it has to be a page name the
  // application's rows know.
  for (const char* page : {"Audio", "Editing"}) {
    Sheet sheet{page, {}};
    sheet.cells.push_back(app_page_cell("760 px", 760, page));
    sheet.cells.push_back(app_page_cell("560 px", 560, page));
    sheets.push_back(std::move(sheet));
  }
  return sheets;
}

[[maybe_unused]] const bool registered = register_pages({.folder = "settings-app", .sheets = app_settings_sheets});

}  // namespace
}  // namespace ui::gallery
