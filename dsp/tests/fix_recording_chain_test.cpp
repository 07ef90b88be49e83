// Fix my recording end to end, with a stand-in for the document's edit operation that
// follows its rules on a whole buffer: effects through apply_effect_offline with the
// channel choice, other steps on a copy of the chosen channels, length-changing steps
// refused for a partial choice.

#include <gtest/gtest.h>

#include <variant>

#include "dsp/analysis/spectrum.h"
#include "dsp/offline/demo_voice.h"
#include "dsp/offline/effect_offline.h"
#include "dsp/offline/fix_recording.h"
#include "dsp/offline/offline_operation.h"
#include "dsp/tests/signals.h"

namespace sound_app::dsp {
namespace {

// The lambda holds its own copy of the choice, because it is called after this function has
// returned.
RepairApply stand_in_apply(std::vector<std::uint8_t> choice) {
  return [choice](const AudioBuffer& file, std::span<const RackStep> steps)
             -> std::expected<AudioBuffer, base::AudioError> {
    // Steps run on a copy, so a step that fails halfway leaves the caller's buffer as it was.
    AudioBuffer out = file;
    // A choice is partial only if there are several channels and one of them is left out: {1, 0}
    // on stereo is partial, {1, 1} is not, and a mono buffer ignores the choice.
    const bool partial = out.channels.size() > 1 &&
                         std::find(choice.begin(), choice.end(), 0) != choice.end();
    for (const RackStep& step : steps) {
      if (const auto* effect = std::get_if<session::Effect>(&step)) {
        apply_effect_offline(out, *effect, 0, out.frames(),
                             partial ? std::optional(choice) : std::nullopt);
        continue;
      }
      const OfflineOp& op = std::get<OfflineOp>(step);
      // Channels of one buffer share a length, so changing some of them alone would leave the
      // buffer uneven.
      if (partial && op.changes_length()) {
        return std::unexpected(base::AudioError::invalid_request(
            "this edit changes the length, so it needs every channel"));
      }
      AudioBuffer chosen{{}, out.sample_rate};
      for (std::size_t c = 0; c < out.channels.size(); ++c) {
        if (!partial || choice[c] != 0) chosen.channels.push_back(out.channels[c]);
      }
      if (auto done = apply_offline_operation(chosen, op, nullptr); !done) {
        return std::unexpected(done.error());
      }
      // Results go back in the order in which they were collected, and next advances only on a
      // chosen channel. With {0, 1}, channel 0 is skipped and channel 1 takes chosen.channels[0].
      for (std::size_t c = 0, next = 0; c < out.channels.size(); ++c) {
        if (!partial || choice[c] != 0) out.channels[c] = std::move(chosen.channels[next++]);
      }
    }
    return out;
  };
}

AudioBuffer recording(bool hum) {
  AudioBuffer voice = synth_demo_voice(8, 12.0, 110.0f).value();
  std::vector<float> left = voice.channels[0];
  if (hum) {
    const auto tone = testing::sine(60.0, 0.03, 48000, left.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] += tone[i];
  }
  // Both channels get the same signal, hum included, so an untouched channel still holds the hum
  // that was removed from the other.
  return testing::buffer_of({left, left}, 48000);
}

TEST(FixRecordingChain, CleanSpeechReachesTheTarget) {
  const auto slot = std::make_shared<FixSlot>();
  // Target 3 is -24 LUFS, the figure expected below.
  const auto fixed = suggest_repair_job(std::make_shared<const AudioBuffer>(recording(false)), 3,
                                        slot, stand_in_apply({1, 1}));
  ASSERT_TRUE(fixed.has_value());
  ASSERT_TRUE(slot->report.has_value());
  EXPECT_FALSE(slot->report->hum_found);
  ASSERT_TRUE(slot->report->loudness_after.has_value());
  EXPECT_NEAR(*slot->report->loudness_after, -24.0, 0.5);
  // None of the suggested steps may change the length: 12 s at 48 kHz stay 576000 frames.
  EXPECT_EQ(fixed->frames(), 12u * 48000u);
}

TEST(FixRecordingChain, HumIsRemovedAndOnlyChosenChannelsChange) {
  const AudioBuffer original = recording(true);
  const auto slot = std::make_shared<FixSlot>();
  const auto fixed = suggest_repair_job(std::make_shared<const AudioBuffer>(original), 1, slot,
                                        stand_in_apply({1, 0}));
  ASSERT_TRUE(fixed.has_value());
  ASSERT_TRUE(slot->report && slot->report->hum_found);
  // Compared sample by sample, since a channel outside the choice must not even be rounded.
  EXPECT_EQ(fixed->channels[1], original.channels[1]);
  // The 60 Hz peak stands out far less than before (the loudness match lifts it again).
  const float bin_width = 48000.0f / 16384.0f;
  const ToneProbe after =
      tone_peak_at(spectrum_db({fixed->channels[0]}, 16384).value(), bin_width, 60.0f);
  const ToneProbe before =
      tone_peak_at(spectrum_db({original.channels[0]}, 16384).value(), bin_width, 60.0f);
  // Prominence is measured against the neighbouring bins, so a gain over the whole channel moves
  // peak and surroundings alike and cancels out. The 20 dB drop therefore comes from the notch and
  // not from the loudness step.
  EXPECT_LT(after.prominence_db, before.prominence_db - 20.0f);
}

}  // namespace
}  // namespace sound_app::dsp
