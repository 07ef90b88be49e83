// The main thread's share of a processing job's result: an hour of 48 kHz stereo from an
// approved change of an assistant (either kind), an effect rack or Fix my recording, recorded
// as one undo step of its tab, the continuation included. The target is at most 1 ms a result,
// copying no samples: the new step must hold the job's own buffer. The history's memory budget
// holds about one such hour, so each result also lets the step before it go.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <utility>

#include "editor/play/editor_play.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

constexpr std::size_t kHour = 48000 * 3600;

// Two hours that differ in their first sample, so that each result changes the document.
dsp::AudioBuffer stereo_hour(std::size_t which) {
  dsp::AudioBuffer audio = dsp::AudioBuffer::silent(48000, 2, kHour);
  for (std::vector<float>& channel : audio.channels) {
    for (std::size_t i = 0; i < channel.size(); i += 97) channel[i] = 0.25f;
  }
  audio.channels[0][0] = static_cast<float>(which);
  return audio;
}

const std::shared_ptr<const dsp::AudioBuffer>& shared_hour(std::size_t which) {
  static const std::array<std::shared_ptr<const dsp::AudioBuffer>, 2> hours{
      std::make_shared<const dsp::AudioBuffer>(stereo_hour(0)), std::make_shared<const dsp::AudioBuffer>(stereo_hour(1))};
  return hours[which % 2];
}

// Range 0 and 1: the assistant's first and second kind of change; 2: a rack.
void BM_JobResultApplied(benchmark::State& state) {
  testing::EditorFixture fx;
  fx.open(testing::file_tab(48000));
  const std::uint32_t id = fx.tab(0).id;
  int recorded = 0;
  std::size_t results = 0;
  shared_hour(0);
  for (auto _ : state) {
    const std::shared_ptr<const dsp::AudioBuffer>& hour = shared_hour(++results);
    fx.update([&](Editor& e, EditorContext& cx) {
      const PlayCall call(e, cx);
      play::JobResult result{hour, std::make_shared<const std::vector<session::Marker>>(), document::plain_view(0, 0)};
      play::JobContext context{id, e.tabs[0].document_revision, "Amplify", [&recorded](const play::JobOutcome& outcome) { recorded += outcome && *outcome; }};
      EditorFinishHandlers& handlers = e.play_links->finish_handlers;
      switch (state.range(0)) {
        case 0: handlers.first_approved_change(std::move(result), std::move(context)); break;
        case 1: handlers.second_approved_change(std::move(result), std::move(context)); break;
        default: handlers.rack_applied(std::move(result), std::move(context)); break;
      }
    });
  }
  if (fx.tab(0).sound_file()->audio != shared_hour(results)) state.SkipWithError("the step does not hold the job's buffer");
  if (recorded != static_cast<int>(state.iterations())) state.SkipWithError("a result was not recorded as a step");
}
BENCHMARK(BM_JobResultApplied)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The repair hands over its buffer by value: each result is a fresh copy of the hour, made
// outside the timed part.
void BM_RepairResultApplied(benchmark::State& state) {
  testing::EditorFixture fx;
  fx.open(testing::file_tab(48000));
  const std::uint32_t id = fx.tab(0).id;
  const float* first_sample = nullptr;
  std::size_t results = 0;
  for (auto _ : state) {
    play::RepairResult result = *shared_hour(++results);
    first_sample = result->channels[0].data();
    const auto start = std::chrono::steady_clock::now();
    fx.update([&](Editor& e, EditorContext& cx) {
      const PlayCall call(e, cx);
      e.play_links->finish_handlers.repair_suggested(std::move(result),
                                                     {id, e.tabs[0].document_revision, "Fix my recording", nullptr});
    });
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  if (fx.tab(0).sound_file()->audio->channels[0].data() != first_sample) {
    state.SkipWithError("the step does not hold the repaired samples");
  }
}
BENCHMARK(BM_RepairResultApplied)->Iterations(8)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sound_app::editor
