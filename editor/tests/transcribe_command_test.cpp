// sound::Transcribe decides whether the transcription of the active file starts now; and the
// way a control hands its number to the editor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <future>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "actions/action_types.h"
#include "base/testing/temp_folder.h"
#include "speech/model_environment.h"
#include "editor/tests/editor_doubles.h"
#include "speech/recogniser/whisper_api.h"
#include "speech/tests/scripted_speech_model.h"
#include "speech/transcription/start_transcription.h"
#include "ui/input/dispatch.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

// Fixture that raises the command at a real editor window and tells from the editor's job slot
// whether a transcription began.
class TranscribeCommand : public ::testing::Test {
 protected:
  // Which models are downloaded is read from an empty models folder of the test's own.
  TranscribeCommand() {
    ml::ModelEnvironment environment = ml::app_model_environment("hu.zorvik.sound", "Orvandel");
    // The environment keeps only the path, so the temporary folder is a member and lasts as long
    // as the test.
    environment.models_dir = models.path();
    ml::install_model_environment(std::move(environment));
  }
  // Whether the command started a transcription of the active tab: a new slot is set at once.
  bool starts() {
    // Copied, because `after` below refers to the editor's live slot. Two references would compare
    // the slot with itself.
    const std::optional<ml::speech::TranscriptionSlot> before = fx.read().transcription_job;
    ui::dispatch_action(fx.h.window(), fx.h.app(), sound::Transcribe{});
    const std::optional<ml::speech::TranscriptionSlot>& after = fx.read().transcription_job;
    // A slot that was already set and hasn't changed counts as not started.
    return after && after != before;
  }
  // Runs the main thread until the running transcription has answered.
  void finish() {
    // Returns at once when no job is set. Otherwise it handles posted work until the slot is
    // cleared and has no time limit of its own, so a job that never answers would hang the test.
    while (fx.read().transcription_job) {
      fx.h.app().wait_for_posts();
      fx.h.app().run_posted();
    }
  }
  base::testing::TempFolder models;
  EditorFixture fx;
};

TEST_F(TranscribeCommand, StartsAtOnceWithAContextOrWithoutARecogniserInThisBuild) {
  fx.open(testing::file_tab(48'000));
  // With a recogniser in the build, no context and no downloaded model, the command doesn't start
  // the job. Without a recogniser it starts.
  EXPECT_EQ(starts(), !ml::speech::recogniser_built()) << "without models nothing is asked";
  // The slot must be empty again, since the command refuses to start while one is set.
  finish();
  fx.update([](Editor& e, EditorContext&) {
    // Services left at their defaults are enough: having a context at all is what lets the command
    // start.
    e.transcription_context = std::make_shared<const ml::speech::TranscriptionServices>();
  });
  EXPECT_TRUE(starts());
  finish();
}

TEST_F(TranscribeCommand, NothingWhileOneRunsOnASessionOrWithoutADocument) {
  fx.update([](Editor& e, EditorContext&) {
    e.transcription_context = std::make_shared<const ml::speech::TranscriptionServices>();
  });
  // No tab is open yet.
  EXPECT_FALSE(starts());
  fx.open(testing::session_tab());
  EXPECT_FALSE(starts());
  fx.open(testing::file_tab(48'000));
  // The slot is filled by hand and no job stands behind it, so finish() must not be called here:
  // nothing would clear it.
  fx.update([](Editor& e, EditorContext&) { e.transcription_job = ml::speech::TranscriptionSlot{"speech-small", 1, 1}; });
  EXPECT_FALSE(starts());
  // All three refusals are silent.
  EXPECT_TRUE(fx.notices.shown.empty());
}

// A second of a 440 Hz tone at 48 kHz: loud enough to be listened to.
document::DocumentTab tone_tab() {
  dsp::AudioBuffer audio = dsp::AudioBuffer::silent(48'000, 1, 48'000);
  for (std::size_t i = 0; i < audio.channels[0].size(); ++i) {
    // A sine at half of full scale: 440 cycles in the second, about 109 samples each.
    audio.channels[0][i] = 0.5F * std::sin(6.2831855F * 440.0F * static_cast<float>(i) / 48'000.0F);
  }
  return testing::tab_of(std::move(audio));
}

// The transcription through its job thread, with a recogniser that answers with a script.
class Transcription : public TranscribeCommand {
 protected:
  // Prepares services that touch neither disk nor a real model, then opens the tone. Tests may
  // still change the recogniser's script before they start the job.
  void SetUp() override {
    // Two words that follow each other without a gap, from 0.1 s to 0.6 s, so they can be joined
    // into one phrase.
    recogniser->answer = ml::speech::testing::spoken(
        {{.text = "Hello", .start = 0.1, .end = 0.3}, {.text = "there.", .start = 0.3, .end = 0.6}});
    ml::speech::TranscriptionServices services;
    // Only this model counts as downloaded, so it is the one the job is expected to choose.
    services.is_model_downloaded = [](std::string_view id) { return id == "speech-base"; };
    services.gpu = [] { return false; };
    services.recogniser = {
        .built = true,
        .resolve = [](std::string_view) -> std::expected<ml::ResolvedModel, ml::Error> {
          return ml::ResolvedModel{.paths = {"/models/ggml-base.bin"}};
        },
        .open = [this](const std::filesystem::path&, bool) -> std::expected<std::shared_ptr<ml::speech::SpeechModel>, ml::Error> {
          // The path and the flag are ignored: each opening hands out the fixture's scripted
          // recogniser.
          return recogniser;
        },
        .cache = &cache,
    };
    fx.update([&](Editor& e, EditorContext&) {
      e.transcription_context = std::make_shared<const ml::speech::TranscriptionServices>(std::move(services));
    });
    fx.open(tone_tab());
  }

  // Shared with the job, so a test can set the script beforehand and read afterwards what the
  // recogniser was given.
  std::shared_ptr<ml::speech::testing::ScriptedSpeechModel> recogniser =
      std::make_shared<ml::speech::testing::ScriptedSpeechModel>();
  ml::speech::RecogniserCache cache;
};

TEST_F(Transcription, TheHeardPhraseBecomesAMarkerAsOneStepWithItsTextToCopy) {
  ASSERT_TRUE(starts());
  // Read before finish(), which waits until the slot is empty.
  EXPECT_EQ(fx.read().transcription_job->model, "speech-base");
  finish();
  const document::DocumentTab& tab = fx.tab(0);
  // The opened document and one more step: both words arrive as a single change that one undo
  // takes back.
  ASSERT_EQ(tab.history.steps.size(), 2U);
  EXPECT_EQ(tab.history.current_step().label.text(), "Write down the speech");
  const document::SoundFile* file = tab.sound_file();
  ASSERT_EQ(file->markers->size(), 1U);
  EXPECT_EQ(file->markers->front().name, "Hello there.");
  // 0.1 s at the file's own 48 kHz, although the recogniser heard the sound at 16 kHz.
  EXPECT_EQ(file->markers->front().start, 4'800U);
  EXPECT_EQ(recogniser->heard_sample_counts, std::vector<std::size_t>{16'000}) << "the second brought to 16 kHz";
  ASSERT_EQ(fx.notices.shown.size(), 1U);
  EXPECT_EQ(fx.notices.shown[0].message, "Markers added for the speech.");
  EXPECT_TRUE(fx.read().job_registry.read(fx.h.app()).snapshot().empty()) << "the finished job leaves the list";
  EXPECT_TRUE(starts()) << "a second transcription may start once the first has answered";
  finish();
}

TEST_F(Transcription, AnEditorGoneBeforeTheAnswerHearsNothingOfIt) {
  // Two promises fix the order between the threads: the job reports that it is listening, then
  // waits until the editor is gone.
  std::promise<void> listening;
  std::promise<void> answer;
  // A shared future can be copied, and so can the lambda that holds it. The hook must run only
  // once, because setting a promise a second time throws.
  recogniser->during_run = [&listening, gate = answer.get_future().share()] {
    listening.set_value();
    gate.wait();
  };
  ASSERT_TRUE(starts());
  // Without this wait the editor could be gone before the job had begun, and the late answer would
  // not be tested.
  listening.get_future().wait();
  // A second owner of the samples, whose use count later tells when the job and its answer have
  // let go of them.
  const std::shared_ptr<const dsp::AudioBuffer> heard = fx.tab(0).sound_file()->audio;
  const ui::WeakEntity<Editor> weak = fx.editor.downgrade();
  fx.h.window().close();
  // The window and the fixture each keep the editor alive, so both must let go before the weak
  // handle expires.
  fx.editor = ui::Entity<Editor>();
  ASSERT_FALSE(weak.upgrade().has_value());
  // Only now may the recogniser return, with no editor left to take its answer.
  answer.set_value();
  // The answer, which holds the heard samples, reaches the main thread and finds no editor to
  // hand itself to.
  while (heard.use_count() > 1) {
    fx.h.app().run_posted();
    // The answer is posted from another thread at an unknown moment, so the loop polls with a
    // short pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  fx.settle();
  EXPECT_TRUE(fx.notices.shown.empty());
}

TEST(EditorHandle, AControlsNumberReachesTheEditorWhileItLives) {
  ui::test::Harness h;
  ui::Entity<Editor> editor = h.app().new_entity<Editor>();
  const ui::WeakEntity<Editor> weak = editor.downgrade();
  double received = 0.0;
  const auto handler = [&](Editor&, double value, EditorContext&) { received = value; };
  EXPECT_TRUE(Editor::update_with_value(weak, h.app(), handler, 0.25).has_value());
  EXPECT_EQ(received, 0.25);
  // Drops the only strong handle, which releases the editor while the weak one remains.
  editor = {};
  const auto gone = Editor::update_with_value(weak, h.app(), handler, 0.75);
  ASSERT_FALSE(gone.has_value());
  EXPECT_EQ(gone.error().message, "entity released");
  // Still the first number: the handler was not run for the released editor.
  EXPECT_EQ(received, 0.25);
}

}  // namespace
}  // namespace sound_app::editor
