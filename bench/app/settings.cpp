// One frame of the settings window at 760 × 540 (built, laid out and painted) on each page, the
// Audio page over 64 devices of each direction (each frame lists the devices afresh for both
// menus, as the page does), and one listing of the real device library.
// The Audio page's frame should stay under 4.2 ms (a quarter of a 60 Hz frame).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/lazy_audio_devices.h"
#include "app/settings_rows.h"
#include "engine/device_choices.h"
#include "engine/tests/fake_devices.h"
#include "shell/settings/settings.h"
#include "shell/settings/settings_environment.h"
#include "shell/tests/settings_fixtures.h"
#include "ui/assets.h"
#include "ui/entity_view.h"
#include "ui/test/offscreen.h"
#include "ui/window.h"
#include "widgets/icons.h"

namespace {

using shell::settings::Settings;
using shell::settings::SettingsPage;
using sound_app::engine::testing::FakeDeviceLibrary;

// 64 devices that play and 64 that record.
std::shared_ptr<FakeDeviceLibrary> many_devices() {
  // One stereo range serves both directions below; which of the two lists it is put in decides
  // whether a device plays or records.
  const std::vector<sound_app::engine::ConfigRange> stereo{
      {2, sound_app::engine::SampleFormat::F32, 44100, 48000, std::nullopt}};
  auto devices = std::make_shared<FakeDeviceLibrary>();
  for (int i = 0; i < 64; ++i) {
    // Each turn adds two devices, one with output ranges only and one with input ranges only, 128
    // in all. The "out-" and "in-" prefixes keep their uids distinct although both use the same
    // number.
    devices->specs.push_back({.host = "alsa", .uid = "out-" + std::to_string(i), .name = "Speakers " + std::to_string(i),
                              .output_ranges = stereo, .input_ranges = {}});
    devices->specs.push_back({.host = "alsa", .uid = "in-" + std::to_string(i), .name = "Microphone " + std::to_string(i),
                              .output_ranges = {}, .input_ranges = stereo});
  }
  return devices;
}

// A settings window on an offscreen platform, ready to draw one page again and again. window and
// offscreen only point at what app manages, so they must not be used after app is gone.
struct SettingsBench {
  ui::App app{std::make_unique<ui::test::OffscreenPlatform>(ui::test::PaintOn::Request),
              std::make_shared<ui::SteadyClock>()};
  ui::Window* window = nullptr;
  ui::test::OffscreenWindow* offscreen = nullptr;

  explicit SettingsBench(SettingsPage page) {
    ui::test::ensure_offscreen_qt();
    ui::set_asset_loader(ui::icon_set_loader());
    auto host = std::make_shared<shell::testing::FakeHost>();
    // The capture makes the device library once and keeps it alive as long as the callback. Frames
    // therefore share one library, and the time covers listing its devices but not creating them.
    host->rows = [devices = many_devices()](std::string_view name, ui::ViewContext& cx) {
      return sound_app::app::app_settings_rows(name, *devices, cx);
    };
    app.set_global(shell::AppHostGlobal{host});
    shell::settings::SettingsEnvironment environment;
    environment.display_name = "Orvandel";
    environment.support_address = "support@orvandel.invalid";
    app.set_global(std::move(environment));
    ui::Entity<Settings> view = app.new_entity<Settings>([host](ui::App&) { return host->settings_pages(); }, ui::FocusHandle::make(false));
    // The page is chosen before the window opens, so its very first frame already shows the page
    // to be measured. The page is moved from, so this callback can use it only once.
    view.update(app, [&](Settings& settings, ui::Context<Settings>&) { settings.page = std::move(page); });
    ui::WindowOptions options;
    options.size = {760, 540};
    window = app.find_window(
        app.open_window(options, [view](ui::ViewContext&) { return ui::entity_view(view); })->id);
    // The cast relies on app having been given an OffscreenPlatform above; with another platform
    // the window would be of a different type.
    offscreen = static_cast<ui::test::OffscreenWindow*>(window->platform_window());
    // Three frames are drawn before any timing, so work that only the first frames do stays out of
    // the result.
    for (int i = 0; i < 3; ++i) frame();
  }
  void frame() { offscreen->draw_and_paint(); }
};

// Building the window is outside the loop; a pass is exactly one draw and paint. The element count
// is read from the last frame drawn, and shows how much content the time stands for.
void run_frames(benchmark::State& state, SettingsPage page) {
  SettingsBench bench(std::move(page));
  for (auto _ : state) bench.frame();
  state.counters["elements"] = static_cast<double>(bench.window->frame()->nodes().size());
}

void BM_GeneralPageFrame(benchmark::State& state) { run_frames(state, {SettingsPage::Kind::General, {}}); }
BENCHMARK(BM_GeneralPageFrame)->Unit(benchmark::kMillisecond);

void BM_AppearancePageFrame(benchmark::State& state) { run_frames(state, {SettingsPage::Kind::Appearance, {}}); }
BENCHMARK(BM_AppearancePageFrame)->Unit(benchmark::kMillisecond);

// Pages of the app are picked by name instead of by Kind. The host's rows callback passes the name
// it receives to app_settings_rows together with the fake devices.
void BM_AudioPageFrameWith64DevicesEachWay(benchmark::State& state) { run_frames(state, SettingsPage::app("Audio")); }
BENCHMARK(BM_AudioPageFrameWith64DevicesEachWay)->Unit(benchmark::kMillisecond);

void BM_EditingPageFrame(benchmark::State& state) { run_frames(state, SettingsPage::app("Editing")); }
BENCHMARK(BM_EditingPageFrame)->Unit(benchmark::kMillisecond);

void BM_AboutPageFrame(benchmark::State& state) { run_frames(state, {SettingsPage::Kind::About, {}}); }
BENCHMARK(BM_AboutPageFrame)->Unit(benchmark::kMillisecond);

// What this machine's own device library gives: the devices it lists are the counter.
void BM_RealOutputListing(benchmark::State& state) {
  // One object serves all passes, so anything it sets up on first use falls into the first pass
  // only.
  sound_app::app::LazyAudioDevices devices;
  std::size_t listed = 0;
  for (auto _ : state) {
    // Overwritten in each pass, so the counter gives the size of the last listing and not a sum.
    listed = sound_app::engine::audio_device_list(devices, sound_app::engine::Direction::Output, "").size();
  }
  state.counters["choices"] = static_cast<double>(listed);
}
// The count is fixed at three passes instead of being left to the benchmark library, so the
// reported time is the mean of three listings.
BENCHMARK(BM_RealOutputListing)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
