// The preferences file: reading a full file, both writers, and one save with
// its flushes to stable storage.

#include <benchmark/benchmark.h>

#include "base/state_file.h"
#include "base/testing/temp_folder.h"
#include "prefs/preferences.h"

namespace {

using shell::prefs::Preferences;
using shell::prefs::ShellSettings;

// Gives the read and write benchmarks one shared record with wide values: UINT64_MAX takes twenty
// decimal digits, and recent_colors mixes set colours with nullopt gaps, so both kinds of entry
// are covered.
Preferences full_record() {
  Preferences p;
  p.language = l10n::Language::hu;
  p.recent_colors = {shell::prefs::Colour{255, 0, 0}, std::nullopt, shell::prefs::Colour{1, 2, 3}, std::nullopt,
                     std::nullopt, shell::prefs::Colour{9, 9, 9}};
  p.output = p.input = UINT64_MAX;
  p.tempo = 65535;
  return p;
}

// The text is made once before the loop, so the timing covers only from_json.
void ReadFullFile(benchmark::State& state) {
  const std::string text = full_record().file_text();
  for (auto _ : state) {
    auto read = Preferences::from_json(text);
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(ReadFullFile);

void WritePreferences(benchmark::State& state) {
  const Preferences record = full_record();
  for (auto _ : state) {
    std::string text = record.file_text();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(WritePreferences);

// shell_settings() runs before the loop; only turning its result into text is timed.
void WriteShellSettings(benchmark::State& state) {
  const ShellSettings settings = full_record().shell_settings();
  for (auto _ : state) {
    std::string text = settings.file_text();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(WriteShellSettings);

void SaveWithFlushes(benchmark::State& state) {
  base::testing::TempFolder temp;
  const std::string text = full_record().file_text();
  for (auto _ : state) {
    // Every iteration saves to the same path, so rounds after the first meet an existing file. A
    // failure must leave the loop explicitly, since SkipWithError does not end a range-for.
    if (!base::write_state_file(temp / "preferences.json", text)) {
      state.SkipWithError("the save failed");
      break;
    }
  }
}
BENCHMARK(SaveWithFlushes)->Unit(benchmark::kMillisecond);

}  // namespace
