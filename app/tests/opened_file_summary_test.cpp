// The launched application summarises a file it opens, for the waveform zoomed out, and
// summarises it again once an edit has changed its samples.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/tests/launched_editor.h"
#include "audio/export/export_to_file.h"
#include "editor/area/wave_summary.h"

namespace sound_app::app {
namespace {

class OpenedFileSummary : public testing::LaunchedEditor {
 protected:
  // Whether the tab in view has a summary of the samples it holds now, equal to one built
  // from them here.
  bool summarised() {
    const auto caches = editor().view_caches.find(tab().id);
    const auto& audio = tab().sound_file()->audio;
    if (caches == editor().view_caches.end() || !caches->second.wave_summary) return false;
    if (caches->second.summary_source.lock() != audio) return false;
    const editor::WaveSummary expected = editor::WaveSummary::build(*audio);
    const std::vector<editor::SummaryLevel>& levels = caches->second.wave_summary->levels;
    if (levels.size() != expected.levels.size()) return false;
    for (std::size_t k = 0; k < levels.size(); ++k) {
      if (levels[k].block != expected.levels[k].block || levels[k].channels != expected.levels[k].channels) return false;
    }
    return true;
  }
};

TEST_F(OpenedFileSummary, TheOpenedFileIsSummarisedAndAnEditSummarisesItAgain) {
  dsp::ChannelList channels(2, std::vector<float>(48'000));
  for (std::size_t i = 0; i < 48'000; ++i) {
    channels[0][i] = static_cast<float>(i % 480) / 480.0f - 0.5f;
    channels[1][i] = 0.25f * channels[0][i];
  }
  const std::filesystem::path wav = path("tone.wav");
  ASSERT_TRUE(audio::export_to_file(dsp::AudioBuffer{std::move(channels), 48'000},
                                    {audio::ExportFormat::Wav{audio::PcmDepth::Float32}}, {}, {}, wav));
  open_from_file_menu(wav);
  h.run_until_idle();
  EXPECT_TRUE(summarised());

  on_editor([](editor::Editor& e, editor::EditorContext& cx) { e.set_selection(document::plain_view(0, 30'000), cx); });
  ASSERT_TRUE(ui::test::press(h, *window, "cmd-x"));
  h.run_until_idle();
  ASSERT_EQ(tab().sound_file()->audio->frames(), 18'000u);
  EXPECT_TRUE(summarised());
}

}  // namespace
}  // namespace sound_app::app
