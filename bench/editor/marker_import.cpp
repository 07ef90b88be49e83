// Importing a marker list of nearly 4 MiB (20,000 markers with long descriptions) into a
// ten-minute file, reading and parsing included, as one call of the window callback. The budget
// is 50 ms per import.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "editor/editor.h"
#include "ui/test/harness.h"

namespace sound_app::editor {
namespace {

constexpr std::size_t kMarkers = 20000;
// One byte under 4 MiB is a ceiling, not the exact size: rounding down to whole equal lines leaves
// the list at 4,180,049 bytes.
constexpr std::size_t kListBytes = 4 * 1024 * 1024 - 1;

// The list, written once into the temporary folder.
std::filesystem::path write_list() {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "orv-bench-markers.txt";
  std::string text = "Name\tStart\tDuration\tTime Format\tType\tDescription\n";
  // The header takes 49 bytes, so each line gets 4,194,254 / 20,000 = 209 bytes, its newline
  // included.
  const std::size_t line_bytes = (kListBytes - text.size()) / kMarkers;
  for (std::size_t i = 0; i < kMarkers; ++i) {
    // Starts lie 0.03 s apart, the last at 599.97 s, so every marker begins inside the ten-minute
    // file.
    std::string line = "Marker " + std::to_string(i) + "\t" + std::to_string(i * 600.0 / kMarkers) + "\t0.5\tdecimal\tCue\t";
    // The fields before the description must stay shorter than the line, or this unsigned
    // subtraction wraps; the longest take 40 bytes, leaving 168 of filler.
    line.append(line_bytes - line.size() - 1, 'n');
    text += line + "\n";
  }
  // The temporary stream closes at the end of this statement, so the list is flushed before its
  // path is returned.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

document::DocumentTab ten_minutes() {
  document::Document doc{session::Json::object(), std::nullopt,
                         document::SoundFile{std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer::silent(48000, 2, 48000 * 600)),
                                             std::make_shared<const std::vector<session::Marker>>()}};
  return document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::unset(), "a.wav", {});
}

void BM_ImportMarkerList(benchmark::State& state) {
  const std::filesystem::path list = write_list();
  ui::test::Harness h;
  auto editor = h.app().new_entity<Editor>();
  editor.update(h.app(), [&](Editor& e, EditorContext& cx) { e.open_tab(ten_minutes(), std::nullopt, cx); });
  // Work queued by opening the tab finishes here rather than inside the first timed import.
  h.run_until_idle();
  for (auto _ : state) {
    editor.update(h.app(), [&](Editor& e, EditorContext& cx) { e.import_marker_list(list, cx); });
    state.PauseTiming();
    if (editor.read(h.app()).tabs[0].sound_file()->markers->size() != kMarkers) state.SkipWithError("not imported");
    // Taking the import back untimed lets the next pass start without these markers, as the exact
    // count above expects.
    editor.update(h.app(), [&](Editor& e, EditorContext& cx) { e.undo_redo(true, cx); });
    h.run_until_idle();
    state.ResumeTiming();
  }
  std::filesystem::remove(list);
}
// Wall time also counts waiting for the file to be read, which CPU time would leave out.
BENCHMARK(BM_ImportMarkerList)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sound_app::editor
