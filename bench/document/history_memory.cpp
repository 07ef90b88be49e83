// Memory held by the undo history of an hour of 48 kHz stereo (172,800,000
// frames; one copy of the samples is 1,382,400,000 bytes) over 200 edits
// committed through the real commits, one fake second apart. Heap in use
// (mallinfo2: uordblks + hblkhd) after each commit, peak RSS and the sum of
// the steps' counted sizes are reported in copies of the samples.
// Targets: marker edits (run A) at most 1.02 copies throughout; sample edits
// (run B: 1 s silence, delete and paste at spread positions) at most 2.05
// copies after each commit and 3.05 during one.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "document/edits/file_edits.h"
#include "document/history/document_tab.h"

namespace {

using namespace sound_app;
using namespace sound_app::document;

constexpr std::uint32_t kRate = 48000;
constexpr std::uint64_t kFrames = std::uint64_t{3600} * kRate;
constexpr double kCopyBytes = static_cast<double>(kFrames) * 2 * sizeof(float);
constexpr int kEdits = 200;

double heap_in_copies() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / kCopyBytes;
}

double peak_rss_in_copies() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024.0 / kCopyBytes;
}

DocumentTab hour_of_stereo() {
  dsp::AudioBuffer audio;
  audio.sample_rate = kRate;
  // Filled where they stand: a filled prototype would be half a copy more.
  audio.channels.resize(2);
  for (auto& channel : audio.channels) channel.assign(kFrames, 0.25f);
  Document document{session::Json::object(), std::nullopt,
                    SoundFile{std::make_shared<dsp::AudioBuffer>(std::move(audio)),
                              std::make_shared<const std::vector<session::Marker>>()}};
  return DocumentTab{History::start(std::move(document), std::string_view("Opened"), 0)};
}

std::uint64_t counted_bytes(const History& history) {
  std::uint64_t sum = 0;
  for (const HistoryStep& step : history.steps) sum += step.size;
  return sum;
}

// Runs `edit` kEdits times on a copy of the current document and commits it;
// reports the largest heap after a commit, the peak RSS and the time per commit.
void run_edits(benchmark::State& state,
               const std::function<ViewState(SoundFile&, int, const ViewState&)>& edit) {
  for (auto _ : state) {
    state.PauseTiming();
    DocumentTab tab = hour_of_stereo();
    Instant now{};
    double most_after_commit = 0.0;
    double most_counted = 0.0;
    std::chrono::nanoseconds committing{0};
    state.ResumeTiming();
    for (int i = 0; i < kEdits; ++i) {
      now += std::chrono::seconds(1);
      Document next = tab.document();
      const ViewState view = edit(std::get<SoundFile>(next.body), i, tab.view);
      const auto started = std::chrono::steady_clock::now();
      const CommitResult result = tab.commit(std::move(next), "Edit", view, now);
      committing += std::chrono::steady_clock::now() - started;
      if (!result || !*result) state.SkipWithError("an edit did not commit");
      most_after_commit = std::max(most_after_commit, heap_in_copies());
      most_counted = std::max(most_counted, counted_bytes(tab.history) / kCopyBytes);
    }
    state.counters["heap_after_commit_copies"] = most_after_commit;
    state.counters["peak_rss_copies"] = peak_rss_in_copies();
    state.counters["counted_step_size_copies"] = most_counted;
    state.counters["commit_ms"] =
        std::chrono::duration<double, std::milli>(committing).count() / kEdits;
  }
}

void HistoryMemory_MarkerEdits(benchmark::State& state) {
  run_edits(state, [](SoundFile& file, int i, const ViewState&) {
    auto markers = *file.markers;
    if (i % 2 == 0 || markers.empty()) {
      session::Marker marker;
      marker.name = "Marker " + std::to_string(i);
      marker.start = static_cast<std::uint64_t>(i) * 17 * kRate;
      markers.push_back(std::move(marker));
    } else {
      markers.back().start += kRate;
    }
    file.markers = std::make_shared<const std::vector<session::Marker>>(std::move(markers));
    return plain_view(0, 0);
  });
}

void HistoryMemory_SampleEdits(benchmark::State& state) {
  const dsp::AudioBuffer second = [] {
    dsp::AudioBuffer audio;
    audio.sample_rate = kRate;
    audio.channels.assign(2, std::vector<float>(kRate, -0.5f));
    return audio;
  }();
  run_edits(state, [&](SoundFile& file, int i, const ViewState&) {
    const std::uint64_t length = file.audio->frames();
    const std::uint64_t at = (static_cast<std::uint64_t>(i) * 7919 * kRate) % (length - kRate);
    const ViewState range = plain_view(at, at + kRate);
    switch (i % 3) {
      case 0:
        return silence_range(file, range);
      case 1:
        return *delete_range(file, range);
      default:
        return *insert_audio(file, at, at, second, false);
    }
  });
}

BENCHMARK(HistoryMemory_MarkerEdits)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(HistoryMemory_SampleEdits)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
