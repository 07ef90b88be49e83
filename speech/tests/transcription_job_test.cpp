/*
 * Runs a whole transcription job against a scripted recogniser and checks the one message it
 * sends, along with the job's outcome and progress. A test sets what resolving, opening and
 * recognising will answer, then calls run, which adds a job, runs it to its end on the calling
 * thread and takes the message from the channel. The recogniser cache and the call counters last
 * as long as one test, so later runs see what earlier ones left. The helpers that measure length,
 * place and name markers and group words into phrases are also tested directly, with inputs at the
 * edges of their limits.
 */
#include "speech/transcription/transcription_job.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dsp/resample.h"
#include "speech/recogniser/whisper_recogniser.h"
#include "speech/tests/scripted_speech_model.h"
#include "speech/transcription/group_phrases.h"
#include "speech/transcription/speech_input.h"
#include "texts/language.h"

namespace ml::speech {
namespace {

using sound_app::dsp::AudioBuffer;
using sound_app::session::Marker;
using testing::ScriptedSpeechModel;
using testing::spoken;

// Expected both when the audio is too quiet to open a model and when a model ran but gave no
// words.
constexpr const char* kNoSpeech = "No speech was heard.";

// Fills each channel with the same sine, peaking at about `level`. The step is 0.05 radians per
// sample whatever the rate, so `rate` changes how long the buffer counts as, not its contents.
AudioBuffer tone(std::uint32_t rate, std::size_t frames, std::size_t channels = 1, float level = 0.25F) {
  AudioBuffer buffer = AudioBuffer::silent(rate, channels, frames);
  for (auto& channel : buffer.channels) {
    for (std::size_t i = 0; i < channel.size(); ++i) {
      channel[i] = level * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
    }
  }
  return buffer;
}

// A job around a scripted recogniser, an opener and a resolver that count their calls.
class TranscriptionJobTest : public ::testing::Test {
 protected:
  // The expected messages are written out in English and the language setting lives outside the
  // fixture, so each test sets it again.
  void SetUp() override { l10n::ui_language.store(0); }

  // The callbacks read `resolved` and `open_answer` at the time of the call, so a test may change
  // them between runs. They capture `this` and the source points at the fixture's cache, so it
  // must not outlive the fixture.
  RecogniserSource source() {
    return {
        .built = true,
        .resolve = [this](std::string_view) -> std::expected<ResolvedModel, Error> {
          // Counted before the answer is given, so a resolve that fails counts too.
          ++resolves;
          return resolved;
        },
        .open = [this](const std::filesystem::path& path, bool gpu)
            -> std::expected<std::shared_ptr<SpeechModel>, Error> {
          // Recorded before the answer is looked at, so failed opens are in the list as well.
          opened.emplace_back(path.string(), gpu);
          if (!open_answer) {
            return std::unexpected(open_answer.error());
          }
          // Each path gets the same scripted model, so its heard_sample_counts collects the runs
          // of all model ids.
          return recogniser;
        },
        .cache = &cache,
    };
  }

  TranscriptionMessage run(AudioBuffer audio, sound_app::document::ViewState view = {},
                           std::vector<Marker> old = {}, std::string model = "speech-small", bool gpu = true) {
    return run_with(source(), std::move(audio), std::move(view), std::move(old), std::move(model), gpu);
  }

  // Adds a fresh job and keeps it in `job`, where the test can look at its outcome afterwards.
  // transcription_job is called directly, not on a worker, so its message must be in the channel
  // when it returns.
  TranscriptionMessage run_with(const RecogniserSource& with, AudioBuffer audio,
                                sound_app::document::ViewState view = {}, std::vector<Marker> old = {},
                                std::string model = "speech-small", bool gpu = true) {
    auto [sender, receiver] = doc::jobs::make_outcome_channel<TranscriptionMessage>();
    job = jobs.add("Write down the speech");
    // The cancel comes before the job body starts, so the whole body runs with the flag set.
    if (cancel_first) {
      jobs.cancel(job->id());
    }
    transcription_job({.audio = std::make_shared<const AudioBuffer>(std::move(audio)),
                       .markers = std::make_shared<const std::vector<Marker>>(std::move(old)),
                       .view_state = std::move(view),
                       .model = std::move(model),
                       .gpu = gpu,
                       .job = job,
                       .notify_sender = jobs.notify_sender(),
                       .result_sender = std::move(sender)},
                      with);
    // Takes without waiting. A missing message fails the test here, and the failure "none" gives
    // the caller a value to carry on with.
    auto message = receiver.try_take();
    EXPECT_TRUE(message.has_value());
    return message ? std::move(*message) : TranscriptionMessage::failed("none");
  }

  // Gives a text for the other kinds of message too, so that a comparison shows the mismatch and
  // nothing throws.
  static std::string failure(const TranscriptionMessage& message) {
    const auto* failed = std::get_if<TranscriptionFailed>(&message.value);
    return failed != nullptr ? failed->text : "(not a failure)";
  }
  // std::get throws on another kind of message, so tests first assert that markers are held. The
  // reference is valid only as long as `message` is.
  static const TranscriptionMarkers& markers(const TranscriptionMessage& message) {
    return std::get<TranscriptionMarkers>(message.value);
  }

  doc::jobs::Jobs jobs;
  std::shared_ptr<doc::jobs::Job> job;
  bool cancel_first = false;
  // A test that needs a fresh open must use a model id or GPU setting it has not used before.
  RecogniserCache cache;
  std::shared_ptr<ScriptedSpeechModel> recogniser = std::make_shared<ScriptedSpeechModel>();
  std::expected<ResolvedModel, Error> resolved = ResolvedModel{.paths = {"/models/speech-small/1/ggml-small.bin"}};
  // A default std::expected<void, Error> holds success, so opens work unless a test says
  // otherwise.
  std::expected<void, Error> open_answer;
  int resolves = 0;
  std::vector<std::pair<std::string, bool>> opened;
};

sound_app::document::ViewState selection(std::uint64_t start, std::uint64_t end) {
  sound_app::document::ViewState view;
  view.start = start;
  view.end = end;
  return view;
}

// An empty or reversed selection, such as 50 to 20, means the whole file. An end past the file is
// cut to it: 160,000 to 320,000 leaves 240,000 - 160,000 = 80,000 samples. A start past the file
// leaves nothing, which is reported as no speech.
TEST_F(TranscriptionJobTest, TheSelectionChoosesWhatIsHeard) {
  struct Case {
    sound_app::document::ViewState view;
    std::size_t heard;  // 16 kHz samples, 0 when nothing was heard
  };
  // A 15 s file at 16 kHz.
  const std::vector<Case> cases = {
      {selection(0, 0), 240'000},
      {selection(50, 20), 240'000},
      {selection(160'000, 320'000), 80'000},
      {selection(16'000, 32'000), 16'000},
      {selection(250'000, 320'000), 0},
  };
  for (const Case& c : cases) {
    // The counts add up over runs, and the cases share one recogniser.
    recogniser->heard_sample_counts.clear();
    recogniser->answer = spoken({{.text = "hello", .start = 0.1, .end = 0.4}});
    const TranscriptionMessage message = run(tone(16'000, 240'000), c.view);
    if (c.heard == 0) {
      EXPECT_EQ(failure(message), kNoSpeech);
      // An empty list shows that the recogniser was never run, not that it ran and found no words.
      EXPECT_TRUE(recogniser->heard_sample_counts.empty());
    } else {
      EXPECT_EQ(recogniser->heard_sample_counts, std::vector<std::size_t>{c.heard});
    }
  }
}

TEST_F(TranscriptionJobTest, ChannelsAreMixedAndConvertedToSixteenKilohertz) {
  AudioBuffer stereo = tone(48'000, 48'000, 2);
  // The right channel becomes a constant, so the result tells a true mix from a single channel:
  // the left alone would average about 0, the right alone 0.5.
  for (float& sample : stereo.channels[1]) {
    sample = 0.5F;
  }
  recogniser->answer = spoken({{.text = "x", .start = 0.0, .end = 0.1}});
  const TranscriptionMessage message = run(stereo);
  ASSERT_TRUE(std::holds_alternative<TranscriptionMarkers>(message.value)) << failure(message);
  // One second at 48 kHz is 48,000 frames, which come to 16,000 at the speech rate. A single entry
  // also shows that the channels are not heard one by one.
  ASSERT_EQ(recogniser->heard_sample_counts, std::vector<std::size_t>{16'000});
  // The mean of a sine and 0.5 is centred on 0.25.
  double sum = 0.0;
  for (const float sample : recogniser->last_samples) {
    sum += sample;
  }
  // The tolerance covers the last, unfinished wave of the sine and any effect of the conversion at
  // the edges.
  EXPECT_NEAR(sum / 16'000.0, 0.25, 0.01);
}

TEST_F(TranscriptionJobTest, NearSilenceOpensNoModel) {
  // Each channel peaks near 0.25, but their mean is zero at every frame. The loudness check must
  // therefore look at the mix, not at the single channels.
  AudioBuffer opposite = tone(48'000, 48'000, 2);
  for (std::size_t i = 0; i < opposite.channels[1].size(); ++i) {
    opposite.channels[1][i] = -opposite.channels[0][i];
  }
  EXPECT_EQ(failure(run(opposite)), kNoSpeech);
  EXPECT_EQ(failure(run(tone(16'000, 16'000, 1, 0.00009F))), kNoSpeech);
  // A buffer without frames ends the same way, with no special error for empty input.
  EXPECT_EQ(failure(run(AudioBuffer::silent(16'000, 1, 0))), kNoSpeech);
  // No resolve in three runs shows that the loudness check comes before the model is looked up.
  EXPECT_EQ(resolves, 0);
  EXPECT_TRUE(opened.empty());

  // A sample that is not a number counts as loud and reaches the recogniser.
  AudioBuffer with_nan = AudioBuffer::silent(16'000, 1, 16'000);
  with_nan.channels[0][8'000] = std::numeric_limits<float>::quiet_NaN();
  static_cast<void>(run(with_nan));
  // The count covers the whole test, so this one resolve belongs to the last run.
  EXPECT_EQ(resolves, 1);
}

TEST_F(TranscriptionJobTest, MoreThanSixHoursEndsBeforeMixing) {
  // 21,601 frames at 1 Hz come to 345,616,000 samples at 16 kHz.
  const TranscriptionMessage message = run(tone(1, 21'601));
  EXPECT_EQ(failure(message), "Speech to text did not work: the input is not usable: the recording is longer than six hours");
  EXPECT_EQ(resolves, 0);
  // Exactly six hours passes this check.
  EXPECT_EQ(speech_rate_length(21'600, 1), kMaxSpeechSamples);
}

// speech_rate_length predicts how many samples a conversion will give without doing it. Where the
// ratio is not whole the two must round alike: 1,000 frames at 48 kHz come to 333.3 samples. The
// expected value is taken from the converter itself, so a change to its rounding shows up here.
TEST_F(TranscriptionJobTest, TheLengthRuleIsTheConvertersOwn) {
  for (const std::uint32_t rate : {8'000u, 11'025u, 22'050u, 44'100u, 48'000u, 96'000u, 12'345u}) {
    for (const std::size_t frames : {1u, 7u, 1'000u, 12'345u, 99'999u}) {
      const AudioBuffer buffer = tone(rate, frames);
      const auto converted = sound_app::dsp::resample(buffer, kSpeechRate);
      ASSERT_TRUE(converted.has_value());
      EXPECT_EQ(speech_rate_length(frames, rate), converted->front().size()) << rate << " " << frames;
    }
  }
}

// The stage that fails decides the wording. Errors from resolving and opening are shown as they
// are, an error from the recognition itself gets "Speech to text did not work: " in front, and a
// resolved model without paths gives the plain "That did not work.".
TEST_F(TranscriptionJobTest, FailuresOfTheRecogniserAndItsModel) {
  struct Case {
    std::expected<ResolvedModel, Error> resolved;
    std::expected<void, Error> open;
    std::expected<Transcript, Error> answer;
    std::string text;
  };
  // In the last case the segment has a text but no words. Phrases are built from words, so this
  // still counts as no speech.
  const std::vector<Case> cases = {
      {std::unexpected(Error::not_installed("speech-small")), {}, Transcript{},
       "the model speech-small is not downloaded"},
      {ResolvedModel{}, {}, Transcript{}, "That did not work."},
      {ResolvedModel{.paths = {"/m/a.bin"}}, std::unexpected(Error::model("whisper: Failed to create a new whisper context.")),
       Transcript{}, "the model could not run: whisper: Failed to create a new whisper context."},
      {ResolvedModel{.paths = {"/m/a.bin"}}, {}, std::unexpected(Error::model("whisper: Failed to run the encoder.")),
       "Speech to text did not work: the model could not run: whisper: Failed to run the encoder."},
      {ResolvedModel{.paths = {"/m/a.bin"}}, {}, Transcript{}, kNoSpeech},
      {ResolvedModel{.paths = {"/m/a.bin"}}, {}, Transcript{.segments = {{.text = "-"}}}, kNoSpeech},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    resolved = c.resolved;
    open_answer = c.open;
    recogniser->answer = c.answer;
    // A model id of its own each time, so that no opened recogniser is reused.
    const TranscriptionMessage message = run(tone(16'000, 16'000), {}, {}, "model-" + std::to_string(i));
    EXPECT_EQ(failure(message), c.text);
    // A failed job ends as done with full progress; the failure itself travels only in the
    // message.
    EXPECT_TRUE(job->outcome().is_done());
    EXPECT_EQ(job->progress(), 1.0F);
  }
}

// Four runs make three opens, because the second finds its recogniser in the cache. The fourth
// resolves to the same path as the third and is opened all the same, so the cache goes by model id
// and GPU setting, not by path.
TEST_F(TranscriptionJobTest, ARecogniserIsOpenedOncePerModelAndGpuSetting) {
  recogniser->answer = spoken({{.text = "x", .start = 0.0, .end = 0.1}});
  static_cast<void>(run(tone(16'000, 16'000), {}, {}, "speech-small", true));
  static_cast<void>(run(tone(16'000, 16'000), {}, {}, "speech-small", true));
  static_cast<void>(run(tone(16'000, 16'000), {}, {}, "speech-small", false));
  static_cast<void>(run(tone(16'000, 16'000), {}, {}, "speech-base", false));
  EXPECT_EQ(opened, (std::vector<std::pair<std::string, bool>>{{"/models/speech-small/1/ggml-small.bin", true},
                                                              {"/models/speech-small/1/ggml-small.bin", false},
                                                              {"/models/speech-small/1/ggml-small.bin", false}}));
  // The cached run also reached the recogniser: four runs, four entries.
  EXPECT_EQ(recogniser->heard_sample_counts.size(), 4u);

  // A failed open leaves the cache as it was, so the next run tries again.
  open_answer = std::unexpected(Error::model("x"));
  static_cast<void>(run(tone(16'000, 16'000), {}, {}, "speech-best", true));
  open_answer = {};
  static_cast<void>(run(tone(16'000, 16'000), {}, {}, "speech-best", true));
  // Three opens from above, one that failed and one that worked. Had the failure been cached, the
  // count would stop at four.
  EXPECT_EQ(opened.size(), 5u);
}

TEST_F(TranscriptionJobTest, WithoutTheRecogniserNothingIsResolved) {
  RecogniserSource unbuilt = source();
  // Only the flag differs from the normal source. The callbacks would still work, so the zero
  // counts show that the flag is checked first.
  unbuilt.built = false;
  EXPECT_EQ(failure(run_with(unbuilt, tone(16'000, 16'000))),
            "not available here: speech recognition is not part of this build");
  EXPECT_EQ(resolves, 0);
  EXPECT_TRUE(opened.empty());
}

// Word times count from the start of the selection, so a marker lies at 480,000 + seconds x
// 48,000. "Hello there." runs from 1.5 s to 2.0 s: 480,000 + 72,000 = 552,000, with a length of
// 24,000. "Next" starts at 2.1 s, which gives 580,800.
TEST_F(TranscriptionJobTest, PhrasesBecomeMarkersAtTheFilesRate) {
  // A 48 kHz file, the selection from sample 480,000 (10 s) to the end.
  recogniser->answer = spoken({{.text = "Hello", .start = 1.5, .end = 1.7}, {.text = "there.", .start = 1.8, .end = 2.0},
                               {.text = "Next", .start = 2.1, .end = 2.2}});
  // The old markers are handed over out of order and one shares its start with a new phrase. The
  // result must be sorted by start, and here the old marker comes before the new one at 552,000.
  const std::vector<Marker> old = {{.name = "old", .start = 552'000, .length = 0, .note = "kept"},
                                   {.name = "first", .start = 5, .length = 1, .note = ""}};
  const TranscriptionMessage message = run(tone(48'000, 960'000), selection(480'000, 960'000), old);
  ASSERT_TRUE(std::holds_alternative<TranscriptionMarkers>(message.value)) << failure(message);
  const TranscriptionMarkers& result = markers(message);
  EXPECT_EQ(*result.markers, (std::vector<Marker>{
                                 {.name = "first", .start = 5, .length = 1, .note = ""},
                                 {.name = "old", .start = 552'000, .length = 0, .note = "kept"},
                                 {.name = "Hello there.", .start = 552'000, .length = 24'000, .note = "Hello there."},
                                 {.name = "Next", .start = 580'800, .length = 4'800, .note = "Next"},
                             }));
  EXPECT_EQ(result.text, "Hello there.\nNext");
  // The view and the audio come back as they went in: the whole file of 960,000 frames, not the
  // selected half.
  EXPECT_EQ(result.view_state, selection(480'000, 960'000));
  EXPECT_EQ(result.audio->frames(), 960'000u);
  EXPECT_TRUE(job->outcome().is_done());
  EXPECT_EQ(job->progress(), 1.0F);
}

// The limit counts characters, not bytes. "é" takes two bytes in UTF-8, so the accented name has
// 49 bytes but 48 characters and stays whole. The ellipsis is added on top of the 48.
TEST_F(TranscriptionJobTest, MarkerNamesAreCutAfterFortyEightCharacters) {
  const std::string forty_eight(48, 'a');
  const std::string accented = "é" + std::string(47, 'b');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {forty_eight, forty_eight},
      {forty_eight + "c", forty_eight + "…"},
      {accented, accented},
      {accented + "ő", accented + "…"},
      {"", ""},
  };
  for (const auto& [phrase, name] : cases) {
    EXPECT_EQ(marker_name(phrase), name);
  }
}

// marker_position clamps to the range it is given, 480,000 to 960,000 here, and a time that is not
// a number gives the start. Fractions are dropped: 9.99999 s x 48,000 is 479,999.52, which gives
// 959,999 and not 960,000. Huge times have to be caught before they become integers, as such a
// conversion is undefined in C++.
TEST_F(TranscriptionJobTest, PositionsStayInTheirRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::tuple<double, std::uint64_t>> cases = {
      {1.5, 552'000}, {0.0, 480'000}, {-2.0, 480'000}, {nan, 480'000},
      {1e300, 960'000}, {std::numeric_limits<double>::infinity(), 960'000}, {9.99999, 959'999},
  };
  for (const auto& [seconds, position] : cases) {
    EXPECT_EQ(marker_position(seconds, 48'000, 480'000, 960'000), position) << seconds;
  }
  recogniser->answer = spoken({{.text = "late", .start = nan, .end = -1.0}, {.text = "huge", .start = 1e300, .end = 1e301}});
  // Without a selection the range is the whole file, 0 to 16,000.
  const TranscriptionMessage message = run(tone(16'000, 16'000));
  ASSERT_TRUE(std::holds_alternative<TranscriptionMarkers>(message.value));
  const auto& made = *markers(message).markers;
  // The gap from -1.0 to 1e300 seconds is long enough to keep the two words in separate phrases.
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].start, 0u);  // a start that is not a number counts as 0, an earlier end as the start
  EXPECT_EQ(made[0].length, 0u);
  EXPECT_EQ(made[1].start, 16'000u);  // beyond the range: its end
  EXPECT_EQ(made[1].length, 0u);
}

TEST_F(TranscriptionJobTest, CancellingAndTheEndingOrder) {
  cancel_first = true;
  EXPECT_TRUE(std::holds_alternative<TranscriptionCancelled>(run(tone(16'000, 16'000)).value));
  EXPECT_TRUE(job->outcome().is_cancelled());
  EXPECT_EQ(resolves, 0);
  cancel_first = false;

  // A failure found with the flag set becomes a cancel.
  recogniser->answer = std::unexpected(Error::cancelled());
  // The hook sets the flag while the recogniser is running, so the job learns of the cancel only
  // from the error it gets back. `job` is read when the hook runs, which gives the job of the
  // current run.
  recogniser->during_run = [this] { jobs.cancel(job->id()); };
  EXPECT_TRUE(std::holds_alternative<TranscriptionCancelled>(run(tone(16'000, 16'000)).value));
  EXPECT_TRUE(job->outcome().is_cancelled());

  // A run that got its words delivers them even when cancelled afterwards.
  recogniser->answer = spoken({{.text = "x", .start = 0.0, .end = 0.1}});
  EXPECT_TRUE(std::holds_alternative<TranscriptionMarkers>(run(tone(16'000, 16'000)).value));
  // Removed so that the last run, which checks the ending order, is not cancelled.
  recogniser->during_run = nullptr;

  // Done and progress 1.0 come before the notification, and that before the message.
  auto [sender, receiver] = doc::jobs::make_outcome_channel<TranscriptionMessage>();
  job = jobs.add("job");
  // Earlier runs left their notifications in the queue. They are drained so that the next one
  // received can only be from the new job.
  while (jobs.notify_receiver().try_receive()) {
  }
  bool checked = false;
  // Registered before the job starts, so it runs as the message arrives and sees what is already
  // in place at that moment. run cannot be used here, because it takes the message itself.
  receiver.when_ready([&, job = job] {
    EXPECT_TRUE(job->outcome().is_done());
    EXPECT_EQ(job->progress(), 1.0F);
    EXPECT_EQ(jobs.notify_receiver().try_receive(), std::optional<std::uint64_t>(job->id()));
    checked = true;
  });
  transcription_job({.audio = std::make_shared<const AudioBuffer>(tone(16'000, 16'000)),
                     .markers = std::make_shared<const std::vector<Marker>>(),
                     .model = "speech-small",
                     .job = job,
                     .notify_sender = jobs.notify_sender(),
                     .result_sender = std::move(sender)},
                    source());
  // Without this a callback that never ran would let the test pass with its expectations
  // unchecked.
  EXPECT_TRUE(checked);
}

// Even here the job must send a message and finish, or whoever waits on the channel would get no
// answer.
TEST_F(TranscriptionJobTest, RunningOutOfMemoryFailsPlainly) {
  recogniser->out_of_memory = true;
  EXPECT_EQ(failure(run(tone(16'000, 16'000))), "That did not work.");
  EXPECT_TRUE(job->outcome().is_done());
}

TEST_F(TranscriptionJobTest, TheRecogniserReportsThroughTheJob) {
  recogniser->answer = spoken({{.text = "x", .start = 0.0, .end = 0.1}});
  // The check sits in the hook because a finished job stands at 1.0; the value in between can only
  // be seen while the recogniser is at work.
  recogniser->during_run = [this] { EXPECT_FLOAT_EQ(job->progress(), 0.5F); };
  static_cast<void>(run(tone(16'000, 16'000)));
}

// A phrase closes after a word ending in a full stop, "!", "?" or "…", and before a word that
// would make it too long or that follows too long a pause. A pause of 1.5 s still joins and 1.6 s
// splits. A span of 30 s is kept, while "over", ending at 30.5 s, starts a new phrase.
TEST(GroupPhrasesTest, ClosingRules) {
  using W = TranscriptWord;
  struct Case {
    std::vector<W> words;
    std::vector<std::string> phrases;
  };
  // Comparisons with NaN are false, so a word without usable times does not close a phrase by
  // pause or by span.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::string hundred(100, 'a');
  // With the joining space, 100 + 1 + 98 = 199 characters stay together, while 100 + 1 + 100 = 201
  // split. The "é" case has 199 characters in 201 bytes and stays whole, so characters are
  // counted.
  const std::string ninety_eight(98, 'b');
  const std::vector<Case> cases = {
      {{{.text = "One.", .start = 0, .end = 1}, {.text = "Two", .start = 1, .end = 2}}, {"One.", "Two"}},
      {{{.text = "Ja!", .start = 0, .end = 1}, {.text = "Nein?", .start = 1, .end = 2}, {.text = "So…", .start = 2, .end = 3},
        {.text = "x", .start = 3, .end = 4}},
       {"Ja!", "Nein?", "So…", "x"}},
      {{{.text = "far", .start = 0, .end = 1}, {.text = "apart", .start = 2.6, .end = 3}}, {"far", "apart"}},
      {{{.text = "near", .start = 0, .end = 1}, {.text = "enough", .start = 2.5, .end = 3}}, {"near enough"}},
      {{{.text = "long", .start = 0, .end = 10}, {.text = "run", .start = 10, .end = 30}, {.text = "over", .start = 30, .end = 30.5}},
       {"long run", "over"}},
      {{{.text = hundred, .start = 0, .end = 1}, {.text = ninety_eight, .start = 1, .end = 2}}, {hundred + " " + ninety_eight}},
      {{{.text = hundred, .start = 0, .end = 1}, {.text = ninety_eight + "cc", .start = 1, .end = 2}}, {hundred, ninety_eight + "cc"}},
      {{{.text = "é", .start = 0, .end = 1}, {.text = std::string(196, 'd') + "ő", .start = 1, .end = 2}},
       {"é " + std::string(196, 'd') + "ő"}},
      {{{.text = "no", .start = nan, .end = nan}, {.text = "time", .start = 5, .end = 6}}, {"no time"}},
      {{{.text = "", .start = 0, .end = 1}, {.text = "after", .start = 1, .end = 2}}, {" after"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> texts;
    for (const Phrase& phrase : group_phrases(std::vector<TranscriptSegment>{{.words = c.words}})) {
      texts.push_back(phrase.text);
    }
    EXPECT_EQ(texts, c.phrases);
  }
}

// The end of a segment does not close a phrase. The phrase ends at the latest end among its words:
// "a" lasts until 3.0 although "b" ends at 2.5, and the missing end of "c" is passed over.
TEST(GroupPhrasesTest, PhrasesSpanTheirWordsAcrossSegments) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<TranscriptSegment> segments = {
      {.words = {{.text = "a", .start = 1.0, .end = 3.0}, {.text = "b", .start = 2.0, .end = 2.5}}},
      {.words = {{.text = "c", .start = 2.6, .end = nan}}},
  };
  const std::vector<Phrase> phrases = group_phrases(segments);
  ASSERT_EQ(phrases.size(), 1u);
  EXPECT_EQ(phrases[0].text, "a b c");
  EXPECT_EQ(phrases[0].start, 1.0);
  EXPECT_EQ(phrases[0].end, 3.0);
  EXPECT_EQ(phrases[0].word_count, 3u);
}

}  // namespace
}  // namespace ml::speech
