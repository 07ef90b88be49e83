// A transcription's answer: its markers as one step of the tab it heard, with a notice whose
// button copies the whole text, or a notice that says why nothing was added.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ai_connect/tests/scripted_clipboard.h"
#include "base/testing/temp_folder.h"
#include "editor/tests/editor_doubles.h"
#include "speech/error.h"
#include "speech/jobs/jobs.h"
#include "speech/manager/model_resolution.h"
#include "speech/models/catalog.h"

namespace sound_app::editor {
namespace {

using ::shell::ai::page::testing::ScriptedClipboard;
using testing::EditorFixture;

// Each test starts from one open tab: 16000 frames of silence on one channel with a single marker,
// "Old", and a history of one step. Tests fill the editor's job slot with running(), then hand
// over a result with answer(), so no model or worker runs.
struct SpeechResults : ::testing::Test {
  SpeechResults() {
    fx.h.app().update([&](ui::App& app) { ui::set_system_services(app, clipboard); });
    fx.open(testing::tab_of(dsp::AudioBuffer::silent(16000, 1, 16000), {{"Old", 100, 0, {}}}));
  }
  // What the job heard: the same samples with one marker more, and its text.
  ml::speech::TranscriptionMessage heard(document::ViewState view = {}) {
    // The audio pointer is shared with the open document, while the marker list is copied before
    // the new marker goes in, so building a message leaves the document as it was.
    const document::SoundFile& file = std::get<document::SoundFile>(fx.tab(0).document().body);
    std::vector<session::Marker> markers = *file.markers;
    // The marker is named after the first line of the text only, which lets a test tell the copied
    // text from the marker names.
    markers.push_back({"Good morning", 2000, 8000, {}});
    return {ml::speech::TranscriptionMarkers{
        view, file.audio, std::make_shared<const std::vector<session::Marker>>(std::move(markers)),
        "Good morning\nand welcome"}};
  }
  // Fills the slot for tab 0. An answer that finds the slot empty is dropped, so this comes before
  // each answer that should have an effect.
  void running(std::string model = "speech-small") {
    fx.update([&](Editor& e, EditorContext&) {
      e.transcription_job = ml::speech::TranscriptionSlot{model, 1, fx.tab(0).id};
    });
  }
  // Without a stamp the answer carries the tab's present revision and counts as up to date.
  // Passing an older revision plays the case of a document edited while the job ran.
  void answer(ml::speech::TranscriptionMessage message, std::optional<std::uint64_t> stamp = std::nullopt) {
    const std::uint32_t id = fx.tab(0).id;
    const std::uint64_t at = stamp.value_or(fx.tab(0).document_revision);
    fx.run([&](Editor& e, EditorContext& cx) { e.on_transcription_result(std::move(message), id, at, cx); });
  }
  std::size_t steps() { return fx.tab(0).history.steps.size(); }

  EditorFixture fx;
  std::shared_ptr<ScriptedClipboard> clipboard = std::make_shared<ScriptedClipboard>();
};

TEST_F(SpeechResults, TheMarkersAreOneStepAndTheButtonCopiesTheWholeText) {
  running();
  answer(heard());
  EXPECT_FALSE(fx.read().transcription_job.has_value()) << "a new transcription may start";
  // The opening step plus one for the whole result.
  EXPECT_EQ(steps(), 2u);
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Write down the speech");
  EXPECT_EQ(std::get<document::SoundFile>(fx.tab(0).document().body).markers->size(), 2u);
  ASSERT_EQ(fx.notices.shown.size(), 1u);
  const Toast& shown = fx.notices.shown[0];
  EXPECT_EQ(shown.message, "Markers added for the speech.");
  EXPECT_FALSE(shown.error);
  ASSERT_TRUE(shown.button.has_value());
  EXPECT_EQ(shown.button->label, "Copy the text");
  shown.button->run();
  EXPECT_EQ(clipboard->text, "Good morning\nand welcome") << "the whole text, not the marker names";
}

// Both ends lie beyond the 16000 frames, so 20000 and 30000 each become 16000 and the selection
// ends up empty.
TEST_F(SpeechResults, ASelectionPastTheEndIsHeldAtTheEnd) {
  running();
  document::ViewState view;
  view.start = 20000;
  view.end = 30000;
  answer(heard(view));
  EXPECT_EQ(fx.tab(0).view.start, 16000u);
  EXPECT_EQ(fx.tab(0).view.end, 16000u);
}

// The tab id and revision both match here; the empty slot alone makes the editor ignore the
// result.
TEST_F(SpeechResults, AnAnswerWithoutARunningTranscriptionIsDropped) {
  answer(heard());
  EXPECT_EQ(steps(), 1u);
  EXPECT_TRUE(fx.notices.shown.empty());
}

TEST_F(SpeechResults, StoppedAndFailedJobsSayWhy) {
  running();
  answer({ml::speech::TranscriptionCancelled{}});
  EXPECT_EQ(fx.notices.shown.back(), (Toast{"Writing down the speech stopped.", false}));
  // The slot is filled again so that the failure is not dropped as an answer nobody waits for.
  running();
  answer(ml::speech::TranscriptionMessage::failed("the job ended without a result"));
  EXPECT_EQ(fx.notices.shown.back(), (Toast{"the job ended without a result", true}));
  EXPECT_EQ(steps(), 1u);
}

TEST_F(SpeechResults, AnEditMeanwhileKeepsTheEditAndSaysSo) {
  running();
  // Taken before the edit, so the stamp no longer matches the tab's revision when the answer
  // arrives.
  const std::uint64_t started = fx.tab(0).document_revision;
  fx.commit_edit();
  answer(heard(), started);
  EXPECT_EQ(fx.notices.shown.back(),
            (Toast{"The file changed while this was working; nothing was applied.", true}));
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Edit");
}

TEST_F(SpeechResults, ATabClosedMeanwhileHearsNothing) {
  running();
  // The id, revision and message are gathered while the tab exists. The answer() helper can't be
  // used after closing, because it reads tab 0 itself.
  const std::uint32_t heard_tab = fx.tab(0).id;
  const std::uint64_t at = fx.tab(0).document_revision;
  ml::speech::TranscriptionMessage message = heard();
  fx.run([](Editor& e, EditorContext& cx) { e.close_tab(0, cx); });
  fx.run([&](Editor& e, EditorContext& cx) { e.on_transcription_result(std::move(message), heard_tab, at, cx); });
  EXPECT_TRUE(fx.notices.shown.empty());
}

// The job heard no speech: the document is unchanged and the notice says so.
TEST_F(SpeechResults, SilenceIsNotCalledMarkersAdded) {
  running();
  const document::SoundFile& file = std::get<document::SoundFile>(fx.tab(0).document().body);
  // Silence arrives as a successful result with the document's own marker list and an empty text,
  // so the notice is not an error.
  answer({ml::speech::TranscriptionMarkers{{}, file.audio, file.markers, ""}});
  EXPECT_EQ(steps(), 1u);
  EXPECT_EQ(fx.notices.shown.back(), (Toast{"No speech was heard.", false}));
}

// The result finds its tab by id, not by which one is active: tab 0 gains the step while tab 1
// stays in front.
TEST_F(SpeechResults, AnInactiveTabStillGetsItsStepAndTheNotice) {
  running();
  const std::uint32_t heard_tab = fx.tab(0).id;
  const std::uint64_t at = fx.tab(0).document_revision;
  ml::speech::TranscriptionMessage message = heard();
  fx.open(testing::file_tab(100, "b.wav"));
  fx.run([&](Editor& e, EditorContext& cx) { e.on_transcription_result(std::move(message), heard_tab, at, cx); });
  EXPECT_EQ(fx.tab(0).history.steps.size(), 2u);
  EXPECT_EQ(fx.read().active_tab, 1u);
  EXPECT_EQ(fx.notices.shown.back().message, "Markers added for the speech.");
}

// The damage is recorded under the id that running() puts in the slot. The first failure shows the
// damage notice in place of its own message and uses up the record, so the second failure, for the
// same model, shows its own text.
TEST_F(SpeechResults, ADamagedModelIsToldOnceThenOtherFailuresSpeakForThemselves) {
  base::testing::TempFolder models;
  ml::Model model;
  model.id = "speech-small";
  model.name = "small";
  (void)ml::remove_damaged_model(std::unexpected(ml::Error::damaged("weights.bin")), model, models.path(),
                                 "speech-small");
  running();
  answer(ml::speech::TranscriptionMessage::failed("the model file is damaged"));
  EXPECT_EQ(fx.notices.shown.back(),
            (Toast{"A downloaded model was damaged on this computer and was removed. Download it again to use it.",
                   true}));
  EXPECT_FALSE(ml::is_damaged_model("speech-small")) << "told once";
  running();
  answer(ml::speech::TranscriptionMessage::failed("out of memory"));
  EXPECT_EQ(fx.notices.shown.back(), (Toast{"out of memory", true}));
}

TEST_F(SpeechResults, FinishedJobsLeaveTheListAndRunningOnesStay) {
  std::shared_ptr<doc::jobs::Job> done;
  std::shared_ptr<doc::jobs::Job> still;
  fx.update([&](Editor& e, EditorContext& cx) {
    e.job_registry = cx.app().new_entity<doc::jobs::Jobs>();
    e.job_registry.update(cx.app(), [&](doc::jobs::Jobs& jobs, ui::Context<doc::jobs::Jobs>&) {
      done = jobs.add("Write down the speech");
      still = jobs.add("Download");
    });
  });
  // Finished before the answer is handled, while the download is left running, so the list
  // afterwards must hold one entry.
  done->finish(doc::jobs::JobOutcome::done());
  running();
  answer(heard());
  const auto listed = fx.read().job_registry.read(fx.h.app()).snapshot();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].name, "Download");
}

}  // namespace
}  // namespace sound_app::editor
