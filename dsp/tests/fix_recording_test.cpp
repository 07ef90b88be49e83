/*
 * Checks the stages of the recording repair one by one, then the job that joins them. A spectrum
 * is probed for a tone at 50 or 60 Hz, the result and a loudness target index select a chain of
 * repair items, and the chain is converted to rack steps. suggest_repair_job() hands those steps
 * to a callback that does the editing and puts its report in a shared slot. The callbacks here are
 * small fakes, so the job is tested apart from the real effects.
 */
#include "dsp/offline/fix_recording.h"

#include <gtest/gtest.h>

#include "dsp/offline/demo_voice.h"
#include "dsp/offline/loudness_targets.h"
#include "dsp/tests/signals.h"

namespace sound_app::dsp {
namespace {

using testing::buffer_of;
using testing::sine;

constexpr std::uint32_t kRate = 48000;

AudioBuffer speech(double seconds = 12.0) { return synth_demo_voice(5, seconds, 120.0f).value(); }

// The buffer is taken by value, so the caller's recording stays free of the tone. Every channel
// gets the same tone in the same phase.
AudioBuffer with_tone(AudioBuffer buffer, double hz, double amplitude) {
  const auto tone = sine(hz, amplitude, buffer.sample_rate, buffer.frames());
  for (auto& channel : buffer.channels) {
    for (std::size_t i = 0; i < channel.size(); ++i) channel[i] += tone[i];
  }
  return buffer;
}

std::vector<std::string_view> identifiers(const std::vector<RepairItem>& chain) {
  std::vector<std::string_view> out;
  for (const RepairItem& item : chain) out.push_back(item.fx);
  return out;
}

TEST(LoudnessTargets, IndexPastTheListIsThePodcastTarget) {
  EXPECT_EQ(loudness_target(0).lufs, -14.0);
  EXPECT_EQ(loudness_target(3).lufs, -24.0);
  EXPECT_EQ(loudness_target(3).ceiling_db, -2.0);
  EXPECT_EQ(loudness_target(4).ceiling_db, -3.0);
  // The last valid index is 4, so 5 is the first one past the list and 255 is the largest the type
  // can hold.
  for (const std::uint8_t index : {5, 9, 255}) {
    // The cast makes a failure print a number, because a std::uint8_t is streamed as a character.
    EXPECT_EQ(loudness_target(index).name, "Podcast") << int(index);
    EXPECT_EQ(loudness_target(index).lufs, -16.0);
    EXPECT_EQ(loudness_target(index).ceiling_db, -1.0);
  }
}

TEST(TonePeak, LooksAtThreeBinsAgainstTheSideBands) {
  // 48 kHz, 16384 points: 50 Hz is bin 17; side bands 11..14 and 19..21.
  const float bin_width = 48000.0f / 16384.0f;
  std::vector<float> levels(8193, -90.0f);
  // The peak sits one bin below the centre, so a probe that read bin 17 alone would see -90 dB and
  // miss it.
  levels[16] = -40.0f;
  for (const std::size_t i : {11u, 12u, 13u, 14u, 19u, 20u, 21u}) levels[i] = -70.0f;
  levels[15] = 0.0f;  // neither peak nor side band
  levels[22] = 0.0f;
  const ToneProbe probe = tone_peak_at(levels, bin_width, 50.0f);
  ASSERT_TRUE(probe.found);
  EXPECT_EQ(probe.freq_hz, 50.0f);
  EXPECT_FLOAT_EQ(probe.level_db, -40.0f);
  // The highest of bins 16 to 18 is -40 dB and the side bands average -70 dB, which leaves 30 dB.
  // Had bin 15 or 22 counted as side band, its 0 dB would pull the average up and the result down.
  EXPECT_FLOAT_EQ(probe.prominence_db, 30.0f);
}

TEST(TonePeak, NotFoundOutsideTheSpectrum) {
  // Twenty levels are bins 0 to 19. The side bands have to fit as well as the peak: 47 Hz lies at
  // bin 16, well inside, and is still refused.
  const std::vector<float> levels(20, -50.0f);
  EXPECT_FALSE(tone_peak_at(levels, 2.93f, 60.0f).found);   // bin 20 + 1 is past the end
  EXPECT_FALSE(tone_peak_at(levels, 2.93f, 47.0f).found);   // upper band ends at bin 21
  EXPECT_TRUE(tone_peak_at(levels, 2.93f, 45.0f).found);    // upper band ends at bin 20
}

TEST(MainsHum, EqualProminenceChoosesSixtyHertz) {
  // 48 kHz, 16384 points. 50 Hz: peak bins 16..18, sides 11..14 and 19..21. 60 Hz: peak
  // bins 19..21, sides 15..17 and 22..24. Peaks of -40 dB at bins 18 and 20, and bins
  // 11..14 at -102.5 dB, give both side means exactly -90 dB: prominence 50 dB each.
  const float bin_width = 48000.0f / 16384.0f;
  std::vector<float> levels(8193, -90.0f);
  levels[18] = -40.0f;
  levels[20] = -40.0f;
  // The 50 Hz side bands include the other peak at bin 20, and these low values make up for it: (4
  // x -102.5 + 2 x -90 - 40) / 7 = -90 dB.
  for (std::size_t i = 11; i <= 14; ++i) levels[i] = -102.5f;
  const ToneProbe fifty = tone_peak_at(levels, bin_width, 50.0f);
  const ToneProbe sixty = tone_peak_at(levels, bin_width, 60.0f);
  // The tie has to be exact, or the next check would test an ordinary win and not the choice
  // between equals.
  ASSERT_EQ(fifty.prominence_db, 50.0f);
  ASSERT_EQ(sixty.prominence_db, 50.0f);
  EXPECT_EQ(mains_hum_in_spectrum(levels, bin_width), std::uint8_t{1});
  // A little more at 50 Hz and 50 Hz wins.
  levels[18] = -39.0f;
  // Bin 18 is a peak bin for 50 Hz but lies outside the 60 Hz side bands, 15 to 17 and 22 to 24.
  // So 50 Hz rises to 51 dB while 60 Hz stays at 50 dB. The result 0 stands for 50 Hz and 1 for 60
  // Hz.
  EXPECT_EQ(mains_hum_in_spectrum(levels, bin_width), std::uint8_t{0});
}

TEST(MainsHum, FoundInRecordings) {
  EXPECT_EQ(find_mains_hum(speech()), std::nullopt);
  EXPECT_EQ(find_mains_hum(with_tone(speech(), 60.0, 0.05)), std::uint8_t{1});
  EXPECT_EQ(find_mains_hum(with_tone(speech(), 50.0, 0.05)), std::uint8_t{0});
  // -85 dB: however prominent, too quiet to count as hum.
  const AudioBuffer quiet_hum =
      with_tone(buffer_of({std::vector<float>(12 * kRate, 0.0f)}, kRate), 60.0,
                std::pow(10.0, -85.0 / 20.0));
  EXPECT_EQ(find_mains_hum(quiet_hum), std::nullopt);
  // 9600 frames: shorter than the transform, no search.
  EXPECT_EQ(find_mains_hum(with_tone(speech(0.2), 60.0, 0.05)), std::nullopt);
}

TEST(RepairChain, FiveItemsOrSixWithHum) {
  const auto clean = repair_chain(std::nullopt, 1);
  EXPECT_EQ(identifiers(clean), (std::vector<std::string_view>{"clicks", "adaptive_noise", "de_esser",
                                                              "equalizer", "match_loudness"}));
  EXPECT_EQ(clean.back().values, (std::vector<float>{-16.0f, -1.0f}));
  const auto hum = repair_chain(std::uint8_t{1}, 3);
  ASSERT_EQ(hum.size(), 6u);
  // Hum removal goes first. Its first value is the mains choice and not a frequency: 1 means 60
  // Hz, and repair_steps() turns it into hertz.
  EXPECT_EQ(hum.front(), (RepairItem{"hum", {1.0f, 6.0f, 30.0f}, true}));
  EXPECT_EQ(hum.back().values, (std::vector<float>{-24.0f, -2.0f}));
  // An index past the list gets the same podcast values as index 1.
  EXPECT_EQ(repair_chain(std::nullopt, 9).back().values, (std::vector<float>{-16.0f, -1.0f}));
  EXPECT_FALSE(clean[0].normalized);  // clicks and de-esser are stored as built
  EXPECT_FALSE(clean[2].normalized);
  EXPECT_TRUE(clean[3].normalized);
}

TEST(RepairChain, StepsComeThroughTheRackConversion) {
  const std::vector<RackStep> steps = repair_steps(repair_chain(std::uint8_t{0}, 3));
  ASSERT_EQ(steps.size(), 6u);
  // Mains choice 0 has become 50 Hz, with 6 harmonics and a Q of 30.
  EXPECT_EQ(steps[0], RackStep(session::Effect(session::HumRemoval{50.0f, 6, 30.0f})));
  EXPECT_EQ(steps[1], RackStep(OfflineOp{OfflineOp::DeClick{5.0f}}));
  EXPECT_EQ(steps[2], RackStep(OfflineOp{OfflineOp::AdaptiveNoiseReduction{10.0f, 1.5f, 0.6f}}));
  EXPECT_EQ(steps[3], RackStep(session::Effect(session::DeEsser{6000.0f, -30.0f, 10.0f})));
  // The values are given by position, so a field added to or moved within session::Equalizer
  // shifts the ones after it.
  session::Equalizer eq{true, 80, 100, 0, 250, -2, 1, 1500, 0, 1, 4000, 2, 1, 8000, 0, false, 16000};
  EXPECT_EQ(steps[4], RackStep(session::Effect(eq)));
  EXPECT_EQ(steps[5], RackStep(OfflineOp{OfflineOp::MatchLoudness{-24.0, -2.0}}));
}

TEST(FixRecordingJob, StoresTheReportOnlyOnSuccess) {
  const auto file = std::make_shared<const AudioBuffer>(with_tone(speech(), 60.0, 0.05));
  std::vector<RackStep> seen;
  const RepairApply quieter = [&](const AudioBuffer& in, std::span<const RackStep> steps) {
    // The steps are copied out because a span does not own what it points to, and they are
    // examined after the job has returned.
    seen.assign(steps.begin(), steps.end());
    AudioBuffer out = in;
    for (auto& channel : out.channels) {
      for (float& x : channel) x *= 0.5f;
    }
    return std::expected<AudioBuffer, base::AudioError>(std::move(out));
  };
  const auto slot = std::make_shared<FixSlot>();
  const auto processed = suggest_repair_job(file, 1, slot, quieter);
  ASSERT_TRUE(processed.has_value());
  ASSERT_EQ(seen.size(), 6u);
  // The 60 Hz tone in the file must reach the callback as a 60 Hz notch at the head of the chain.
  EXPECT_EQ(seen.front(), RackStep(session::Effect(session::HumRemoval{60.0f, 6, 30.0f})));
  ASSERT_TRUE(slot->report.has_value());
  EXPECT_TRUE(slot->report->hum_found);
  ASSERT_TRUE(slot->report->loudness_before && slot->report->loudness_after);
  // Halving each sample is 20 log10(0.5) = -6.02 dB, so this shows that the second loudness was
  // measured on the callback's output and not on the input.
  EXPECT_NEAR(*slot->report->loudness_after, *slot->report->loudness_before - 6.02, 0.1);

  // A new slot, since the first one already holds a report and would hide a wrong store.
  const auto failing_slot = std::make_shared<FixSlot>();
  const auto failed = suggest_repair_job(
      file, 1, failing_slot, [](const AudioBuffer&, std::span<const RackStep>) {
        return std::expected<AudioBuffer, base::AudioError>(
            std::unexpected(base::AudioError::invalid_request("this edit changes the length, so it needs every channel")));
      });
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().text(), "this edit changes the length, so it needs every channel");
  EXPECT_FALSE(failing_slot->report.has_value());
}

TEST(FixRecordingJob, SilenceHasNoLoudnessBefore) {
  // One second is 48000 frames, longer than the 16384-point transform, so the missing hum is not
  // due to a short file.
  const auto file = std::make_shared<const AudioBuffer>(buffer_of({std::vector<float>(kRate, 0.0f)}, kRate));
  const auto slot = std::make_shared<FixSlot>();
  const auto copy = [](const AudioBuffer& in, std::span<const RackStep>) {
    return std::expected<AudioBuffer, base::AudioError>(in);
  };
  ASSERT_TRUE(suggest_repair_job(file, 1, slot, copy).has_value());
  ASSERT_TRUE(slot->report.has_value());
  // Silence has no loudness to report, yet the job succeeds and stores a report with that figure
  // empty.
  EXPECT_FALSE(slot->report->loudness_before.has_value());
  EXPECT_FALSE(slot->report->hum_found);
}

}  // namespace
}  // namespace sound_app::dsp
