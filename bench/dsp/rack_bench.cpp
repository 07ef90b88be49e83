// The rack's hot paths: reading and normalising a favourites file of 1 MiB (target
// 50 ms), turning a rack of 64 items into steps and writing one summary text (targets
// 20 µs each).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "base/testing/temp_folder.h"
#include "dsp/rack/favourites.h"
#include "dsp/rack/rack_conversions.h"
#include "dsp/rack/rack_params.h"

namespace sound_app::dsp {
namespace {

// Favourites of sixteen varied items each, up to just under the file limit.
std::string large_favourites_file() {
  // Four items of different kinds, each written with its trailing comma so that copies can be
  // joined end to end.
  constexpr std::string_view kItems =
      R"({"fx":"equalizer","values":[1,80,120,0,250,-2,1,1500,0,1,4000,2,1,8000,0,0,16000],"on":true},)"
      R"({"fx":"compressor","values":[-24,3,10,150,6,0],"on":true},)"
      R"({"fx":"reverb","values":[0.9000000357627869,0.30000001192092896,20,1,0.3499999940395355,1],"on":false},)"
      R"(["hum",[0,6,30]],)";
  std::string items;
  for (int i = 0; i < 4; ++i) items += kItems;
  // Four copies of the four items make sixteen. The last comma has to go, because JSON allows none
  // before the closing bracket.
  items.pop_back();
  std::string text = R"({"favourites":[)";
  const std::string tail = "]}";
  for (int i = 0;; ++i) {
    // Doubled braces are fmt's escape for literal ones. Only the first favourite goes without a
    // leading comma.
    std::string favourite = fmt::format(R"({}{{"name":"Favourite {}","items":[{}]}})",
                                        i ? "," : "", i, items);
    // This is the loop's only exit. Counting the tail before appending keeps the finished text
    // within kFavouritesFileLimit, closing brackets included.
    if (text.size() + favourite.size() + tail.size() > kFavouritesFileLimit) break;
    text += favourite;
  }
  return text + tail;
}

void BM_ReadFavouritesFile(benchmark::State& state) {
  const base::testing::TempFolder folder;
  const std::string text = large_favourites_file();
  // Written once, ahead of the loop, so the timing covers reading and parsing but not the write.
  folder.write(kFavouritesFileName, text);
  std::size_t favourites = 0;
  for (auto _ : state) {
    FavouritesRead read = read_favourites(folder.path());
    favourites = read.favourites.size();
    benchmark::DoNotOptimize(read);
  }
  // Holds the count from the last read, so a read that came back empty shows up as 0 beside its
  // time.
  state.counters["favourites"] = static_cast<double>(favourites);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadFavouritesFile)->Unit(benchmark::kMillisecond);

void BM_EffectsFromRack64(benchmark::State& state) {
  std::vector<RackItem> rack;
  for (std::size_t i = 0; i < 64; ++i) {
    // The modulo wraps round the effect ids, so the rack repeats kinds once each has had its turn.
    const auto id = static_cast<RackEffectId>(i % kRackEffectCount);
    RackItem item{id, effect_param_specs(id), true};
    rack.push_back(std::move(item));
  }
  for (auto _ : state) {
    // The steps are destroyed at the end of each pass, so freeing them is part of the measured
    // time.
    std::vector<RackStep> steps = effects_from_rack(rack);
    benchmark::DoNotOptimize(steps);
  }
}
BENCHMARK(BM_EffectsFromRack64)->Unit(benchmark::kMicrosecond);

void BM_SummaryText(benchmark::State& state) {
  // Seventeen values in the same layout as the equalizer item of the favourites file above,
  // differing only in the fourth.
  const std::vector<float> values{1, 80, 120, 3, 250, -2, 1, 1500, 0, 1, 4000, 2, 1, 8000, 0, 0, 16000};
  for (auto _ : state) {
    std::string summary = effect_param_rows(RackEffectId::Equalizer, values);
    benchmark::DoNotOptimize(summary);
  }
}
BENCHMARK(BM_SummaryText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sound_app::dsp
