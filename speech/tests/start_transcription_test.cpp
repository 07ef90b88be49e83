/*
 * Runs start_transcription from the request to the result in a fake editor, with a scripted
 * recogniser in place of a real model. The job's work for the main thread waits in a queue, so a
 * test decides when progress and results reach the editor. The slot links the two sides: it is set
 * when a run starts, takes progress only for its own job, and is emptied when the result arrives.
 * The last test drives the progress follower by itself, with two jobs one after the other.
 */
#include "speech/transcription/start_transcription.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <thread>

#include "speech/tests/queued_main_thread.h"
#include "speech/tests/scripted_speech_model.h"
#include "speech/transcription/transcription_tasks.h"
#include "texts/language.h"

namespace ml::speech {
namespace {

using sound_app::dsp::AudioBuffer;
using sound_app::session::Marker;

// The editor as the transcription sees it, recording what reaches its handlers.
class FakeEditor final : public TranscriptionEditor {
 public:
  std::optional<TranscriptionSlot> slot;
  doc::jobs::Jobs registry;
  std::optional<TranscribedFile> file;
  int redraws = 0;
  std::vector<std::optional<float>> progress_seen;
  // Each message is kept with the tab and the change stamp it came with, so a test can check which
  // state of which file it belongs to.
  std::vector<std::pair<TranscriptionMessage, std::pair<std::uint32_t, ChangeStamp>>> results;

  std::optional<TranscriptionSlot>& transcription() override { return slot; }
  doc::jobs::Jobs& jobs() override { return registry; }
  std::optional<TranscribedFile> active_sound_file() const override { return file; }
  bool on_transcription_progress(std::uint64_t job_id, std::optional<float> progress) override {
    // Recorded before the check, so refused reports are listed here too.
    progress_seen.push_back(progress);
    // Progress of another job must not land in the slot of the present run. The false returned
    // here tells the follower to stop.
    if (!slot || !progress || slot->job_id != job_id) {
      return false;
    }
    slot->progress = *progress;
    return true;
  }
  void on_transcription_result(TranscriptionMessage message, std::uint32_t tab_id, ChangeStamp stamp) override {
    // Empties the slot with the arrival of a result, good or failed, which leaves the editor free
    // for another run.
    slot.reset();
    results.emplace_back(std::move(message), std::pair(tab_id, stamp));
  }
  void redraw() override { ++redraws; }
};

TranscribedFile speech_file() {
  // One second of mono sound at 16,000 samples a second, with a single sample that is not zero.
  AudioBuffer audio = AudioBuffer::silent(16'000, 1, 16'000);
  audio.channels[0][100] = 0.5F;
  // The tab 7 and the stamp 42 are unlike any default, so finding them with the result shows they
  // came from this file.
  return {.tab_id = 7,
          .audio = std::make_shared<const AudioBuffer>(std::move(audio)),
          .markers = std::make_shared<const std::vector<Marker>>(),
          .view_state = {},
          .change_stamp = 42};
}

class StartTranscriptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    l10n::ui_language.store(0);
    editor->file = speech_file();
    recogniser->answer = testing::spoken({{.text = "Hello.", .start = 0.0, .end = 0.5}});
    // These functions read the fixture's members when called, so a test can still change gpu or
    // downloaded after SetUp.
    services.gpu = [this] { return gpu; };
    services.is_model_downloaded = [this](std::string_view id) { return downloaded.contains(std::string(id)); };
    // Finding a model gives a fixed path without looking at the disk, and opening it hands out the
    // one scripted recogniser, whichever model was chosen.
    services.recogniser = {
        .built = true,
        .resolve = [](std::string_view) -> std::expected<ResolvedModel, Error> {
          return ResolvedModel{.paths = {"/m/ggml-small.bin"}};
        },
        .open = [this](const std::filesystem::path&, bool opened_gpu)
            -> std::expected<std::shared_ptr<SpeechModel>, Error> {
          opened_with_gpu.push_back(opened_gpu);
          return recogniser;
        },
        .cache = &cache,
    };
  }

  // Runs the main thread until the editor has the result.
  void wait_for_result() {
    // Each round may deliver just progress, so it goes on until a result is there. It also stops
    // after 20 s without new work, so callers must still check that results is not empty.
    while (editor->results.empty() && main_thread.wait_and_run()) {
    }
  }

  std::shared_ptr<FakeEditor> editor = std::make_shared<FakeEditor>();
  ml::testing::QueuedMainThread main_thread;
  std::shared_ptr<testing::ScriptedSpeechModel> recogniser = std::make_shared<testing::ScriptedSpeechModel>();
  // The services hold its address, so it has to live as long as a job may use it.
  RecogniserCache cache;
  TranscriptionServices services;
  std::set<std::string> downloaded;
  std::vector<bool> opened_with_gpu;
  bool gpu = false;
};

TEST_F(StartTranscriptionTest, TheBestDownloadedModelIsChosen) {
  struct Case {
    std::set<std::string> downloaded;
    std::string_view model;
  };
  // The order is best, small, base. With no speech model downloaded the choice falls on
  // speech-small, and a downloaded model of another kind does not change that.
  const std::vector<Case> cases = {
      {{"speech-best", "speech-base"}, "speech-best"},
      {{"speech-base"}, "speech-base"},
      {{"speech-small", "speech-base"}, "speech-small"},
      {{}, "speech-small"},
      {{"translate-en-hu"}, "speech-small"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(choose_speech_model([&](std::string_view id) { return c.downloaded.contains(std::string(id)); }),
              c.model);
  }
}

TEST_F(StartTranscriptionTest, ARunEndsWithItsMarkersInTheEditor) {
  downloaded = {"speech-base"};
  start_transcription(editor, main_thread, services);
  // The slot is filled before start_transcription returns: nothing in the main thread's queue has
  // been run yet.
  ASSERT_TRUE(editor->slot.has_value());
  EXPECT_EQ(editor->slot->model, "speech-base");
  EXPECT_EQ(editor->slot->tab_id, 7u);
  EXPECT_EQ(editor->slot->progress, 0.0F);
  EXPECT_EQ(editor->redraws, 1);
  const auto listed = editor->registry.snapshot();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].name, "Write down the speech");
  // The slot and the job list must name the same job, or the editor would refuse its progress.
  EXPECT_EQ(listed[0].id, editor->slot->job_id);

  wait_for_result();
  ASSERT_EQ(editor->results.size(), 1u);
  const auto& [message, where] = editor->results[0];
  EXPECT_EQ(where, (std::pair<std::uint32_t, ChangeStamp>(7, 42)));
  ASSERT_TRUE(std::holds_alternative<TranscriptionMarkers>(message.value));
  EXPECT_EQ(std::get<TranscriptionMarkers>(message.value).text, "Hello.");
  // One entry, so the model was opened once, and without the GPU as the gpu service said.
  EXPECT_EQ(opened_with_gpu, std::vector<bool>{false});
  // Progress work may still be queued behind the result, so the queue is emptied before the look
  // at progress_seen.
  main_thread.run_pending();
  EXPECT_FALSE(editor->progress_seen.empty());
}

TEST_F(StartTranscriptionTest, OneAtATimeAndOnlyForASoundFile) {
  // A slot already taken by job 99 stands for a running transcription; the new request must
  // neither replace it nor list a job.
  editor->slot = TranscriptionSlot{.model = "speech-small", .job_id = 99, .tab_id = 1};
  start_transcription(editor, main_thread, services);
  EXPECT_TRUE(editor->registry.snapshot().empty());
  EXPECT_EQ(editor->slot->job_id, 99u);

  // With the slot free again, the missing sound file is the one reason left to refuse.
  editor->slot.reset();
  editor->file.reset();
  start_transcription(editor, main_thread, services);
  EXPECT_TRUE(editor->registry.snapshot().empty());
  EXPECT_FALSE(editor->slot.has_value());
  // Covers both refused requests: neither redraws the window nor, as the next check shows, posts
  // work.
  EXPECT_EQ(editor->redraws, 0);
  EXPECT_EQ(main_thread.run_pending(), 0);
}

TEST_F(StartTranscriptionTest, AThreadThatCannotStartStillSetsTheSlot) {
  // Takes the place of pthread_create and gives the error that function returns when the system
  // lacks the resources for another thread.
  services.start_thread = [](pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; };
  start_transcription(editor, main_thread, services);
  // The failure comes through the queue like any other result, so the slot is still set here and
  // is emptied only once wait_for_result runs that work.
  EXPECT_TRUE(editor->slot.has_value());
  wait_for_result();
  ASSERT_EQ(editor->results.size(), 1u);
  const auto* failed = std::get_if<TranscriptionFailed>(&editor->results[0].first.value);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->text, "the job ended without a result");
  EXPECT_FALSE(editor->slot.has_value());
}

TEST_F(StartTranscriptionTest, AClosedEditorDropsTheResult) {
  // A weak pointer does not keep the audio alive, so it expires exactly when the editor, the job
  // and the message have all let go.
  const std::weak_ptr<const AudioBuffer> heard = editor->file->audio;
  start_transcription(editor, main_thread, services);
  const std::weak_ptr<FakeEditor> watched = editor;
  // The fixture owned the last strong reference. Had the started job kept one of its own, the
  // editor would live on and the next check would fail.
  editor.reset();
  EXPECT_TRUE(watched.expired());
  // The job and its message let go of the audio once they are done with it.
  while (!heard.expired()) {
    // A queued message may itself hold the audio, so the queue has to be run and not just waited
    // for.
    main_thread.run_pending();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The recogniser still ran once: closing the editor drops the result, not the work.
  EXPECT_EQ(recogniser->heard_sample_counts.size(), 1u);
}

TEST(TranscriptionFollower, ALateFollowerOfTheRunBeforeLeavesTheNextRunItsProgress) {
  const auto editor = std::make_shared<FakeEditor>();
  ml::testing::QueuedMainThread main_thread;
  const doc::jobs::Jobs& jobs = editor->registry;
  const std::shared_ptr<doc::jobs::Job> first = editor->registry.add("first");
  editor->slot = TranscriptionSlot{.job_id = first->id()};
  job_listener_task(editor, main_thread, first->id());
  // Queues work for the first job's follower, which is held back until the slot already belongs to
  // the next job.
  first->set_progress(jobs.notify_sender(), 0.5F);
  // The first run ends and the next starts before the main thread gets to the first's followers.
  const std::shared_ptr<doc::jobs::Job> next = editor->registry.add("next");
  editor->slot = TranscriptionSlot{.job_id = next->id()};
  job_listener_task(editor, main_thread, next->id());
  // The late follower reports with the first job's id, is refused by the editor and stops, while
  // the follower of the next job has to carry on.
  main_thread.run_pending();

  next->set_progress(jobs.notify_sender(), 0.25F);
  main_thread.run_pending();
  EXPECT_EQ(editor->slot->progress, 0.25F);

  // A run that the editor no longer follows stops looking.
  editor->slot.reset();
  // This report still reaches the follower, which finds the slot empty and gives up. The change to
  // 1.0 after it therefore queues nothing, and run_pending returns 0.
  next->set_progress(jobs.notify_sender(), 0.75F);
  main_thread.run_pending();
  next->set_progress(jobs.notify_sender(), 1.0F);
  EXPECT_EQ(main_thread.run_pending(), 0);
}

}  // namespace
}  // namespace ml::speech
