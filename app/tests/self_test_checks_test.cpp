/*
 * Checks the table of self-test checks without the real audio code: a set of fake services stands
 * in for encoding, decoding, effects, loudness and sessions. With the default fakes all eight
 * checks pass, and each further test changes one result and compares the failure text. Checks are
 * addressed by their position in the table, so a new order there means new numbers here. The last
 * test covers the tone generator and the peak measurement that the checks are built on.
 */
#include "app/self_test_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "audio/export/emit.h"

namespace sound_app::app {
namespace {

// The services with every operation faked: encoding writes a few bytes and
// decoding gives back `decoded`.
struct FakeServices {
  // The defaults are chosen so that the checks pass; a test changes one field to make a single
  // check fail. This tone is one second at 48000 frames, the length the file checks ask for.
  dsp::AudioBuffer decoded = test_tone(440.0f, 0.5f, 1.0f);
  float limited_peak = 0.5f;
  double loudness = -16.0;
  // At 48000 frames a second this is 20 seconds. Together with the peak of 0.05 it lies exactly on
  // the limits of the mix check.
  std::size_t mix_frames = 960000;
  float mix_peak = 0.05f;
  ReopenedCounts counts{4, 3};

  // Several lambdas keep a pointer to this object, so it must outlive the table and the checks
  // made from it. They read the fields when they run, so a change made after this call still
  // counts.
  SelfTestServices table() {
    SelfTestServices services;
    services.write_compressed_audio = [](base::ByteSink& sink, const dsp::AudioBuffer&,
                                         const audio::ExportFormat&, const audio::ExportMetadata& metadata)
        -> std::expected<void, base::AudioError> {
      EXPECT_TRUE(metadata.dither);
      EXPECT_TRUE(metadata.markers.empty());
      // These three bytes are all that is "encoded", and the header check below expects to be
      // handed exactly that many.
      const std::uint8_t bytes[] = {1, 2, 3};
      return audio::emit(sink, bytes);
    };
    services.check_pcm_header = [](std::span<const std::uint8_t> head, std::uint64_t max_channels)
        -> std::expected<void, base::AudioError> {
      EXPECT_EQ(head.size(), 3u);
      EXPECT_EQ(max_channels, 32u);
      return {};
    };
    // The stream is not read: whatever was written, the answer is `decoded`, so a test controls
    // what seems to come back from the file.
    services.decode_stream = [this](audio::ByteSource&, const std::optional<std::string>&,
                                    const session::AudioLimits&) {
      audio::DecodedAudio audio;
      audio.samples = decoded;
      return std::expected<audio::DecodedAudio, base::AudioError>(std::move(audio));
    };
    services.apply_effect_offline = [this](dsp::AudioBuffer& buffer, const session::Effect& effect,
                                           std::uint64_t, std::uint64_t,
                                           const std::optional<std::vector<std::uint8_t>>&) {
      // A gain in decibels becomes a factor, so 20 dB multiplies by 10. Real gain is needed
      // because the check amplifies before it limits.
      if (const auto* gain = effect.get_if<session::Gain>()) {
        for (auto& channel : buffer.channels) {
          for (float& sample : channel) sample *= std::pow(10.0f, gain->db / 20.0f);
        }
      } else {
        // One sample is set to limited_peak and the rest is held within it, so the measured peak
        // is exactly that value even if the input was quieter.
        buffer.channels.front().front() = limited_peak;
        for (auto& channel : buffer.channels) {
          for (float& sample : channel) sample = std::clamp(sample, -limited_peak, limited_peak);
        }
      }
    };
    services.apply_loudness_match = [](dsp::AudioBuffer&, double target, double ceiling)
        -> std::expected<std::optional<double>, base::AudioError> {
      EXPECT_EQ(target, -16.0);
      EXPECT_EQ(ceiling, -1.0);
      // The reported result is always the target. The check's verdict comes from measure_loudness,
      // which is why changing `loudness` makes it fail.
      return std::optional<double>(target);
    };
    services.measure_loudness = [this](const dsp::AudioBuffer&) {
      dsp::LoudnessReport report;
      report.integrated_lufs = loudness;
      return std::expected<dsp::LoudnessReport, base::AudioError>(report);
    };
    services.attenuate_spectral_region =
        [](dsp::AudioBuffer& buffer, const dsp::SpectralRegion& region, const dsp::SpectralWeight&,
           dsp::SpectralEditMode mode, float, const std::optional<std::vector<bool>>& choice)
        -> std::expected<void, base::AudioError> {
      EXPECT_EQ(mode, dsp::SpectralEditMode::Remove);
      EXPECT_FALSE(choice.has_value());
      for (auto& channel : buffer.channels) {
        // Silences the whole time range on all channels, not just the region's band, which is
        // enough for a check that looks for a tone having gone.
        std::fill(channel.begin() + region.start, channel.begin() + region.end, 0.0f);
      }
      return {};
    };
    services.synth_demo_voice = [](std::uint32_t, double, float) {
      // Ten silent frames are enough, since the loudness is not measured from them.
      return std::expected<dsp::AudioBuffer, base::AudioError>(dsp::AudioBuffer::silent(48000, 1, 10));
    };
    services.mix_demo_session = [this](const std::filesystem::path& folder) {
      EXPECT_TRUE(std::filesystem::is_directory(folder));
      EXPECT_TRUE(folder.filename().string().starts_with("sound-selftest-session-"));
      dsp::AudioBuffer mix = dsp::AudioBuffer::silent(48000, 2, mix_frames);
      // The peak is negative and on the second channel, so the check has to take absolute values
      // and look beyond the first channel. An empty mix has no sample to set.
      if (mix_frames > 0) mix.channels[1][mix_frames / 2] = -mix_peak;
      return std::expected<dsp::AudioBuffer, std::string>(std::move(mix));
    };
    services.reopen_demo_session = [this](const std::filesystem::path& folder) {
      EXPECT_TRUE(folder.filename().string().starts_with("sound-selftest-project-"));
      return std::expected<ReopenedCounts, std::string>(counts);
    };
    return services;
  }
};

// The failure text of one check (by its position), "" when it passed.
std::string outcome(FakeServices& fakes, std::size_t index) {
  // The table is built anew for each call, and the temporary list lives to the end of this
  // statement, so the check is still there while it runs.
  const CheckResult result = self_test_checks(fakes.table()).at(index).run();
  return result ? std::string() : result.error();
}

TEST(SelfTestChecksTest, TheTableHasTheEightChecksInOrder) {
  FakeServices fakes;
  const std::vector<SelfTestCheck> checks = self_test_checks(fakes.table());
  std::vector<std::string_view> names;
  for (const SelfTestCheck& check : checks) names.push_back(check.name);
  EXPECT_EQ(names, (std::vector<std::string_view>{
                       "WAV 24-bit save and open", "FLAC save and open", "Opus save and open",
                       "Amplify and limiter", "Match loudness to the podcast target",
                       "Remove a tone in the spectrum", "Mix the demo session", "Save and open a session"}));
  for (std::size_t i = 0; i < checks.size(); ++i) {
    EXPECT_EQ(outcome(fakes, i), "") << checks[i].name;
  }
}

TEST(SelfTestChecksTest, EachCheckFailsAtItsBoundaryWithItsText) {
  struct Row {
    const char* what;
    std::size_t check;
    std::function<void(FakeServices&)> change;
    std::string expected;
  };
  // The limits themselves pass and the next value fails. The limiter may reach 0.50699067 but not
  // the next float. A loudness of -15.5 is 0.5 from the target of -16 and passes, while -16.7 is
  // 0.7 away, beyond the tolerance of 0.6.
  const std::vector<Row> rows = {
      {"opus one frame short, its loud peak unread", 2,
       [](FakeServices& f) {
         // A peak of 0.9 would fail as well, but only the length is reported, so the length is
         // compared first and ends the check. One second is 48000 frames, and dropping one leaves
         // 47999.
         f.decoded = test_tone(440.0f, 0.9f, 1.0f);
         for (auto& c : f.decoded.channels) c.pop_back();
       },
       "length: 47999 instead of 48000"},
      {"opus peak off", 2, [](FakeServices& f) { f.decoded = test_tone(440.0f, 0.4f, 1.0f); },
       "peak: 0.4 instead of 0.5"},
      {"wav one frame long", 0,
       [](FakeServices& f) {
         for (auto& c : f.decoded.channels) c.push_back(0.0f);
       },
       "length: 48001 instead of 48000"},
      {"wav samples off", 0,
       [](FakeServices& f) { f.decoded.channels[0][100] += 0.5f; },
       "largest difference: 0.5 instead of 0"},
      {"mono comes back", 1, [](FakeServices& f) { f.decoded.channels.pop_back(); },
       "1 channels came back"},
      {"limiter at the ceiling", 3, [](FakeServices& f) { f.limited_peak = 0.50699067f; }, ""},
      {"limiter one float above", 3,
       [](FakeServices& f) { f.limited_peak = std::nextafter(0.50699067f, 1.0f); },
       "the limiter let 0.50699073 through"},
      {"loudness within 0.6", 4, [](FakeServices& f) { f.loudness = -15.5; }, ""},
      {"loudness off", 4, [](FakeServices& f) { f.loudness = -16.7; }, "loudness: -16.7 instead of -16"},
      {"mix at the limits", 6, [](FakeServices&) {}, ""},
      {"mix one frame short", 6, [](FakeServices& f) { f.mix_frames = 959999; },
       "the mix is 959999 frames, peak 0.05"},
      {"mix too quiet", 6, [](FakeServices& f) { f.mix_peak = 0.04f; }, "the mix is 960000 frames, peak 0.04"},
      {"two markers", 7, [](FakeServices& f) { f.counts = {4, 2}; }, "4 tracks and 2 markers came back"},
      {"a single file", 7, [](FakeServices& f) { f.counts = {0, 0}; }, "0 tracks and 0 markers came back"},
  };
  for (const Row& row : rows) {
    // Each row starts from fresh defaults, so a change cannot leak into the next one.
    FakeServices fakes;
    row.change(fakes);
    EXPECT_EQ(outcome(fakes, row.check), row.expected) << row.what;
  }
}

TEST(SelfTestChecksTest, AToneThatStaysOrAResultTooShortToMeasureFails) {
  FakeServices fakes;
  SelfTestServices services = fakes.table();
  // Reports success but leaves the samples alone, so the check must notice by measuring that the
  // tone is still there.
  services.attenuate_spectral_region = [](dsp::AudioBuffer&, const dsp::SpectralRegion&,
                                          const dsp::SpectralWeight&, dsp::SpectralEditMode, float,
                                          const std::optional<std::vector<bool>>&) {
    return std::expected<void, base::AudioError>();
  };
  const CheckResult stayed = self_test_checks(services)[5].run();
  ASSERT_FALSE(stayed);
  // Only the first digits are compared, which leaves room for rounding in the measured level.
  EXPECT_TRUE(stayed.error().starts_with("the tone stayed at 0.28")) << stayed.error();
  services.attenuate_spectral_region = [](dsp::AudioBuffer& buffer, const dsp::SpectralRegion&,
                                          const dsp::SpectralWeight&, dsp::SpectralEditMode, float,
                                          const std::optional<std::vector<bool>>&) {
    // With no channels left there is nothing to measure and the level is NaN. Since NaN is neither
    // above nor below a limit, this makes sure that it counts as a failure and not as silence.
    buffer.channels.clear();
    return std::expected<void, base::AudioError>();
  };
  EXPECT_EQ(self_test_checks(services)[5].run().error(), "the tone stayed at NaN");
}

TEST(SelfTestChecksTest, AServiceErrorBecomesTheFailureText) {
  FakeServices fakes;
  SelfTestServices services = fakes.table();
  // The fakes return two kinds of error: an AudioError is turned into text with its "damaged audio
  // data: " prefix, while a string error is passed on unchanged.
  services.check_pcm_header = [](std::span<const std::uint8_t>, std::uint64_t) {
    return std::expected<void, base::AudioError>(std::unexpected(base::AudioError::damaged("no data chunk")));
  };
  services.mix_demo_session = [](const std::filesystem::path&) {
    return std::expected<dsp::AudioBuffer, std::string>(std::unexpected(std::string("2 sounds were not found")));
  };
  const std::vector<SelfTestCheck> checks = self_test_checks(services);
  EXPECT_EQ(checks[0].run().error(), "damaged audio data: no data chunk");
  EXPECT_EQ(checks[6].run().error(), "2 sounds were not found");
}

TEST(SelfTestChecksTest, WithoutAnyServiceEveryCheckFailsNamingWhatIsMissing) {
  const std::vector<SelfTestCheck> checks = self_test_checks(SelfTestServices{});
  // A check stops at the first service it lacks, so the three file checks all name the encoder.
  // The last two name render_session_range and open_session_file, not the table's own fields
  // mix_demo_session and reopen_demo_session.
  const std::vector<std::string> expected = {
      "write_compressed_audio", "write_compressed_audio", "write_compressed_audio",
      "apply_effect_offline",   "synth_demo_voice",       "attenuate_spectral_region",
      "render_session_range",   "open_session_file",
  };
  // The loop indexes `expected` by the position of the check, so different sizes must stop the
  // test here.
  ASSERT_EQ(checks.size(), expected.size());
  for (std::size_t i = 0; i < checks.size(); ++i) {
    const CheckResult result = checks[i].run();
    ASSERT_FALSE(result) << checks[i].name;
    EXPECT_EQ(result.error(), expected[i] + " is not part of this build yet");
  }
}

TEST(TestToneTest, HoldsTheSameSineOnBothChannels) {
  const dsp::AudioBuffer tone = test_tone(440.0f, 0.5f, 0.5f);
  ASSERT_EQ(tone.channels.size(), 2u);
  // Half a second at 48000 frames a second.
  EXPECT_EQ(tone.frames(), 24000u);
  EXPECT_EQ(tone.sample_rate, 48000u);
  EXPECT_EQ(tone.channels[0], tone.channels[1]);
  EXPECT_EQ(tone.channels[0][0], 0.0f);
  // The sine starts at 0 and frame 1 is one step of 440 × 2π / 48000, about 0.0576 radians, which
  // gives roughly 0.0288 at an amplitude of 0.5.
  EXPECT_FLOAT_EQ(tone.channels[0][1], std::sin(440.0f * 6.2831855f / 48000.0f) * 0.5f);
  // A negative duration gives an empty tone and must not turn into a huge unsigned frame count.
  EXPECT_EQ(test_tone(440.0f, 0.5f, -1.0f).frames(), 0u);
  EXPECT_EQ(peak_of(dsp::AudioBuffer{}), 0.0f);
  dsp::AudioBuffer with_nan = dsp::AudioBuffer::silent(48000, 1, 2);
  // The NaN is passed over and the sign dropped, so -0.25 gives a peak of 0.25.
  with_nan.channels[0] = {std::nanf(""), -0.25f};
  EXPECT_EQ(peak_of(with_nan), 0.25f);
}

}  // namespace
}  // namespace sound_app::app
