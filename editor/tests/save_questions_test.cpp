// The continuation that a close or a quit hands to the save questions runs only after a save
// that worked or an explicit "Don't save"; every other answer releases it unrun.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/testing/temp_folder.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::file_tab;

// What became of a continuation: run, and released (once, either way).
struct Probe {
  bool ran = false;
  // Watches the token without keeping it alive, so it expires once the last copy of the
  // continuation is destroyed.
  std::weak_ptr<int> held;
  Continuation make() {
    // The token moves into the lambda, which leaves the continuation as its only owner. The lambda
    // also points back at this probe, so the probe has to exist for as long as it may be run.
    auto token = std::make_shared<int>(0);
    held = token;
    return [this, token = std::move(token)](Editor&, EditorContext&) { ran = true; };
  }
};

TEST(SaveQuestionsTest, TheCloseQuestionRunsTheContinuationAfterASaveOrDontSaveOnly) {
  struct Case {
    std::string what;
    std::optional<std::size_t> answer;
    bool saves;
    bool runs;
  };
  // The answer is the index of the button pressed, and no value means that the question was
  // dismissed. In the second row Save is chosen but no path is queued for the save panel, so
  // nothing is written and the continuation must not run.
  const Case cases[] = {{"Save", 0, true, true},
                        {"Save, panel cancelled", 0, false, false},
                        {"Don't save", 1, false, true},
                        {"Cancel", 2, false, false},
                        {"dismissed", std::nullopt, false, false}};
  for (const Case& c : cases) {
    EditorFixture f;
    base::testing::TempFolder out;
    f.open(file_tab(480, "Take", true));
    // The answers are queued first, because the question is asked and answered within `run`.
    f.panels->prompt_answers = {c.answer};
    if (c.saves) f.panels->save_answers = {out.path() / "Take.wav"};
    Probe probe;
    f.run([&](Editor& e, EditorContext& cx) { e.ask_save_changes(e.tabs[0].id, probe.make(), cx); });
    EXPECT_EQ(probe.ran, c.runs) << c.what;
    // Holds for the rows that run as well as for those that do not: a continuation kept after
    // Cancel could still close the tab later.
    EXPECT_TRUE(probe.held.expired()) << c.what;
    // "Don't save" is the row where the continuation runs and yet no file may appear.
    EXPECT_EQ(std::filesystem::exists(out.path() / "Take.wav"), c.saves) << c.what;
  }
}

TEST(SaveQuestionsTest, TheLossyQuestionRunsTheContinuationOnlyOnceTheFileIsWritten) {
  struct Case {
    std::string what;
    std::optional<std::size_t> answer;
    std::optional<std::string> copy;  // the name the save panel answers
    bool runs;
    std::string written;
  };
  // Replace queues no path, since it writes to the tab's own file without opening the save panel.
  // Saving a copy with the panel cancelled counts as no save.
  const Case cases[] = {{"Save a copy", 0, "Copy.wav", true, "Copy.wav"},
                        {"Save a copy, panel cancelled", 0, std::nullopt, false, ""},
                        {"Replace", 1, std::nullopt, true, "Take.m4a"},
                        {"Cancel", 2, std::nullopt, false, ""},
                        {"dismissed", std::nullopt, std::nullopt, false, ""}};
  for (const Case& c : cases) {
    EditorFixture f;
    base::testing::TempFolder out;
    // The tab is given this path, but the test puts no file there. Finding Take.m4a afterwards
    // therefore proves that the save wrote it.
    document::DocumentTab tab = file_tab(4800, "Take.m4a", true, out.path() / "Take.m4a");
    tab.save_format = document::SaveFormat::audio(audio::ExportFormat{audio::ExportFormat::Aac{128}});
    f.open(std::move(tab));
    f.panels->prompt_answers = {c.answer};
    if (c.copy) f.panels->save_answers = {out.path() / *c.copy};
    Probe probe;
    f.run([&](Editor& e, EditorContext& cx) { e.save(e.tabs[0].id, false, probe.make(), cx); });
    // Stops here unless exactly one question was asked, as the next line reads the first.
    ASSERT_EQ(f.panels->prompts.size(), 1u) << c.what;
    EXPECT_EQ(f.panels->prompts[0].message, "Save over the M4A file?") << c.what;
    EXPECT_EQ(probe.ran, c.runs) << c.what;
    EXPECT_TRUE(probe.held.expired()) << c.what;
    if (!c.written.empty()) {
      EXPECT_TRUE(std::filesystem::exists(out.path() / c.written)) << c.what;
      // The tab takes the name of the file that was written, so after a copy it is called
      // Copy.wav.
      EXPECT_EQ(f.tab(0).name, c.written) << c.what;
    } else {
      EXPECT_FALSE(std::filesystem::exists(out.path() / "Take.m4a")) << c.what;
    }
  }
}

}  // namespace
}  // namespace sound_app::editor
