// Main-thread time of one journal pass that starts the background write of a due tab: its
// snapshot of an hour of 48 kHz stereo, the tab's bookkeeping and handing the write to the
// thread pool (the write itself runs outside the timing). The budget is 1 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "base/testing/temp_folder.h"
#include "document/journal/journal.h"
#include "editor/documents/tab_journals.h"
#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "ui/test/harness.h"

namespace sound_app::editor {
namespace {

using namespace std::chrono_literals;

document::DocumentTab an_hour_of_stereo() {
  auto audio = std::make_shared<dsp::AudioBuffer>(dsp::AudioBuffer::silent(48000, 2, 60 * 60 * 48000));
  audio->channels[0][0] = 0.5f;
  document::Document doc{session::Json::object(), std::nullopt,
                         document::SoundFile{std::move(audio), std::make_shared<const std::vector<session::Marker>>()}};
  auto tab = document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::unset(), "Hour", {});
  tab.history.saved_at = 0;
  return tab;
}

void BM_JournalPassStartingAWrite(benchmark::State& state) {
  base::testing::TempFolder folder;
  ui::test::Harness h;
  auto editor = h.app().new_entity<Editor>();
  editor.update(h.app(), [&](Editor& e, EditorContext& cx) {
    e.services.journal = std::make_shared<TabJournals>(document::Journal(folder.path()));
    e.open_tab(an_hour_of_stereo(), std::nullopt, cx);
  });
  h.run_until_idle();
  for (auto _ : state) {
    state.PauseTiming();
    editor.update(h.app(), [&](Editor& e, EditorContext& cx) {
      document::DocumentTab& tab = e.tabs[0];
      tab.history.saved_at.reset();
      tab.first_unsaved_change_at = now(cx);
      tab.last_change_at = now(cx);
    });
    h.clock().advance(31s);
    state.ResumeTiming();
    editor.update(h.app(), [&](Editor& e, EditorContext& cx) { e.journal_pass(cx); });
    state.PauseTiming();
    if (!editor.read(h.app()).tabs[0].journal_pending) state.SkipWithError("no write started");
    h.run_until_idle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_JournalPassStartingAWrite)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
}  // namespace sound_app::editor
