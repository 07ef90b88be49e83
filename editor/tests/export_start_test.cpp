// The export's first half: the save panel it opens, the extension the chosen path gets, and what
// becomes of the request, an assistant's among them, when nothing is chosen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ai_connect/current_tool_editor.h"
#include "ai_connect/pending_reply.h"
#include "base/channel.h"
#include "audio/loaded_audio.h"
#include "base/testing/temp_folder.h"
#include "editor/editor_tool_editor.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using audio::ExportFormat;
using audio::PcmDepth;
using testing::EditorFixture;
using testing::file_tab;
using testing::session_tab;
using Written = std::expected<std::size_t, std::string>;

// Drives the editor's export from the request to its outcome, using a fixture whose save panel
// records the options it was given and replies with prepared paths. The first tests call
// start_export directly and follow the file, the notices, the tab's job label and progress, and
// the answer callback. The AssistantExport tests start the same export through the tool editor and
// read the replies from a channel. Where a test needs something to happen in mid-export, it uses
// update for each step and calls settle afterwards.
ExportRequest request_in(ExportFormat format) {
  ExportRequest request;
  request.format = format;
  return request;
}

const ExportFormat kWav{ExportFormat::Wav{PcmDepth::Int24}};
const ExportFormat kFlac{ExportFormat::Flac{24}};
const ExportFormat kAac{ExportFormat::Aac{192}};

TEST(ExportStartTest, ThePanelProposesTheTabsStemWithTheFormatsExtension) {
  const char* home = std::getenv("HOME");
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  const std::string kept_home = home ? home : "";
  // A tab without a path gets the Documents folder under HOME, so a fixed HOME makes the expected
  // folder the same on any machine.
  setenv("HOME", "/home/tester", 1);
  struct Case {
    std::string name;
    std::optional<std::filesystem::path> path;
    ExportFormat format;
    std::string suggested;
    std::filesystem::path folder;
  };
  // The tab's last extension is replaced by the format's, so interview.wav becomes interview.flac
  // and a.b.wav keeps its inner dot. An empty name falls back to Untitled, and .hidden counts as a
  // stem without an extension.
  const Case cases[] = {
      {"interview.wav", "/m/interview.wav", kFlac, "interview.flac", "/m"},
      {"", std::nullopt, kWav, "Untitled.wav", "/home/tester/Documents"},
      {".hidden", std::nullopt, kAac, ".hidden.m4a", "/home/tester/Documents"},
      {"a.b.wav", "/m/a.b.wav", kWav, "a.b.wav", "/m"},
  };
  for (const Case& c : cases) {
    EditorFixture f;
    f.open(file_tab(10, c.name, false, c.path));
    f.run([&](Editor& e, EditorContext& cx) { e.start_export(request_in(c.format), {}, cx); });
    ASSERT_EQ(f.panels->save_options.size(), 1u) << c.name;
    const ui::SavePanelOptions& options = f.panels->save_options[0];
    EXPECT_EQ(options.suggested_name, c.suggested) << c.name;
    EXPECT_EQ(options.folder, c.folder) << c.name;
    // The panel takes its extension without the dot, so \".flac\" is compared as \"flac\".
    EXPECT_EQ(options.required_extension, std::filesystem::path(c.suggested).extension().string().substr(1)) << c.name;
    EXPECT_TRUE(options.accepted_extensions.empty()) << c.name;
  }
  setenv("HOME", kept_home.c_str(), 1);
}

TEST(ExportStartTest, WithoutAnActiveTabNoPanelOpens) {
  EditorFixture f;
  bool answered = false;
  // With no tab there is nothing to export: the callback is not called at all, not even with an
  // error.
  f.run([&](Editor& e, EditorContext& cx) { e.start_export(request_in(kWav), [&](Written) { answered = true; }, cx); });
  EXPECT_TRUE(f.panels->save_options.empty());
  EXPECT_FALSE(answered);
}

TEST(ExportStartTest, AChosenNameIsWrittenWithTheFormatsExtension) {
  EditorFixture f;
  base::testing::TempFolder out;
  f.open(file_tab(4800, "take.wav"));
  f.panels->save_answers = {out.path() / "take 2.mp3"};
  std::optional<std::size_t> written;
  // A failure would be stored as 0, so the 1 expected below stands for success with one file,
  // while an empty value would mean that no answer came.
  f.run([&](Editor& e, EditorContext& cx) { e.start_export(request_in(kWav), [&](Written n) { written = n.value_or(0); }, cx); });
  EXPECT_EQ(written, 1u);
  // The format decides the extension: the typed .mp3 is replaced, not extended to .mp3.wav, and
  // the notice shows the final name.
  EXPECT_TRUE(std::filesystem::exists(out.path() / "take 2.wav"));
  EXPECT_FALSE(std::filesystem::exists(out.path() / "take 2.mp3"));
  EXPECT_EQ(f.notice_texts(), (std::vector<std::string>{"Exported: take 2.wav"}));
  EXPECT_FALSE(f.tab(0).job_label.has_value());
}

TEST(ExportStartTest, ATabClosedWhileItsExportRunsStillReportsTheFilesWritten) {
  EditorFixture f;
  base::testing::TempFolder out;
  f.open(file_tab(4800, "take.wav"));
  f.panels->save_answers = {out.path() / "Closed.wav"};
  f.update([](Editor& e, EditorContext& cx) { e.start_export(request_in(kWav), {}, cx); });
  // The tab goes in an update of its own before settle() finishes the work, so writing and
  // reporting must not depend on the tab still being there.
  f.update([](Editor& e, EditorContext& cx) { e.close_tab(0, cx); });
  f.settle();
  EXPECT_TRUE(std::filesystem::exists(out.path() / "Closed.wav"));
  EXPECT_EQ(f.notice_texts(), (std::vector<std::string>{"Exported: Closed.wav"}));
  EXPECT_TRUE(f.read().tabs.empty());
}

TEST(ExportStartTest, CancellingThePanelLeavesEverythingAndReleasesTheAnswer) {
  EditorFixture f;
  base::testing::TempFolder out;
  f.open(file_tab(4800, "take.wav"));
  auto held = std::make_shared<int>(0);
  // Watches the value the callback captures without keeping it alive. It expires once every copy
  // of the callback is gone, so a request kept after cancelling would be noticed.
  const std::weak_ptr<int> watch = held;
  bool answered = false;
  // Moving the pointer in leaves the test itself without a share; otherwise the watch could not
  // expire. No path was prepared for the panel, which counts as cancelling.
  f.run([&answered, held = std::move(held)](Editor& e, EditorContext& cx) mutable {
    e.start_export(request_in(kWav), [&answered, held](Written) { answered = true; }, cx);
  });
  EXPECT_TRUE(watch.expired()) << "the answer is released with the request";
  EXPECT_FALSE(answered);
  EXPECT_TRUE(f.notice_texts().empty());
  EXPECT_FALSE(f.tab(0).job_label.has_value());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 0);
}

// How far the writing is reaches the tab, which the status bar draws beside its busy chip,
// while the export holds the tab's job; its end clears both.
TEST(ExportStartTest, TheWritingsProgressReachesTheTabUntilTheEnd) {
  EditorFixture f;
  base::testing::TempFolder out;
  f.open(file_tab(10 * 48000, "take.wav"));
  f.panels->save_answers = {out.path() / "take.wav"};
  std::vector<float> seen;
  const ui::Subscription watching = f.h.app().observe(f.editor.id(), [&](ui::App& app) {
    const document::DocumentTab& tab = f.editor.read(app).tabs.at(0);
    // The observer also runs for changes outside the writing, when there is no progress to record.
    if (tab.job_progress) {
      EXPECT_EQ(tab.job_label, "Exporting");
      seen.push_back(*tab.job_progress);
    }
    return true;
  });
  f.run([](Editor& e, EditorContext& cx) { e.start_export(request_in(kWav), {}, cx); });
  ASSERT_GE(seen.size(), 2u) << "a ten-second file is told in steps";
  // Equal neighbours pass, as the editor may notify again without the progress having moved.
  EXPECT_TRUE(std::ranges::is_sorted(seen));
  EXPECT_GT(seen.front(), 0.0f);
  // The last value seen has to be exactly 1, so the tab reports completion before its progress is
  // cleared.
  EXPECT_EQ(seen.back(), 1.0f);
  EXPECT_FALSE(f.tab(0).job_progress.has_value());
  EXPECT_FALSE(f.tab(0).job_label.has_value());
  EXPECT_EQ(f.h.find("status-busy-progress"), nullptr);
}

// One job runs on a tab at a time: an export asked for while another job runs is refused with
// that job's notice, before its panel and when its panel answers, and so is a mix to a new file;
// neither clears the other job's label.
TEST(ExportStartTest, AnExportOrAMixWaitsForTheJobThatRunsOnTheTab) {
  EditorFixture f;
  base::testing::TempFolder out;
  f.open(file_tab(4800, "take.wav"));
  f.open(session_tab(1, "Show.zsound"));
  f.update([](Editor& e, EditorContext&) {
    // Setting the label is enough to make both tabs look busy; no real job has to run.
    for (document::DocumentTab& tab : e.tabs) tab.job_label = "Fix my recording";
  });
  std::vector<Written> answers;
  const auto answer = [&](Written n) { answers.push_back(n); };
  f.run([&](Editor& e, EditorContext& cx) {
    e.activate_tab(0, cx);
    e.start_export(request_in(kWav), answer, cx);
    // Called directly because start_export refuses before any panel opens. This stands for a job
    // that began while the panel was already showing.
    e.on_export_path_chosen(e.tabs[0].id, request_in(kWav), out.path() / "take.wav", answer, cx);
    e.activate_tab(1, cx);
    e.mix_to_file(cx);
  });
  EXPECT_TRUE(f.panels->save_options.empty());
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
  // Three refusals give three notices, but only the two export calls take a callback, so there are
  // two answers.
  EXPECT_EQ(f.notice_texts(), (std::vector<std::string>(3, "Working on Fix my recording…")));
  EXPECT_EQ(answers, (std::vector<Written>(2, std::unexpected("Working on Fix my recording…"))));
  EXPECT_EQ(f.read().tabs.size(), 2u) << "no mix was opened";
  for (const document::DocumentTab& tab : f.read().tabs) EXPECT_EQ(tab.job_label, "Fix my recording");
}

// The document is taken when the destination is chosen: a marker added while the panel is
// open is in the file.
TEST(ExportStartTest, TheMarkersAreThoseOfTheDocumentWhenTheDestinationIsChosen) {
  EditorFixture f;
  base::testing::TempFolder out;
  f.open(file_tab(4800, "take.wav"));
  f.panels->save_answers = {out.path() / "take.wav"};
  f.update([](Editor& e, EditorContext& cx) {
    // Both calls share one update, so the marker is added after the request was made but before a
    // destination is known. Copying the document at the request would lose it.
    e.start_export(request_in(kWav), {}, cx);
    e.add_marker(cx);  // before the panel's answer is taken up
  });
  f.settle();
  const auto loaded = audio::load_audio_file(out.path() / "take.wav");
  ASSERT_TRUE(loaded);
  // The file is read back from disk, so the marker must have been written and not merely kept in
  // the tab.
  EXPECT_EQ(loaded->markers.size(), 1u);
}

// Exports as the assistant does, through the tool editor registered for the app, and collects the
// replies it would receive.
class AssistantExport : public ::testing::Test {
 protected:
  AssistantExport() {
    f.open(file_tab(4800, "talk.wav"));
    // The tool editor is looked up through the app, so the editor has to be registered here before
    // export_as can find it. It is handed over as a downgraded handle.
    set_current_tool_editor(f.h.app(), f.read().window, f.editor.downgrade());
  }
  // Starts the assistant's export of the document in view and runs it to its end.
  std::vector<ai_connect::ToolReply> export_as(const audio::ExportPreset& preset) {
    auto [sender, replies] = base::make_channel<ai_connect::ToolReply>();
    {
      // The inner scope drops the test's own hold on the reply before the export is run to its
      // end, so an answer after that depends on what the export kept.
      ai::PendingReply reply(std::move(sender));
      const auto current = ai::find_tool_editor(f.h.app());
      // A missing tool editor fails the expectation here, since the check stops before the update
      // is called.
      EXPECT_TRUE(current && current->update(f.h.app(), [&](ai::ToolEditor& tools) {
        tools.start_export(preset, std::nullopt, reply);
      }));
    }
    f.settle();
    std::vector<ai_connect::ToolReply> got;
    while (auto one = replies.try_receive()) got.push_back(std::move(*one));
    return got;
  }

  EditorFixture f;
  base::testing::TempFolder out;
  const audio::ExportPreset wav{"wav24", kWav};
};

TEST_F(AssistantExport, ACancelledPanelAnswersCancelledAndWritesNothing) {
  // Cancelling merely releases a plain callback, as tested above, but an assistant waiting for a
  // result must still get one reply, with the Cancelled code.
  const auto replies = export_as(wav);
  ASSERT_EQ(replies.size(), 1u);
  const auto& error = std::get<ai_connect::ToolError>(replies[0]);
  EXPECT_EQ(error.code, ai_connect::ToolErrorCode::Cancelled);
  EXPECT_EQ(error.message, "The user closed it without finishing.");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()), {}), 0);
}

TEST_F(AssistantExport, AFailedExportAnswersWithTheReasonTheNoticeShows) {
  // The parent folder does not exist, so the writing itself fails after the panel has given a
  // path.
  f.panels->save_answers = {out.path() / "no such folder" / "Talk.wav"};
  const auto replies = export_as(wav);
  ASSERT_EQ(replies.size(), 1u);
  const auto& error = std::get<ai_connect::ToolError>(replies[0]);
  EXPECT_EQ(error.code, ai_connect::ToolErrorCode::Failed);
  ASSERT_EQ(f.notices.shown.size(), 1u);
  const std::string notice = f.notices.shown[0].message;
  ASSERT_TRUE(notice.starts_with("Export failed: ")) << notice;
  // The reason is cut out of the notice instead of being spelled out here, so the test holds
  // whatever its wording is. The prefix was asserted first, which keeps the cut in the right
  // place.
  const std::string reason = notice.substr(std::string_view("Export failed: ").size());
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(error.message, "The export failed: " + reason);
}

TEST_F(AssistantExport, AnExportToTheChosenPathAnswersHowManyFilesItWrote) {
  // A path without an extension gains the format's, so Talk is written as Talk.wav. The suggested
  // name keeps the small t because it comes from the tab.
  f.panels->save_answers = {out.path() / "Talk"};
  const auto replies = export_as(wav);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(std::get<ai_connect::ToolOutput>(replies[0]).text, "Exported 1 file(s).");
  EXPECT_TRUE(std::filesystem::exists(out.path() / "Talk.wav"));
  EXPECT_EQ(f.panels->save_options.at(0).suggested_name, "talk.wav");
}

}  // namespace
}  // namespace sound_app::editor
