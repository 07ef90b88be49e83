/*
 * Applies changes the user has already approved to a fake editor and checks the reply, the
 * recorded steps and what the editor was told. World holds that editor with one tab; apply() sends
 * a request through a new reply channel and collects what has arrived. Cuts, markers, selections,
 * session loudness and track effects answer at once, while file effects, file loudness and exports
 * leave their reply with the editor, so the test finishes them by hand and then calls arrived(). A
 * request carries the tab's identity from the time of the question, which is how a stale approval
 * is noticed.
 */
#include "ai_connect/approved_changes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ai_connect/tests/fake_tool_editor.h"
#include "ai_connect/tests/tool_tabs.h"
#include "base/testing/captured_log.h"
#include "texts/lookup.h"
#include "texts/tests/language_guard.h"

namespace sound_app::ai {
namespace {

using ai_connect::ToolError;
using ai_connect::ToolErrorCode;
using ai_connect::ToolOutput;
using ai_connect::ToolReply;
using document::DocumentTab;
using testing::FakeToolEditor;

using Range = std::pair<std::uint64_t, std::uint64_t>;
Range range_of(const document::ViewState& view) { return {view.start, view.end}; }

ToolReply said(std::string text) { return ToolOutput{std::move(text), std::nullopt, std::nullopt}; }
ToolReply failed(std::string message) { return ToolError{ToolErrorCode::Failed, std::move(message)}; }

// The same refusal serves when another tab is in view and when none is.
constexpr std::string_view kNotInView =
    "The document named in the question is no longer the one in view; nothing was changed.";

// The fake editor and the receiving end of the latest reply channel, kept together so that a reply
// can be read long after apply() has returned.
struct World {
  FakeToolEditor editor;
  std::optional<base::Receiver<ToolReply>> receiver;

  explicit World(DocumentTab tab) {
    editor.open.push_back(std::move(tab));
    editor.active = 0;
  }
  // Looks the tab up on each call. Do not keep the reference across a push_back to open, which may
  // move the tabs.
  DocumentTab& tab() { return editor.open[0]; }
  // The identity as of now, with the current revision. A test about a stale question has to take
  // it before it changes the tab and pass it to apply().
  TabIdentity target() { return {tab().id, tab().document_revision}; }

  // Applies the change and gives back every reply that arrived; at most one may.
  std::vector<ToolReply> apply(ChangeRequest request, std::optional<TabIdentity> as_asked = std::nullopt) {
    auto [sender, replies] = base::make_channel<ToolReply>();
    // Replaces the receiver of the previous apply(), so replies to an earlier request can no
    // longer be read.
    receiver.emplace(std::move(replies));
    apply_approved_change(editor, as_asked.value_or(target()), std::move(request), PendingReply(std::move(sender)));
    return arrived();
  }
  // Takes out whatever is waiting and stops at the first empty read, without blocking. Call it
  // again after finishing a job or an export to see the later reply.
  std::vector<ToolReply> arrived() {
    std::vector<ToolReply> got;
    while (auto reply = receiver->try_receive()) got.push_back(std::move(*reply));
    return got;
  }
  std::vector<std::string> step_labels() { return testing::step_labels(tab()); }
  const document::SoundFile& file() { return *tab().sound_file(); }
  const session::Session& session() { return *tab().session(); }
};

class ApprovedChanges : public ::testing::Test {
 protected:
  // Replies, notices and step labels are compared as English text.
  ApprovedChanges() { l10n::ui_language.store(static_cast<std::uint8_t>(l10n::Language::en)); }
  l10n::testing::UiLanguageGuard language_;
};

TEST_F(ApprovedChanges, AnotherTabInViewOrAMovedDocumentChangesNothing) {
  World world(testing::silent_file_tab());
  const TabIdentity asked = world.target();
  DocumentTab other = testing::silent_file_tab();
  // The helper gives its tabs the same id, so the second one needs its own to count as another
  // document.
  other.id = 3;
  world.editor.open.push_back(std::move(other));

  world.editor.active = 1;
  EXPECT_EQ(world.apply(CutRequest{"delete", "Delete", 0, 100}, asked), std::vector{failed(std::string(kNotInView))});
  world.editor.active = std::nullopt;
  EXPECT_EQ(world.apply(SelectRequest{0, 10}, asked), std::vector{failed(std::string(kNotInView))});

  world.editor.active = 0;
  // The tab is the right one and in view, but its revision is now one ahead of the identity in
  // asked.
  world.tab().document_revision += 1;  // a job or an undo since the question
  const std::vector<ToolReply> moved = {
      failed("The document changed after the question; nothing was changed. Call the tool again.")};
  EXPECT_EQ(world.apply(CutRequest{"delete", "Delete", 0, 100}, asked), moved);
  EXPECT_EQ(world.apply(MarkerRequest{"Intro", 0, 0}, asked), moved);
  // Even a selection, which records no step, is refused once the revision has moved on.
  EXPECT_EQ(world.apply(SelectRequest{0, 10}, asked), moved);
  EXPECT_EQ(world.step_labels(), std::vector<std::string>{"Opened"});
  EXPECT_TRUE(world.editor.selections.empty());
}

// The range 48,000 to 96,000 is 48,000 frames long: delete leaves 192,000 of 240,000, trim leaves
// just those 48,000, and silence keeps the full length.
TEST_F(ApprovedChanges, EachCutModeIsOneLabelledStep) {
  const struct {
    std::string mode;
    std::string step;
    std::uint64_t frames_after;
  } cases[] = {
      {"delete", "Delete", 240'000 - 48'000},
      {"trim", "Keep only the selection", 48'000},
      {"silence", "Make silent", 240'000},
  };
  for (const auto& c : cases) {
    World world(testing::silent_file_tab(240'000, "take.wav", {}, 0.5f));
    EXPECT_EQ(world.apply(CutRequest{c.mode, c.step, 48'000, 96'000}), std::vector{said("Done.")}) << c.mode;
    // The label from the request gets " (AI)" added, which marks the step in the history as the
    // assistant's.
    EXPECT_EQ(world.step_labels(), (std::vector<std::string>{"Opened", c.step + " (AI)"})) << c.mode;
    EXPECT_EQ(world.file().audio->frames(), c.frames_after) << c.mode;
    EXPECT_EQ(world.editor.changed_tabs, std::vector<std::uint32_t>{9}) << c.mode;
  }
}

TEST_F(ApprovedChanges, TheSelectionStoredWithAStepIsClampedIntoTheShorterFile) {
  World world(testing::silent_file_tab());
  // The selection lies wholly behind the part that is kept. After the trim to 100,000 frames both
  // ends are pulled back to the new end, leaving an empty selection there rather than one past the
  // audio.
  world.tab().view.start = 200'000;
  world.tab().view.end = 230'000;
  ASSERT_EQ(world.apply(CutRequest{"trim", "Keep only the selection", 0, 100'000}), std::vector{said("Done.")});
  EXPECT_EQ(world.tab().view.start, 100'000u);
  EXPECT_EQ(world.tab().view.end, 100'000u);
}

TEST_F(ApprovedChanges, ACutInASessionIsShownAsARefusalAndChangesNothing) {
  World world(testing::one_track_session_tab());
  // The tool gets a plain refusal while the user sees a differently worded notice; the false in
  // that notice means it is not shown as an error.
  EXPECT_EQ(world.apply(CutRequest{"delete", "Delete", 0, 10}), std::vector{failed("Nothing changed.")});
  EXPECT_EQ(world.editor.notices, (std::vector<FakeToolEditor::Notice>{{"That did not work.", false}}));
  EXPECT_EQ(world.step_labels(), std::vector<std::string>{"Opened"});
}

TEST_F(ApprovedChanges, MarkersLandInsideAFileAfterEqualStartsAndAsAskedInASession) {
  World file(testing::silent_file_tab(240'000, "take.wav", {{"First", 1000, 0, ""}}));
  // Start 999,999 is past the end of the file and becomes 240,000. No room is left there for the
  // length of 500, so that becomes 0.
  EXPECT_EQ(file.apply(MarkerRequest{"Late", 999'999, 500}), std::vector{said("Marker added.")});
  // Shares its start with "First" and must be placed behind it, not before.
  EXPECT_EQ(file.apply(MarkerRequest{"Same", 1000, 10}), std::vector{said("Marker added.")});
  const std::vector<session::Marker> in_file = {
      {"First", 1000, 0, ""}, {"Same", 1000, 10, ""}, {"Late", 240'000, 0, ""}};
  EXPECT_EQ(*file.file().markers, in_file);
  EXPECT_EQ(file.step_labels(), (std::vector<std::string>{"Opened", "Marker (AI)", "Marker (AI)"}));

  World session(testing::one_track_session_tab());
  // A session does not clamp: start and length stay as asked, even far out.
  EXPECT_EQ(session.apply(MarkerRequest{"Far", 999'999, 500}), std::vector{said("Marker added.")});
  ASSERT_EQ(session.session().markers.size(), 1u);
  EXPECT_EQ(session.session().markers[0], (session::Marker{"Far", 999'999, 500, ""}));
}

TEST_F(ApprovedChanges, AMarkerTheFileCannotHoldIsLoggedShownAndRefused) {
  base::testing::CapturedLog log;
  // 20,000 markers fill the file, so one more is the first that is refused.
  World world(testing::silent_file_tab(48'000, "full.wav", std::vector<session::Marker>(20'000)));
  EXPECT_EQ(world.apply(MarkerRequest{"One more", 0, 0}),
            std::vector{failed("Nothing changed: the file holds as many markers as it can.")});
  ASSERT_EQ(world.editor.notices.size(), 1u);
  EXPECT_FALSE(world.editor.notices[0].error);
  // The refusal is logged at info level with the same text the user sees in the notice.
  EXPECT_THAT(log.lines, ::testing::Contains("[INFO sound_app::editor] an edit was refused: " +
                                             world.editor.notices[0].text));
  EXPECT_EQ(world.step_labels(), std::vector<std::string>{"Opened"});
  // The tab is reported as changed although no step was recorded.
  EXPECT_EQ(world.editor.changed_tabs, std::vector<std::uint32_t>{9});
}

// The master volume stays between -40 and 24 dB. From 20 a gain of 6 would reach 26, so it stops
// at 24 and the reply tells of the 4 dB really moved beside the 6 needed; from -38 a gain of -5
// stops at -40, a move of -2.
TEST_F(ApprovedChanges, ASessionLoudnessMatchMovesTheMasterAndReportsHowFarItWent) {
  const struct {
    float master_before;
    float gain;
    float master_after;
    std::string answer;
  } cases[] = {
      {-3.0f, 2.5f, -0.5f, "The master moved by 2.5 dB; exports match the target exactly."},
      {20.0f, 6.0f, 24.0f, "The master moved by 4.0 dB, as far as it goes (6.0 dB were needed)."},
      {-38.0f, -5.0f, -40.0f, "The master moved by -2.0 dB, as far as it goes (-5.0 dB were needed)."},
  };
  for (const auto& c : cases) {
    DocumentTab tab = testing::one_track_session_tab();
    // Edits the opened step in place, before the tab goes into World, so the setup adds no step of
    // its own to the history.
    auto& body = std::get<session::Session>(tab.history.steps[0].document.body);
    body.master.volume_db = c.master_before;
    // One limiter that is on, another effect, and one limiter that is off: both limiters must go,
    // and the gain between them must stay.
    body.master_inserts = {{session::Limiter{-6.0f, 3.0f, 50.0f}, true, {}},
                           {session::Gain{1.0f}, true, {}},
                           {session::Limiter{}, false, {}}};
    World world(std::move(tab));
    EXPECT_EQ(world.apply(SessionLoudnessRequest{-16.0, -1.0, c.gain}), std::vector{said(c.answer)});
    const session::Session& after = world.session();
    EXPECT_FLOAT_EQ(after.master.volume_db, c.master_after);
    ASSERT_EQ(after.master_inserts.size(), 2u);
    EXPECT_EQ(after.master_inserts[0], (session::Insert{session::Gain{1.0f}, true, {}}));
    // The new limiter goes last in the chain, set 0.3 below the request's second value: -1.0
    // becomes -1.3.
    EXPECT_EQ(after.master_inserts[1], (session::Insert{session::Limiter{-1.0f - 0.3f, 0.0f, 100.0f}, true, {}}));
    // The target is stored in the session along with the new volume, all within one step.
    EXPECT_EQ(after.loudness_target, (session::LoudnessTarget{-16.0, -1.0}));
    EXPECT_EQ(world.step_labels(), (std::vector<std::string>{"Opened", "Match the loudness (AI)"}));
  }
}

TEST_F(ApprovedChanges, ATrackEffectGoesOnItsTrackOrNowhere) {
  World world(testing::one_track_session_tab());
  const session::Effect gain = session::Gain{-3.0f};
  EXPECT_EQ(world.apply(TrackEffectRequest{"Louder or quieter", 5, gain}), std::vector{said("The effect is on the track.")});
  EXPECT_EQ(world.session().tracks[0].inserts, (std::vector<session::Insert>{{gain, true, {}}}));
  EXPECT_EQ(world.step_labels(), (std::vector<std::string>{"Opened", "Louder or quieter (AI)"}));

  // No track has the id 77. The request is refused and the history keeps its two steps.
  EXPECT_EQ(world.apply(TrackEffectRequest{"Louder or quieter", 77, gain}), std::vector{failed("Nothing changed.")});
  EXPECT_EQ(world.step_labels().size(), 2u);
}

TEST_F(ApprovedChanges, ASelectionRunsFromTheSmallerToTheLargerFrame) {
  World world(testing::silent_file_tab());
  // The ends are given in reverse. They are put in order before the editor sees them, and the
  // playhead goes to the smaller one, 48,000.
  EXPECT_EQ(world.apply(SelectRequest{96'000, 48'000}), std::vector{said("Selected.")});
  EXPECT_EQ(world.editor.selections, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{48'000, 96'000}}));
  EXPECT_EQ(world.editor.playhead, 48'000u);
  EXPECT_EQ(world.step_labels(), std::vector<std::string>{"Opened"});
}

dsp::RackItem amplify() {
  dsp::RackItem item{dsp::RackEffectId::Amplify, {3.0f}, true};
  item.normalize();
  return item;
}

// Starting the job gives no reply; the reply travels with the job and is sent when the job ends.
// Each outcome maps to one answer, and a job that vanishes without an outcome answers as
// cancelled.
TEST_F(ApprovedChanges, AFileEffectStartsTheTabsJobWhoseEndAnswers) {
  const struct {
    std::optional<ProcessingOutcome> outcome;  // none: the job is dropped
    ToolReply answer;
  } cases[] = {
      {StepRecorded{}, said("Applied.")},
      {NothingChanged{}, failed("Nothing changed.")},
      {JobFailed{"The file changed while this was working; nothing was applied."},
       failed("The file changed while this was working; nothing was applied.")},
      {std::nullopt, ToolError{ToolErrorCode::Cancelled, "The user closed it without finishing."}},
  };
  for (const auto& c : cases) {
    World world(testing::silent_file_tab());
    // Empty because the job has only been started.
    EXPECT_TRUE(world.apply(FileEffectRequest{amplify(), "Louder or quieter", 1000, 2000}).empty());
    ASSERT_EQ(world.editor.jobs.size(), 1u);
    FakeToolEditor::Job& job = world.editor.jobs[0];
    EXPECT_EQ(job.tab, 9u);
    EXPECT_EQ(job.label, "Louder or quieter (AI)");
    EXPECT_EQ(world.tab().job_label, "Louder or quieter (AI)");
    EXPECT_EQ(job.chain.size(), 1u);
    EXPECT_EQ(range_of(job.view), (Range{1000, 2000}));
    // The tab's own selection is moved to the effect's range as well, not just the copy given to
    // the job.
    EXPECT_EQ(range_of(world.tab().view), (Range{1000, 2000}));
    if (c.outcome) {
      // The reply is called as an rvalue because it is used up by the call: a job can answer once.
      std::move(job.reply)(*c.outcome);
    } else {
      // Destroys the job with its unused reply, and that alone must produce the cancelled answer.
      // The reference job dangles from here on.
      world.editor.jobs.clear();
    }
    EXPECT_EQ(world.arrived(), std::vector{c.answer});
  }
}

TEST_F(ApprovedChanges, AFileEffectWhileTheTabIsBusyMovesTheSelectionAndSaysWhatRuns) {
  World world(testing::silent_file_tab());
  // A job label on the tab is what makes it count as busy.
  world.tab().job_label = "Reduce noise (AI)";
  EXPECT_EQ(world.apply(FileEffectRequest{amplify(), "Louder or quieter", 1000, 2000}),
            std::vector{failed("Working on Reduce noise (AI)…")});
  EXPECT_EQ(world.editor.notices, (std::vector<FakeToolEditor::Notice>{{"Working on Reduce noise (AI)…", false}}));
  EXPECT_TRUE(world.editor.jobs.empty());
  // The selection moves before the busy check refuses, so it stays on the requested range even
  // though no effect ran.
  EXPECT_EQ(range_of(world.tab().view), (Range{1000, 2000}));
}

TEST_F(ApprovedChanges, AFileLoudnessMatchOnTooQuietAudioSaysNothingChanged) {
  World world(testing::silent_file_tab());
  world.tab().view.start = 5000;
  world.tab().view.end = 9000;
  dsp::RackItem match{dsp::RackEffectId::MatchLoudness, {-16.0f, -1.0f}, true};
  EXPECT_TRUE(world.apply(FileLoudnessRequest{match}).empty());
  ASSERT_EQ(world.editor.jobs.size(), 1u);
  EXPECT_EQ(world.editor.jobs[0].label, "Match loudness (AI)");
  // The selection of 5,000 to 9,000 is collapsed to its start before the job begins, so the match
  // is not limited to that range.
  EXPECT_EQ(range_of(world.tab().view), (Range{5000, 5000}));
  // The same outcome that gives a plain effect the bare "Nothing changed." is explained here,
  // since for a loudness match it means there was too little to measure.
  std::move(world.editor.jobs[0].reply)(NothingChanged{});
  EXPECT_EQ(world.arrived(), std::vector{failed("Nothing changed: the file is too quiet to measure.")});
}

TEST_F(ApprovedChanges, AFileEffectInASessionTabDidNotWork) {
  World world(testing::one_track_session_tab());
  EXPECT_EQ(world.apply(FileEffectRequest{amplify(), "Louder or quieter", 0, 10}),
            std::vector{failed("That did not work.")});
  EXPECT_TRUE(world.editor.jobs.empty());
  // Unlike a cut in a session, which also shows a notice, this refusal goes to the tool alone.
  EXPECT_TRUE(world.editor.notices.empty());
}

TEST_F(ApprovedChanges, AnExportGoesToTheEditorWithTheReplyEvenAfterAnEdit) {
  World world(testing::silent_file_tab());
  const TabIdentity asked = world.target();
  // The identity in asked is now out of date. A cut or a selection would be refused for this, but
  // an export goes ahead.
  world.tab().document_revision += 1;
  const audio::ExportPreset preset = *audio::find_export_preset("flac16");
  EXPECT_TRUE(world.apply(ExportRequest{preset, session::LoudnessTarget{-16.0, -1.0}}, asked).empty());
  ASSERT_EQ(world.editor.exports.size(), 1u);
  EXPECT_EQ(world.editor.exports[0].preset, preset);
  EXPECT_EQ(world.editor.exports[0].loudness, (session::LoudnessTarget{-16.0, -1.0}));
  // The editor's export record owns the reply, so the answer arrives when the export sends it, not
  // when apply() returns.
  world.editor.exports[0].reply.send(said("Exported 1 file(s)."));
  EXPECT_EQ(world.arrived(), std::vector{said("Exported 1 file(s).")});
}

}  // namespace
}  // namespace sound_app::ai
