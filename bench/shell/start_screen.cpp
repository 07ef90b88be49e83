// The start screen's frame at 1440 × 900 on Home with nine tasks, three presets and 20 recent
// documents with pictures, built, laid out and painted on the main thread once the pictures have
// loaded; the same frame with a two-word query; and the date text of one recent card. The frames
// should each take at most a quarter of a 60 Hz frame (4.2 ms).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "prefs/preferences.h"
#include "shell/home/recent_card_texts.h"
#include "shell/home/start_screen.h"
#include "shell/tests/start_content.h"
#include "ui/assets.h"
#include "ui/test/encoded_images.h"
#include "ui/test/harness.h"
#include "widgets/appearance.h"
#include "widgets/icons.h"

namespace {

using shell::home::view::StartScreen;

constexpr double kFrameSeconds = 1.0 / 60;
constexpr std::int64_t kNow = 1718186400;

struct Scene {
  ui::test::Harness h;
  std::shared_ptr<shell::testing::StartHost> host = std::make_shared<shell::testing::StartHost>();
  ui::Entity<StartScreen> screen;

  explicit Scene(const std::string& query) {
    ui::set_asset_loader(ui::icon_set_loader());
    auto& content = host->content;
    content.tasks = shell::testing::nine_tasks(content);
    content.presets = shell::testing::three_presets(content);
    for (int i = 0; i < 20; ++i) content.recent.push_back(fmt::format("/home/ann/Music/take {}.wav", i));
    const std::vector<std::uint8_t> png = ui::test::encoded_image("png", 320, 200, {40, 160, 90, 255});
    content.reader = [png](const std::filesystem::path&) { return std::optional(png); };
    h.app().set_global(shell::AppHostGlobal{host});
    shell::prefs::Preferences welcomed;
    welcomed.welcomed = true;
    h.app().set_global(shell::prefs::PreferencesGlobal{shell::prefs::share(welcomed)});
    screen = h.render_with(
        [](ui::WindowHandle window, ui::App& app) {
          auto made = shell::home::view::create_start_screen(window, l10n::getter<&l10n::StartTexts::search_placeholder>, "Orvandel", app);
          made.update(app, [](StartScreen& s, ui::Context<StartScreen>&) {
            s.show_all_recent = true;
            s.system.wall_clock = [] { return kNow; };
            s.system.file_status = [](const std::filesystem::path&) -> shell::home::FileStatus {
              return shell::home::Known{shell::home::ModifiedAt{kNow - 3300, 0}};
            };
          });
          return made;
        },
        {1440, 900});
    if (!query.empty()) {
      screen.update(h.app(), [&](StartScreen& s, ui::Context<StartScreen>&) {
        s.search_input.update(h.app(), [&](ui::kit::TextInputState& input, ui::Context<ui::kit::TextInputState>& in) {
          ui::ViewContext cx(h.window(), h.app());
          input.set_text(query, cx);
          in.notify();
        });
      });
    }
    h.run_until_idle();
  }
};

// The harness's window paints each frame it presents, so one draw is the whole frame: build,
// layout, prepaint and paint.
void frames(benchmark::State& state, const std::string& query) {
  Scene scene(query);
  double spent = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    scene.h.window().refresh();
    scene.h.window().draw();
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["elements"] = static_cast<double>(scene.h.window().frame()->nodes().size());
  state.counters["of_a_60Hz_frame"] = spent / static_cast<double>(state.iterations()) / kFrameSeconds;
}

void BM_HomeFrame(benchmark::State& state) { frames(state, ""); }
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMillisecond);

void BM_SearchFrame(benchmark::State& state) { frames(state, "take music"); }
BENCHMARK(BM_SearchFrame)->Unit(benchmark::kMillisecond);

void BM_DateTextPerCard(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(shell::home::view::modified_date_text({kNow - 86400 * 40, 0}, kNow));
  }
}
BENCHMARK(BM_DateTextPerCard)->Unit(benchmark::kMicrosecond);

}  // namespace
