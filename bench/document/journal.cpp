// The autosave journal of a one-hour 48 kHz stereo tab (660 blocks): its first write into an
// empty journal folder and reading it back. Targets, against the peers of
// journal_vs_peers.sh: the first write at most 1.5 times `cp -r` of the folder plus `sync`,
// the read at most 1.3 times `b3sum` of its chunk files. ORV_JOURNAL_BENCH_DIR names the
// folder the journal is written in (a temporary one by default); the last write stays there
// as 1.journal for the script.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "base/testing/temp_folder.h"
#include "document/journal/journal_folder.h"
#include "document/journal/read_journal.h"
#include "document/tests/document_fixtures.h"

namespace {

using namespace sound_app;
namespace fs = std::filesystem;

const fs::path& bench_folder() {
  static base::testing::TempFolder temporary;
  static const fs::path folder = [] {
    const char* given = std::getenv("ORV_JOURNAL_BENCH_DIR");
    return given ? fs::path(given) : temporary.path();
  }();
  return folder;
}

const document::Document& document() {
  static const document::Document hour = document::testing::random_stereo_document(60 * 60 * 48000);
  return hour;
}

void BM_FirstJournalWrite(benchmark::State& state) {
  const document::Journal journal(bench_folder());
  const document::Document& hour = document();  // made before the clock runs
  for (auto _ : state) {
    state.PauseTiming();
    journal.remove_entry(1);
    state.ResumeTiming();
    auto dir = document::prepare_journal_dir(journal, 1);
    auto data = document::journal_container(hour, {}, {}, {});
    if (!dir || !data || data->chunks.size() != 660) return state.SkipWithError("expected 660 blocks");
    auto written = document::write_journal_folder(*dir, *data, 1700000000);
    if (!written) return state.SkipWithError("the journal could not be written");
    benchmark::DoNotOptimize(written);
  }
}
BENCHMARK(BM_FirstJournalWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadJournal(benchmark::State& state) {
  const fs::path folder = document::Journal(bench_folder()).journal_folder(1);
  for (auto _ : state) {
    auto tab = document::read_journal(folder, "Hour", {});
    if (!tab) return state.SkipWithError("the journal could not be read");
    benchmark::DoNotOptimize(tab);
  }
}
BENCHMARK(BM_ReadJournal)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
