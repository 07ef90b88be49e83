// One run of the editor's tick with a 64-track session playing, a take of
// twelve hours' envelope recording onto it, 40 ms of stereo for the loudness
// meter and the unsaved-work and edit-merge steps of a journal run over 20
// tabs. The target is at most 0.025 of the 40 ms period on one core.

#include <benchmark/benchmark.h>

#include <chrono>

#include "base/testing/temp_folder.h"
#include "engine/play/playback_commands.h"
#include "engine/play/recording.h"
#include "engine/play/tests/play_doubles.h"
#include "engine/play/tick.h"

namespace sound_app::editor::play {
namespace {

using namespace std::chrono_literals;

class NoPass final : public JournalPass {
 public:
  void run() override {}
};

std::vector<std::uint64_t> track_ids(std::uint64_t count) {
  std::vector<std::uint64_t> ids;
  for (std::uint64_t id = 1; id <= count; ++id) ids.push_back(id);
  return ids;
}

void BM_PlayTick(benchmark::State& state) {
  base::testing::TempFolder temp;
  testing::ScopedEnvironment no_audio("SOUND_NO_AUDIO", "1");
  testing::ScopedEnvironment tmpdir("TMPDIR", temp.path().c_str());
  testing::PlayDoubles doubles;
  doubles.host.tabs.push_back(testing::session_tab(track_ids(64)));
  for (int tab = 1; tab < 20; ++tab) doubles.host.tabs.push_back(testing::file_tab(48000));
  doubles.host.active = 0;
  PlayEditor editor{doubles.state, doubles.host, doubles.services};
  record(editor);
  doubles.executor.finish_all();
  NoPass pass;
  tick(doubles.state, doubles.host, doubles.services, pass, false);
  if (!doubles.state.take || !doubles.state.player || !doubles.state.player->status().playing.load()) {
    state.SkipWithError("the session does not play");
    return;
  }
  doubles.state.take->envelope.assign(1'080'000, 0.0f);
  doubles.state.take->capture_start->first -= 12h;
  for (auto _ : state) {
    doubles.clock.advance(40ms);
    tick(doubles.state, doubles.host, doubles.services, pass, true);
  }
  finish_take(editor);
}
BENCHMARK(BM_PlayTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sound_app::editor::play
