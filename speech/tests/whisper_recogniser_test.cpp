/*
 * Tests how long audio is cut into chunks and how the recogniser turns the chunks into one
 * transcript, using a scripted whisper that plays back one prepared answer per chunk. The way a
 * worker is started is passed in: most tests run its body inline, so that it has finished before
 * the recogniser first looks, and one uses a real thread to observe progress. Many tests use
 * 1,600,001 samples, one more than a chunk may hold, which makes two chunks. The counts of states
 * made and freed show that each way out of a run cleans up.
 */
#include "speech/recogniser/whisper_recogniser.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <limits>
#include <memory>
#include <random>

#include "speech/recogniser/chunking.h"
#include "speech/tests/scripted_whisper.h"

namespace ml::speech {
namespace {

using testing::ScriptedChunk;
using testing::ScriptedSegment;
using testing::ScriptedToken;
using testing::ScriptedWhisper;

// Reports are made and waited for on different threads, so the list is guarded by the mutex. The
// question counter is not, so cancelled must not be called from two threads at once.
class RecordingProgress final : public SpeechProgress {
 public:
  // Answers "cancel" from the `cancel_at`-th question on (0 = never).
  explicit RecordingProgress(int cancel_at = 0) : cancel_at_(cancel_at) {}

  void report(float fraction) override {
    {
      const std::lock_guard lock(mutex_);
      reports_.push_back(fraction);
    }
    reported_.notify_all();
  }
  // With 0 the counter is not even advanced. Otherwise the answer stays "cancel" from that
  // question on.
  bool cancelled() override { return cancel_at_ != 0 && ++questions_ >= cancel_at_; }

  // Waits until `fraction` has been reported.
  void wait_for(float fraction) {
    std::unique_lock lock(mutex_);
    // Looks through all reports so far, so one made before the wait began is not missed. The match
    // is exact, so the caller must compute the same float as the recogniser.
    reported_.wait(lock, [&] { return std::ranges::find(reports_, fraction) != reports_.end(); });
  }
  std::vector<float> reports() const {
    const std::lock_guard lock(mutex_);
    return reports_;
  }

 private:
  int cancel_at_;
  int questions_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable reported_;
  std::vector<float> reports_;
};

// Runs the worker's body at once, so that it has finished at the first look.
std::expected<std::thread, std::string> run_inline(std::function<void()> body) {
  body();
  // An empty std::thread is not joinable, and joining it would throw, so the recogniser has to
  // check before it joins.
  return std::thread();
}

// Times are in hundredths of a second. The blanks around the word let the tests see that the texts
// are trimmed.
ScriptedSegment spoken(std::string word, std::int64_t t0, std::int64_t t1) {
  return {.tokens = {{.text = " " + word, .t0 = t0, .t1 = t1}}, .t0 = t0, .t1 = t1, .text = " " + word + " "};
}

// Keeps the scripted whisper after the recogniser is gone, so that a test can still read its
// counters.
struct Fixture {
  std::shared_ptr<ScriptedWhisper> whisper = std::make_shared<ScriptedWhisper>();

  std::expected<Transcript, Error> transcribe(std::span<const float> samples, SpeechProgress& progress,
                                              const std::optional<std::string>& language = std::nullopt,
                                              WorkerStart start = run_inline) {
    // The context handle is just the address of the fixture, so nothing may read a WhisperContext
    // through it.
    WhisperRecogniser recogniser(WhisperModel(whisper, reinterpret_cast<WhisperContext*>(this)), std::move(start));
    return recogniser.transcribe(samples, language, progress);
  }
};

// The seed is fixed, but the standard leaves the exact output of uniform_real_distribution to the
// library. Cuts made in pure noise can therefore only be checked against a range.
std::vector<float> noise(std::size_t count, float level, unsigned seed = 7) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> spread(-level, level);
  std::vector<float> samples(count);
  for (float& sample : samples) {
    sample = spread(generator);
  }
  return samples;
}

TEST(SpeechChunksTest, LongInputIsCutInTheQuietestTenthOfASecond) {
  // Exactly 100 s still fits in one chunk; the next input, one sample longer, does not.
  EXPECT_EQ(cut_into_chunks(std::vector<float>(1'600'000, 0.5F)), (std::vector<Chunk>{{0, 1'600'000}}));
  EXPECT_TRUE(cut_into_chunks({}).empty());

  const std::vector<Chunk> silent = cut_into_chunks(std::vector<float>(1'600'001, 0.0F));
  // In silence all windows are equally quiet and the first one wins. It starts at 80 s, sample
  // 1,280,000, and the cut falls in its middle, 800 samples later.
  EXPECT_EQ(silent, (std::vector<Chunk>{{0, 1'280'800}, {1'280'800, 1'600'001}}));

  const std::vector<Chunk> noisy = cut_into_chunks(noise(1'600'001, 0.5F));
  ASSERT_EQ(noisy.size(), 2u);
  // The search covers 80 s to 90 s of the chunk. Its last window starts at 1,438,400, so the
  // latest possible cut is 1,439,200.
  EXPECT_GE(noisy[0].end, 1'280'800u);
  EXPECT_LE(noisy[0].end, 1'439'200u);
  EXPECT_EQ(noisy[1].start, noisy[0].end);

  std::vector<float> with_pause = noise(1'600'001, 0.5F);
  // The pause fills the window with index 37 exactly: 1,280,000 + 59,200 = 1,339,200, so the cut
  // falls at 1,340,000.
  const std::size_t pause = 1'280'000 + 1'600 * 37;
  std::fill_n(with_pause.begin() + static_cast<std::ptrdiff_t>(pause), 1'600, 0.001F);
  EXPECT_EQ(cut_into_chunks(with_pause)[0].end, pause + 800);
}

TEST(SpeechChunksTest, EveryChunkIsAtMostOneHundredSeconds) {
  const std::vector<Chunk> chunks = cut_into_chunks(noise(5'000'000, 0.3F));
  // 5,000,000 samples are just over three full chunks, so fewer than four could not hold them.
  ASSERT_GE(chunks.size(), 4u);
  std::size_t next = 0;
  for (const Chunk& chunk : chunks) {
    // Each chunk starts where the last one ended. Together with the check after the loop, this
    // shows that no sample is lost or heard twice.
    EXPECT_EQ(chunk.start, next);
    EXPECT_LE(chunk.end - chunk.start, kMaxChunkSamples);
    next = chunk.end;
  }
  EXPECT_EQ(next, 5'000'000u);
}

// The first two cases have a bad language as well as bad audio, and the audio error must win.
// Infinity is refused with the same words as NaN. A language has to be a known code in small
// letters, and an empty one is not taken to mean detection.
TEST(WhisperRecogniserTest, InputChecksComeInOrder) {
  struct Case {
    std::vector<float> samples;
    std::optional<std::string> language;
    std::string message;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {{}, "EN", "the input is not usable: no audio"},
      {{0.1F, nan}, "EN", "the input is not usable: the audio holds samples that are not numbers"},
      {{0.1F, std::numeric_limits<float>::infinity()}, std::nullopt,
       "the input is not usable: the audio holds samples that are not numbers"},
      {{0.1F}, "EN", "the input is not usable: unknown language EN"},
      {{0.1F}, "eng", "the input is not usable: unknown language eng"},
      {{0.1F}, "e1", "the input is not usable: unknown language e1"},
      {{0.1F}, "", "the input is not usable: unknown language "},
  };
  for (const Case& c : cases) {
    Fixture run;
    RecordingProgress progress;
    const auto result = run.transcribe(c.samples, progress, c.language);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message(), c.message);
    // No state was made, so input is refused before whisper does any work.
    EXPECT_EQ(run.whisper->states_made, 0);
  }
}

TEST(WhisperRecogniserTest, MoreThanSixHoursIsRefusedWithoutReadingASample) {
  const std::size_t count = kMaxSpeechSamples + 1;
  // About 1.4 GB of addresses are reserved but no memory is used, as the pages can be neither read
  // nor written.
  const std::size_t bytes = count * sizeof(float);
  // Not readable at all: reading any sample would stop the test.
  void* mapping = ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(mapping, MAP_FAILED);
  Fixture run;
  RecordingProgress progress;
  // The length has to be checked before the scan for bad numbers, which reads the samples. The
  // language is valid, so the length is the only fault.
  const auto result = run.transcribe(std::span(static_cast<const float*>(mapping), count), progress, "hu");
  ::munmap(mapping, bytes);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), Error::input("the recording is longer than six hours"));
}

TEST(WhisperRecogniserTest, ChunkParametersAndAGivenLanguage) {
  Fixture run;
  run.whisper->chunks = {ScriptedChunk{.segments = {spoken("szia", 10, 50)}}};
  RecordingProgress progress;
  const auto result = run.transcribe(std::vector<float>(16'000, 0.2F), progress, "hu");
  ASSERT_TRUE(result.has_value()) << result.error().message();
  EXPECT_EQ(result->language, "hu");
  ASSERT_EQ(run.whisper->runs.size(), 1u);
  const auto& params = run.whisper->runs[0];
  EXPECT_EQ(params.strategy, 1);
  EXPECT_EQ(params.beam_size, 5);
  EXPECT_FLOAT_EQ(params.patience, -1.0F);
  // The number of threads depends on the machine, so only its bounds are checked here.
  EXPECT_GE(params.n_threads, 2);
  EXPECT_LE(params.n_threads, 8);
  EXPECT_FALSE(params.prints);
  EXPECT_TRUE(params.token_timestamps);
  EXPECT_TRUE(params.suppress_blank);
  EXPECT_EQ(params.language, "hu");
  EXPECT_EQ(params.samples, 16'000u);
  EXPECT_EQ(run.whisper->states_made, 1);
  // Read after transcribe has returned, when the recogniser is gone too.
  EXPECT_EQ(run.whisper->states_freed, 1);
}

TEST(WhisperRecogniserTest, ADetectedLanguageCarriesToTheNextChunk) {
  struct Case {
    std::optional<std::string> detected;
    std::string second_chunk_language;
    std::string result_language;
  };
  // Without a language given, the first chunk is run with "auto". What it detects is given to the
  // second chunk, so the language cannot change halfway. If nothing is detected, the second chunk
  // tries "auto" again and the result holds an empty language.
  for (const Case& c : {Case{"hu", "hu", "hu"}, Case{std::nullopt, "auto", ""}}) {
    Fixture run;
    run.whisper->chunks = {ScriptedChunk{.language = c.detected}, ScriptedChunk{.language = c.detected}};
    RecordingProgress progress;
    const auto result = run.transcribe(std::vector<float>(1'600'001, 0.0F), progress);
    ASSERT_TRUE(result.has_value()) << result.error().message();
    ASSERT_EQ(run.whisper->runs.size(), 2u);
    EXPECT_EQ(run.whisper->runs[0].language, "auto");
    EXPECT_EQ(run.whisper->runs[0].samples, 1'280'800u);
    EXPECT_EQ(run.whisper->runs[1].language, c.second_chunk_language);
    EXPECT_EQ(result->language, c.result_language);
  }
}

// The second chunk starts at sample 1,280,800, which is 80.05 s at 16 kHz, and that offset is
// added to its times: 200 hundredths become 82.05 s. The silence is not cut out, as that would
// move the later words forward.
TEST(WhisperRecogniserTest, TimesCountFromTheFirstSampleAndSilenceKeepsThem) {
  Fixture run;
  run.whisper->chunks = {ScriptedChunk{.segments = {spoken("one", 100, 150)}},
                         ScriptedChunk{.segments = {spoken("two", 200, 260)}}};
  RecordingProgress progress;
  const auto result = run.transcribe(std::vector<float>(1'600'001, 0.0F), progress);
  ASSERT_TRUE(result.has_value()) << result.error().message();
  ASSERT_EQ(result->segments.size(), 2u);
  EXPECT_EQ(result->segments[0].text, "one");
  EXPECT_DOUBLE_EQ(result->segments[0].words[0].start, 1.0);
  EXPECT_DOUBLE_EQ(result->segments[0].end, 1.5);
  EXPECT_DOUBLE_EQ(result->segments[1].start, 2.0 + 80.05);
  EXPECT_DOUBLE_EQ(result->segments[1].words[0].end, 2.6 + 80.05);
}

TEST(WhisperRecogniserTest, SegmentsAboveTheNoSpeechLimitAreDropped) {
  Fixture run;
  ScriptedSegment kept = spoken("kept", 0, 10);
  // The limit itself is still kept; only values above it are dropped.
  kept.no_speech = 0.8F;
  ScriptedSegment dropped = spoken("dropped", 10, 20);
  dropped.no_speech = 0.81F;
  // Tokens with ids above the end-of-text mark are not words. Nothing else is in this segment, so
  // it leaves no entry in the result.
  ScriptedSegment special_only{.tokens = {{.text = "[_BEG_]", .id = testing::kEndOfText + 3}}};
  // Without a text of its own, a segment gets the joined texts of its tokens, trimmed at the
  // front.
  ScriptedSegment untitled{.tokens = {{.text = " no"}, {.text = " text"}}, .text = std::nullopt};
  run.whisper->chunks = {ScriptedChunk{.segments = {kept, dropped, special_only, untitled}}};
  RecordingProgress progress;
  const auto result = run.transcribe(std::vector<float>(1'000, 0.0F), progress);
  ASSERT_TRUE(result.has_value());
  ASSERT_EQ(result->segments.size(), 2u);
  EXPECT_EQ(result->segments[0].text, "kept");
  EXPECT_EQ(result->segments[1].text, "no text");
}

TEST(WhisperRecogniserTest, FailuresEndTheRunAndFreeTheState) {
  struct Case {
    std::vector<ScriptedChunk> chunks;
    int cancel_at;
    Error error;
  };
  // With cancel_at 2 the first question is answered "go on" and the second stops the run. Codes
  // -1, 7 and 8 have their own texts, while others, such as 3, get the general one with the code
  // in it. A failure in the second chunk discards what the first one gave, and an exception in the
  // worker comes back as an error.
  const std::vector<Case> cases = {
      {{{}, {}}, 2, Error::cancelled()},
      {{{.code = -1}}, 0, Error::model("whisper: Failed to calculate the spectrogram for some reason.")},
      {{{.code = 7}}, 0, Error::model("whisper: Failed to run the encoder.")},
      {{{.code = 8}}, 0, Error::model("whisper: Failed to run the decoder.")},
      {{{.code = 3}}, 0,
       Error::model("whisper: Generic whisper error. Varies depending on the function. Error code: 3")},
      {{{}, {.code = 7}}, 0, Error::model("whisper: Failed to run the encoder.")},
      {{{.throws = true}}, 0, Error::model("whisper stopped unexpectedly")},
  };
  for (const Case& c : cases) {
    Fixture run;
    run.whisper->chunks = c.chunks;
    RecordingProgress progress(c.cancel_at);
    const auto result = run.transcribe(std::vector<float>(1'600'001, 0.0F), progress);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), c.error);
    // One state serves both chunks and is freed however the run ends.
    EXPECT_EQ(run.whisper->states_made, 1);
    EXPECT_EQ(run.whisper->states_freed, 1);
  }
}

TEST(WhisperRecogniserTest, NoStateAndNoWorkerThread) {
  Fixture no_state;
  no_state.whisper->null_state = true;
  RecordingProgress progress;
  const auto refused = no_state.transcribe(std::vector<float>(10, 0.0F), progress);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), Error::model("whisper state: Failed to create a new whisper context."));

  Fixture no_thread;
  no_thread.whisper->chunks = {{}};
  // Drops the body without calling it, as when the system has no thread to give.
  const auto failing_start = [](std::function<void()>) -> std::expected<std::thread, std::string> {
    return std::unexpected(std::string("Resource temporarily unavailable"));
  };
  const auto unstarted = no_thread.transcribe(std::vector<float>(10, 0.0F), progress, std::nullopt, failing_start);
  ASSERT_FALSE(unstarted.has_value());
  EXPECT_EQ(unstarted.error(), Error::model("could not start a worker thread: Resource temporarily unavailable"));
  EXPECT_TRUE(no_thread.whisper->runs.empty());
  // Compares the two counts without fixing whether a state is made before the thread is started.
  EXPECT_EQ(no_thread.whisper->states_freed, no_thread.whisper->states_made);
}

// The worker reached 60 percent, but it had already finished when the recogniser first looked. The
// only report is the final 1.0.
TEST(WhisperRecogniserTest, AWorkerDoneAtTheFirstLookReportsOnlyTheEnd) {
  Fixture run;
  run.whisper->chunks = {{.percent = 60}};
  RecordingProgress progress;
  ASSERT_TRUE(run.transcribe(std::vector<float>(1'000, 0.0F), progress).has_value());
  EXPECT_EQ(progress.reports(), std::vector<float>{1.0F});
}

TEST(WhisperRecogniserTest, ARunningWorkerReportsItsShareOfTheWhole) {
  Fixture run;
  RecordingProgress progress;
  // The second chunk runs from 1,280,800 for 319,201 samples of 1,600,001; it is half done
  // until that has been reported.
  const float half_of_second = (1'280'800.0F + 0.5F * 319'201.0F) / 1'600'001.0F;
  // The worker holds its chunk at 50 percent until that share has been reported, about 0.9 of the
  // whole, so the report cannot be missed.
  run.whisper->chunks = {{}, {.percent = 50, .during_run = [&] { progress.wait_for(half_of_second); }}};
  // The first chunk finishes at once; the second runs on a thread.
  int starts = 0;
  const auto start = [&starts](std::function<void()> body) {
    // The second chunk needs a real thread: run inline, it would wait for a report that its own
    // thread could not make.
    return ++starts == 1 ? run_inline(std::move(body)) : start_worker_thread(std::move(body));
  };
  const auto result = run.transcribe(std::vector<float>(1'600'001, 0.0F), progress, std::nullopt, start);
  ASSERT_TRUE(result.has_value());
  const std::vector<float> reports = progress.reports();
  ASSERT_GE(reports.size(), 2u);
  // The number of reports depends on timing, so each one but the last is checked against the two
  // values possible while the second chunk runs.
  for (const float report : std::span(reports).first(reports.size() - 1)) {
    // Before the worker stores its percentage the chunk counts as not begun.
    EXPECT_TRUE(report == half_of_second || report == 1'280'800.0F / 1'600'001.0F) << report;
  }
  EXPECT_EQ(reports.back(), 1.0F);
}

TEST(WhisperRecogniserTest, ThreadCounts) {
  // A count of 0 or less means the number of processors is not known and gives 4. Other counts are
  // held between 2 and 8, so 1 gives 2 and 64 gives 8.
  const std::vector<std::pair<long, int>> cases = {{-1, 4}, {0, 4}, {1, 2}, {2, 2}, {6, 6}, {8, 8}, {64, 8}};
  for (const auto& [online, threads] : cases) {
    EXPECT_EQ(whisper_thread_count(online), threads) << online;
  }
}

}  // namespace
}  // namespace ml::speech
