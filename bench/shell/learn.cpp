// The learn panel's frame (the wide list and the wide reader at 900 px in a 1440 × 900 window:
// built, laid out and painted), a two-word guide search, a 4000 × 2500 JPEG made into a thumbnail
// (bench/shell/learn_vs_ffmpeg.sh compares it with ffmpeg's area scaling) and a save of twenty
// recent documents with its syncs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <memory>
#include <vector>

#include "prefs/recent_files.h"
#include "shell/app_host.h"
#include "shell/home/search.h"
#include "ui/thumbnail.h"
#include "shell/learn/guides.h"
#include "shell/learn/learn_panel.h"
#include "shell/tests/settings_fixtures.h"
#include "ui/assets.h"
#include "ui/entity_view.h"
#include "ui/test/encoded_images.h"
#include "ui/test/offscreen.h"
#include "ui/window.h"
#include "widgets/icons.h"

namespace {

// Holds the app, its window and the learn panel for one benchmark run. The constructor does all
// the setup and warm-up, so run_frames times nothing but frame(). The two pointers are filled in
// at the end of the constructor and are not owned here.
struct PanelBench {
  ui::App app{std::make_unique<ui::test::OffscreenPlatform>(ui::test::PaintOn::Request),
              std::make_shared<ui::SteadyClock>()};
  ui::Window* window = nullptr;
  ui::test::OffscreenWindow* offscreen = nullptr;

  explicit PanelBench(std::optional<std::string> open_guide) {
    ui::test::ensure_offscreen_qt();
    ui::set_asset_loader(ui::icon_set_loader());
    auto host = std::make_shared<shell::testing::FakeHost>();
    host->content.guide_list = shell::learn::built_in_guides();
    app.set_global(shell::AppHostGlobal{host});
    ui::Entity<shell::learn::LearnPanel> panel = shell::learn::make_learn_panel(true, "Orvandel", nullptr, app);
    // The selection decides which view is measured: nullopt leaves the list showing, a guide's id
    // opens the reader. The width is set by hand to 900, less than the 1400 px that the 1440 px
    // window leaves inside its 20 px padding.
    panel.update(app, [&](shell::learn::LearnPanel& p, ui::Context<shell::learn::LearnPanel>&) {
      p.width = 900;
      p.selected = std::move(open_guide);
    });
    ui::WindowOptions options;
    options.size = {1440, 900};
    window = app.find_window(app.open_window(options, [panel](ui::ViewContext&) {
                                  return ui::div().size_full().p(20).child(ui::entity_view(panel)).into_any_element();
                                })->id);
    // The cast is unchecked and holds only because app was built on an OffscreenPlatform; another
    // platform here would make it undefined behaviour.
    offscreen = static_cast<ui::test::OffscreenWindow*>(window->platform_window());
    // Three frames are drawn before timing starts, which keeps first-frame work out of the
    // results.
    for (int i = 0; i < 3; ++i) frame();
  }
  void frame() { offscreen->draw_and_paint(); }
};

void run_frames(benchmark::State& state, std::optional<std::string> open_guide) {
  PanelBench bench(std::move(open_guide));
  for (auto _ : state) bench.frame();
  // Read after the loop, from the last frame drawn, so the count costs no measured time and shows
  // how large a tree the timing stands for.
  state.counters["elements"] = static_cast<double>(bench.window->frame()->nodes().size());
}

void BM_LearnListFrame(benchmark::State& state) { run_frames(state, std::nullopt); }
BENCHMARK(BM_LearnListFrame)->Unit(benchmark::kMillisecond);

void BM_LearnReaderFrame(benchmark::State& state) { run_frames(state, "noise"); }
BENCHMARK(BM_LearnReaderFrame)->Unit(benchmark::kMillisecond);

// The guides are built once outside the loop; each iteration pays for the search and for making
// and destroying its result.
void BM_SearchGuidesTwoWords(benchmark::State& state) {
  const std::vector<shell::learn::Guide> guides = shell::learn::built_in_guides();
  for (auto _ : state) benchmark::DoNotOptimize(shell::home::search_guides("remove noise", guides, "Orvandel"));
}
BENCHMARK(BM_SearchGuidesTwoWords)->Unit(benchmark::kMicrosecond);

// The JPEG of ORV_LEARN_BENCH_JPEG when set (the comparison script's), else a flat one of ours.
std::vector<std::uint8_t> large_jpeg() {
  // The file is read whole, as binary. One that cannot be opened gives an empty vector, which
  // shows up as a jpeg_bytes counter of 0.
  if (const char* path = std::getenv("ORV_LEARN_BENCH_JPEG")) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  return ui::test::encoded_image("jpeg", 4000, 2500, {40, 120, 200, 255});
}

// The JPEG is in memory before the loop, so reading or encoding it is not timed, only going from
// bytes to thumbnail.
void BM_ThumbnailOfALargeJpeg(benchmark::State& state) {
  ui::test::ensure_offscreen_qt();
  const std::vector<std::uint8_t> jpeg = large_jpeg();
  for (auto _ : state) benchmark::DoNotOptimize(ui::thumbnail_image_from_bytes(jpeg));
  state.counters["jpeg_bytes"] = static_cast<double>(jpeg.size());
}
BENCHMARK(BM_ThumbnailOfALargeJpeg)->Unit(benchmark::kMillisecond);

// Saves the same twenty paths, episode 0 to episode 19, into one folder each time. The folder is
// made before the loop, and as a failed save does not return early, remove_all still runs
// afterwards.
void BM_SaveTwentyRecentDocuments(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orv-bench-recent";
  std::filesystem::create_directories(folder);
  std::vector<std::filesystem::path> paths;
  for (int i = 0; i < 20; ++i) paths.emplace_back("/home/someone/Recordings/episode " + std::to_string(i) + ".flac");
  for (auto _ : state) {
    if (!shell::prefs::RecentFiles::save(paths, folder)) state.SkipWithError("the save failed");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveTwentyRecentDocuments)->Unit(benchmark::kMillisecond);

}  // namespace
