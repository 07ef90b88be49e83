/*
 * Runs the editing jobs first directly and then through their runners. The direct cases hand a job
 * a view and a generated tone, then compare the returned samples with the input, which must stay
 * untouched because the editor still holds it. The runner cases start jobs on a manual executor,
 * where nothing reaches a handler until the test finishes a job. That lets them choose the
 * finishing order and check that each result, success or failure, arrives at its own handler with
 * the context it was started with.
 */
#include "engine/play/processing_jobs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "engine/play/job_runners.h"
#include "engine/play/tests/play_doubles.h"

namespace sound_app::editor::play {
namespace {

// A 1 kHz sine at half scale, one period every 48 samples at 48000. Sample 100 is about 0.25, not
// zero, so sign and gain checks on it mean something.
std::vector<float> tone(std::size_t frames) {
  std::vector<float> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(i) / 48000.0));
  }
  return samples;
}

// Both channels hold the same tone, so a reading of one can serve as the reference for the other.
document::SoundFile stereo_tone(std::size_t frames = 48000) {
  return {std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer{{tone(frames), tone(frames)}, 48000}),
          std::make_shared<const std::vector<session::Marker>>()};
}

// Sum of squares over from up to, but not including, to. It is summed in double so that thousands
// of small terms keep their precision.
double energy(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += double{samples[i]} * samples[i];
  return sum;
}

// The band from 500 to 2000 Hz encloses the 1 kHz tone, so a successful removal takes out nearly
// all the energy in the selection.
document::ViewState selected(std::uint64_t start, std::uint64_t end, std::uint8_t mask) {
  document::ViewState view = document::plain_view(start, end);
  view.channel_mask = mask;
  view.band = std::pair{500.0f, 2000.0f};
  return view;
}

TEST(SpectralRegionJob, NeedsADrawnArea) {
  // Empty at zero, empty further in, and reversed: a range must end after it starts, and a
  // reversed one is refused rather than swapped.
  for (const auto& [start, end] : {std::pair<std::uint64_t, std::uint64_t>{0, 0}, {100, 100}, {200, 100}}) {
    const JobResult result = spectral_region_job({selected(start, end, 0), 1, 0.0f, stereo_tone()});
    ASSERT_FALSE(result.outcome);
    EXPECT_EQ(result.outcome.error(), "draw an area in the spectrum first");
  }
}

TEST(SpectralRegionJob, RemovesTheBandFromTheChosenChannels) {
  struct Row {
    std::uint8_t mask;
    bool left, right;  // whether the channel is edited
  };
  // Bit 0 selects the left channel and bit 1 the right. A mask of zero means both, not none.
  const Row rows[] = {{0b01, true, false}, {0b10, false, true}, {0b11, true, true}, {0, true, true}};
  for (const Row& row : rows) {
    const auto file = stereo_tone();
    const document::ViewState view = selected(12000, 36000, row.mask);
    const JobResult result = spectral_region_job({view, 1, 0.0f, file});
    ASSERT_TRUE(result.outcome) << result.outcome.error();
    // A successful job returns the view it was given, so the selection survives the edit.
    EXPECT_EQ(*result.outcome, view);
    // Measures 4000 samples inside the selection at either end, which keeps the transitions at its
    // edges out of the sum.
    const double before = energy(file.audio->channels[0], 16000, 32000);
    const bool edited[] = {row.left, row.right};
    for (std::size_t channel = 0; channel < 2; ++channel) {
      const double after = energy(result.samples->channels[channel], 16000, 32000);
      if (edited[channel]) {
        // Less than a hundredth of the energy means a drop of more than 20 dB.
        EXPECT_LT(after, before * 0.01) << int{row.mask} << " " << channel;
      } else {
        // Exact equality: a channel outside the mask must be carried over as it is, not passed
        // through a transform that leaves small rounding differences.
        EXPECT_EQ(result.samples->channels[channel], file.audio->channels[channel]);
      }
    }
    // The job's output shares nothing the editor holds.
    EXPECT_NE(result.samples.get(), file.audio.get());
    EXPECT_EQ(file.audio->channels[0], tone(48000));
  }
}

TEST(SpectralRegionJob, TakesTheBandInEitherOrderAndStopsAtTheEnd) {
  const auto file = stereo_tone();
  // The selection ends at 96000 in a file of 48000 frames, so the job has to stop at the end of
  // the audio.
  document::ViewState view = selected(12000, 96000, 0);
  view.band = std::pair{2000.0f, std::nanf("")};  // a band at 2 kHz only: the tone stays
  const JobResult narrow = spectral_region_job({view, 1, 0.0f, file});
  ASSERT_TRUE(narrow.outcome);
  EXPECT_GT(energy(narrow.samples->channels[0], 16000, 32000), energy(file.audio->channels[0], 16000, 32000) * 0.5);
  // The same band as in selected() but with the higher edge first; the job must order the two, or
  // the band would be empty and the tone would remain.
  view.band = std::pair{2000.0f, 500.0f};
  const JobResult wide = spectral_region_job({view, 1, 0.0f, file});
  ASSERT_TRUE(wide.outcome);
  EXPECT_LT(energy(wide.samples->channels[0], 16000, 40000), energy(file.audio->channels[0], 16000, 40000) * 0.01);
}

TEST(OperationJob, AppliesTheStepsToACopy) {
  const auto file = stereo_tone(4800);
  const session::Effect invert = session::Effect::with_defaults(session::EffectKind::Invert);
  // The range 0 to 0 does not block this job, unlike the spectral one: sample 100 is still
  // inverted.
  const JobResult inverted = run_operation_job({document::plain_view(0, 0), {invert}, file});
  ASSERT_TRUE(inverted.outcome) << inverted.outcome.error();
  EXPECT_EQ(inverted.samples->channels[1][100], -file.audio->channels[1][100]);
  EXPECT_EQ(file.audio->channels[1][100], tone(4800)[100]);
}

TEST(RackJob, AppliesOnlyTheSwitchedOnItemsToTheSelection) {
  const auto file = stereo_tone(4800);
  const dsp::RackItem louder_off{.fx = dsp::RackEffectId::Amplify, .values = {6.0f}, .on = false};
  const JobResult untouched = run_rack_job({document::plain_view(0, 0), {louder_off}, nullptr, file});
  ASSERT_TRUE(untouched.outcome) << untouched.outcome.error();
  // With its one item switched off, the rack must return the samples bit for bit.
  EXPECT_EQ(untouched.samples->channels, file.audio->channels);

  dsp::RackItem louder = louder_off;
  louder.on = true;
  // The rack holds the same 6 dB item twice, once off and once on. The gain expected below is
  // about 1.995; had both been applied it would be about 3.98.
  const JobResult applied = run_rack_job({document::plain_view(1000, 2000), {louder_off, louder}, nullptr, file});
  ASSERT_TRUE(applied.outcome) << applied.outcome.error();
  // Frame 500 lies before the selection and must match exactly. Frame 1500 lies inside it, on a
  // peak of the tone, and rises from 0.5 to about 0.998.
  EXPECT_EQ(applied.samples->channels[0][500], file.audio->channels[0][500]);
  EXPECT_NEAR(applied.samples->channels[0][1500], file.audio->channels[0][1500] * std::pow(10.0f, 6.0f / 20.0f), 1e-4f);
  EXPECT_EQ(applied.outcome->start, 1000u);
  EXPECT_EQ(applied.outcome->end, 2000u);
}

// Writes one line per call into a shared list, so a single comparison checks which handler ran,
// with which label, in which order and with which error.
class RecordedHandlers final : public FinishHandlers {
 public:
  void first_approved_change(JobResult result, JobContext context) override { note("first", result, context); }
  void second_approved_change(JobResult result, JobContext context) override { note("second", result, context); }
  void rack_applied(JobResult result, JobContext context) override { note("rack", result, context); }
  void converted(JobResult result, JobContext context) override { note("convert", result, context); }
  void repair_suggested(RepairResult, JobContext context) override { calls.push_back("repair " + context.label); }
  void spectral_edited(JobResult result, JobContext context) override { note("spectral", result, context); }

  std::vector<std::string> calls;

 private:
  void note(const std::string& kind, const JobResult& result, const JobContext& context) {
    // A failed outcome adds its error text; a successful one leaves just the kind and the label.
    calls.push_back(kind + " " + context.label + (result.outcome ? "" : ": " + result.outcome.error()));
  }
};

TEST(JobRunners, HandEachResultToItsOwnHandlerOnTheUserInterfaceThread) {
  testing::ManualExecutor executor;
  RecordedHandlers handlers;
  const auto file = stereo_tone(4800);
  const auto context = [](std::string label) { return JobContext{7, 3, std::move(label), nullptr}; };
  start_operation_job(executor, handlers, ApprovedChange::First, {document::plain_view(0, 0), {}, file}, context("a"));
  start_operation_job(executor, handlers, ApprovedChange::Second, {document::plain_view(0, 0), {}, file}, context("b"));
  start_rack_job(executor, handlers, {document::plain_view(0, 0), {}, nullptr, file}, context("c"));
  // Asks for three channels, which the conversion refuses, so a failure has to travel the same
  // path as a result.
  start_convert_job(executor, handlers, {{}, file, 3, 48000}, context("d"));
  start_spectral_job(executor, handlers, {document::plain_view(0, 0), 0, 6.0f, file}, context("e"));
  // Starting a job must not call its handler directly, even when the input is bound to fail like
  // the empty spectral area above.
  EXPECT_TRUE(handlers.calls.empty());
  // Bodies finish in any order.
  executor.finish(4);
  // Index 4 is the spectral job, started last, and index 0 is the first. The remaining three then
  // finish in the order they were started, which gives the sequence e, a, b, c, d.
  executor.finish(0);
  executor.finish_all();
  EXPECT_EQ(handlers.calls,
            (std::vector<std::string>{"spectral e: draw an area in the spectrum first", "first a", "second b", "rack c",
                                      "convert d: " + base::AudioError::invalid_request("mono or stereo only").message()}));
}

// The repair runner hands the handler the processed copy or the failure of the
// apply step, with the job's context, and passes the target on to the chain.
TEST(JobRunners, HandTheRepairItsTargetAndItsOutcome) {
  struct Row {
    std::uint8_t target_index;
    bool apply_fails;
    dsp::OfflineOp::MatchLoudness last_step;
  };
  // The target index decides the final loudness step of the chain: 1 ends with -16 and -1, 3 with
  // -24 and -2. The third row repeats the first target with an apply step that fails.
  const Row rows[] = {{1, false, {-16.0, -1.0}}, {3, false, {-24.0, -2.0}}, {1, true, {-16.0, -1.0}}};
  for (const Row& row : rows) {
    testing::ManualExecutor executor;
    // Any handler other than the repair one fails the test, so a result sent to the wrong place
    // cannot go unnoticed.
    struct RepairHandlers final : public FinishHandlers {
      void first_approved_change(JobResult, JobContext) override { ADD_FAILURE(); }
      void second_approved_change(JobResult, JobContext) override { ADD_FAILURE(); }
      void rack_applied(JobResult, JobContext) override { ADD_FAILURE(); }
      void converted(JobResult, JobContext) override { ADD_FAILURE(); }
      void repair_suggested(RepairResult result, JobContext context) override {
        results.push_back(std::move(result));
        contexts.push_back(std::move(context));
      }
      void spectral_edited(JobResult, JobContext) override { ADD_FAILURE(); }
      std::vector<RepairResult> results;
      std::vector<JobContext> contexts;
    } handlers;
    std::vector<dsp::RackStep> seen;
    // Captures by reference, which holds because the job is finished before this pass of the loop
    // ends and seen and row go out of scope.
    const dsp::RepairApply apply = [&](const dsp::AudioBuffer& in, std::span<const dsp::RackStep> steps) {
      // Copied because the span merely views the steps, and they are inspected after the call has
      // returned. This comes before the failure branch so the chain can be checked on the failing
      // row too.
      seen.assign(steps.begin(), steps.end());
      if (row.apply_fails) {
        return std::expected<dsp::AudioBuffer, base::AudioError>(
            std::unexpected(base::AudioError::invalid_request("the selection is empty")));
      }
      dsp::AudioBuffer out = in;
      // Halves one channel and leaves the other, a pattern that shows the handler received this
      // very output: sample 100 falls from about 0.25 to 0.125 on the left and stays on the right.
      for (float& x : out.channels[0]) x *= 0.5f;
      return std::expected<dsp::AudioBuffer, base::AudioError>(std::move(out));
    };
    const auto file = stereo_tone();
    // Shared with the job, which leaves its report here. The report appears only when the apply
    // step succeeded, so an empty slot goes together with a failed result.
    const auto slot = std::make_shared<dsp::FixSlot>();
    start_repair_job(executor, handlers, {file.audio, row.target_index, slot, apply}, JobContext{7, 3, "Fix", nullptr});
    EXPECT_TRUE(handlers.results.empty());
    executor.finish_all();

    ASSERT_EQ(handlers.results.size(), 1u);
    EXPECT_EQ(handlers.contexts[0].tab_id, 7u);
    EXPECT_EQ(handlers.contexts[0].edit_version, 3u);
    EXPECT_EQ(handlers.contexts[0].label, "Fix");
    ASSERT_FALSE(seen.empty());
    // Just the last step is compared, so the steps before it may change without breaking this
    // test.
    EXPECT_EQ(seen.back(), dsp::RackStep(dsp::OfflineOp{row.last_step})) << int{row.target_index};
    const RepairResult& result = handlers.results[0];
    if (row.apply_fails) {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error().text(), "the selection is empty");
      EXPECT_FALSE(slot->report.has_value());
    } else {
      ASSERT_TRUE(result.has_value()) << result.error().message();
      EXPECT_EQ(result->channels[0][100], 0.5f * file.audio->channels[0][100]);
      EXPECT_EQ(result->channels[1][100], file.audio->channels[1][100]);
      EXPECT_TRUE(slot->report.has_value());
    }
  }
}

}  // namespace
}  // namespace sound_app::editor::play
