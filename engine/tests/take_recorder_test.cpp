/*
 * Checks the ways a TakeRecorder lets go of its writer: through finish, which asks the writer to
 * stop, waits for its result and joins that with the capture record, or by being dropped or
 * replaced unfinished. The fixture keeps its own share of the stop flag and the capture record, so
 * a test can see what the recorder changed in them and whether it released them. Small functions
 * stand in for the writer and return a summary, return an error or throw.
 */
#include "engine/take_recorder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace sound_app::engine {
namespace {

struct Fixture {
  std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<CaptureRecord> capture = std::make_shared<CaptureRecord>();

  TakeRecorder recorder(std::function<TakeWriterResult()> body) {
    TakeRecorder take_recorder;
    take_recorder.path = "/tmp/take.wav";
    take_recorder.stop = stop;
    take_recorder.capture = capture;
    take_recorder.sample_rate = 48000;
    take_recorder.channels = 2;
    // With no body the writer stays empty, which is how a recorder without a writer is made.
    if (body) take_recorder.writer = start_take_writer(std::move(body));
    return take_recorder;
  }
  // A writer that runs until the recorder asks it to stop.
  std::function<TakeWriterResult()> waits_then(std::function<TakeWriterResult()> result) {
    // The flag is captured by value as a shared pointer, so the body keeps it alive by itself and
    // adds one to its use count until the body is destroyed.
    return [stop = stop, result = std::move(result)] {
      while (!stop->load()) std::this_thread::yield();
      return result();
    };
  }
};

TEST(TakeRecorderFinish, ReturnsTheTakeOfAWriterThatStoppedOnRequest) {
  Fixture f;
  f.capture->active = 1;
  f.capture->started = 1;
  f.capture->take_start = 96000;
  f.capture->dropped_frames = 12;
  // The frame count and the end come from the writer, while the start and the dropped frames come
  // from the capture record.
  TakeRecorder recorder = f.recorder(f.waits_then([] { return TakeSummary{144000, TakeEnd::Finished}; }));
  const auto take = recorder.finish();
  ASSERT_TRUE(take.has_value());
  EXPECT_EQ(take->path, "/tmp/take.wav");
  EXPECT_EQ(take->frames, 144000U);
  EXPECT_EQ(take->start, 96000U);
  EXPECT_EQ(take->sample_rate, 48000U);
  EXPECT_EQ(take->channels, 2);
  EXPECT_EQ(take->dropped_frames, 12U);
  EXPECT_EQ(take->end, TakeEnd::Finished);
  EXPECT_EQ(f.capture->active.load(), 0);
  EXPECT_TRUE(f.stop->load());
  // The recorder still exists here, so a count of 1 shows that finish itself gave up the shares,
  // and that the writer's body is gone too.
  EXPECT_EQ(f.capture.use_count(), 1);
  EXPECT_EQ(f.stop.use_count(), 1);
}

TEST(TakeRecorderFinish, NoStartWhenCaptureNeverBegan) {
  // The record's started flag is left unset. Frame 0 would be a valid start, so a take that never
  // began has no start instead of a zero.
  Fixture f;
  TakeRecorder recorder = f.recorder(f.waits_then([] { return TakeSummary{0, TakeEnd::CutShort}; }));
  const auto take = recorder.finish();
  ASSERT_TRUE(take.has_value());
  EXPECT_FALSE(take->start.has_value());
  EXPECT_EQ(take->end, TakeEnd::CutShort);
}

TEST(TakeRecorderFinish, ReportsTheWriterFailures) {
  struct Case {
    const char* name;
    std::function<TakeWriterResult()> body;
    std::string message;
  };
  // A missing writer and one that throws give the same message, and the exception does not escape
  // finish. An error the writer returns comes through with its own text.
  const std::vector<Case> cases = {
      {"missing", nullptr, "audio device: the recording writer stopped unexpectedly"},
      {"throws", [] () -> TakeWriterResult { throw std::runtime_error("disk on fire"); },
       "audio device: the recording writer stopped unexpectedly"},
      {"error",
       [] () -> TakeWriterResult {
         return std::unexpected(base::AudioError::over_limit("recording reached the 4 GB WAV limit"));
       },
       "over a limit: recording reached the 4 GB WAV limit"},
  };
  for (const auto& c : cases) {
    Fixture f;
    TakeRecorder recorder = f.recorder(c.body);
    const auto take = recorder.finish();
    ASSERT_FALSE(take.has_value()) << c.name;
    EXPECT_EQ(take.error().message(), c.message) << c.name;
    EXPECT_EQ(f.capture.use_count(), 1) << c.name;
    EXPECT_EQ(f.stop.use_count(), 1) << c.name;
    // The flag is set even though none of these writers waits for it.
    EXPECT_TRUE(f.stop->load()) << c.name;
    EXPECT_FALSE(recorder.writer.valid()) << c.name;
  }
}

TEST(TakeRecorderFinish, ASecondFinishFindsNoWriter) {
  Fixture f;
  TakeRecorder recorder = f.recorder(f.waits_then([] { return TakeSummary{1, TakeEnd::Finished}; }));
  ASSERT_TRUE(recorder.finish().has_value());
  const auto again = recorder.finish();
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error().message(), "audio device: the recording writer stopped unexpectedly");
}

// A recorder that goes unfinished, dropped or replaced, stops its writer and waits for it: the
// writer never runs on after its recorder, and the drop never waits for a stop nobody sends.
TEST(TakeRecorderDrop, StopsAndWaitsForAWriterStillRunning) {
  for (const bool replaced : {false, true}) {
    Fixture f;
    f.capture->active = 1;
    // Set by the writer's last step, which it reaches after the stop flag is set; seeing it true
    // proves both the request and the wait.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    {
      TakeRecorder recorder = f.recorder(f.waits_then([ended] {
        ended->store(true);
        return TakeSummary{1, TakeEnd::Finished};
      }));
      if (replaced) {
        // Assigning over the recorder must end the old writer before the assignment returns, which
        // is why the check follows at once and not after the scope.
        recorder = TakeRecorder{};
        EXPECT_TRUE(ended->load()) << "the writer it replaced ended";
      }
    }
    EXPECT_TRUE(ended->load()) << "replaced: " << replaced;
    EXPECT_TRUE(f.stop->load()) << "replaced: " << replaced;
    EXPECT_EQ(f.capture->active.load(), 0) << "replaced: " << replaced;
  }
}

}  // namespace
}  // namespace sound_app::engine
