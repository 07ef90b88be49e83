// The window's callbacks as a user meets them in the launched application: Fix my recording
// from the menu and the tool row's operation, importing markers, the right panel's quick
// actions, and closing the window with unsaved work. The notices are read as the window shows
// them.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "app/tests/launched_editor.h"
#include "editor/tests/editor_doubles.h"
#include "ui/kit/layers.h"
#include "widgets/toast.h"

namespace sound_app::app {
namespace {

using editor::Editor;
using editor::EditorContext;

// Four seconds of 48 kHz noise with a strong 60 Hz hum, as an unsaved recording.
document::DocumentTab hummed_recording() {
  dsp::AudioBuffer audio = dsp::AudioBuffer::silent(48'000, 1, 4 * 48'000);
  std::uint32_t x = 1;
  for (std::size_t k = 0; k < audio.frames(); ++k) {
    x = x * 1664525u + 1013904223u;
    const float noise = (static_cast<float>(x >> 8) / 16777216.0f - 0.5f) * 0.02f;
    audio.channels[0][k] = noise + 0.1f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 60.0 * k / 48'000.0));
  }
  document::DocumentTab tab = editor::testing::tab_of(std::move(audio), {}, "take.wav");
  tab.history.saved_at.reset();
  return tab;
}

class EditorFixCallbacks : public testing::LaunchedEditor {
 protected:
  void SetUp() override {
    LaunchedEditor::SetUp();
    on_editor([](Editor& e, EditorContext& cx) { e.open_tab(hummed_recording(), std::nullopt, cx); });
  }
  std::string last_label() { return std::string(tab().history.current_step().label.text()); }
  // What a control of the window runs: the editor's operation behind it.
  template <class Operation>
  void press(Operation operation) {
    on_editor([&](Editor& e, EditorContext& cx) { (e.operations->*operation)(e, cx); });
  }
};

TEST_F(EditorFixCallbacks, FixMyRecordingFromTheMenuAndTheToolRow) {
  choose("Effects", "Fix my recording");
  EXPECT_EQ(last_label(), "Fix my recording");
  EXPECT_TRUE(notice().starts_with("Cleaned up, mains hum removed: loudness ")) << notice();
  EXPECT_FALSE(tab().job_label);
  press(&editor::EditorOperations::fix_recording);
  EXPECT_EQ(tab().history.steps.size(), 3u);
  EXPECT_EQ(last_label(), "Fix my recording");
}

TEST_F(EditorFixCallbacks, ImportMarkersFromTheFileMenu) {
  const std::filesystem::path list = path("markers.txt");
  std::ofstream(list) << "Name\tStart\nIntro\t0:01\nOutro\t0:03\nLate\t0:30\n";
  panels->open_answers.push_back(std::vector<std::filesystem::path>{list});
  choose("File", "Import markers…");
  EXPECT_EQ(last_label(), "Import markers");
  EXPECT_EQ(tab().sound_file()->markers->size(), 2u);
  EXPECT_EQ(notice(), "2 markers added.");
}

TEST_F(EditorFixCallbacks, TheQuickActionsOfTheRightPanel) {
  on_editor([](Editor& e, EditorContext& cx) { e.set_selection(document::plain_view(1'000, 2'000), cx); });
  press(&editor::EditorOperations::fix_file_loudness);
  EXPECT_EQ(last_label(), "Match loudness");
  EXPECT_TRUE(tab().view.selection_empty());
  EXPECT_EQ(notice(), "No selection: applied to the whole file.");

  press(&editor::EditorOperations::save_rack_as_favourite);
  EXPECT_EQ(ui::kit::open_sheet_count(*window), 1u);
}

TEST_F(EditorFixCallbacks, ClosingTheWindowWithUnsavedWorkAsksFirst) {
  // Opening kept the recording in the journal; an edit not yet journalled is at risk.
  bool closes = false;
  on_editor([&](Editor& e, EditorContext& cx) { closes = e.on_close_request(cx); });
  EXPECT_TRUE(closes) << "the journal keeps it";
  EXPECT_TRUE(panels->prompts.empty());

  on_editor([](Editor& e, EditorContext& cx) { e.set_selection(document::plain_view(0, 4'800), cx); });
  choose("Edit", "Make silent");
  panels->prompt_answers.push_back(2);  // Cancel
  on_editor([&](Editor& e, EditorContext& cx) { closes = e.on_close_request(cx); });
  EXPECT_FALSE(closes);
  ASSERT_EQ(panels->prompts.size(), 1u);
  EXPECT_EQ(panels->prompts[0].message, "Save the changes to “take.wav”?");
  EXPECT_EQ(editor().tabs.size(), 1u);
}

}  // namespace
}  // namespace sound_app::app
