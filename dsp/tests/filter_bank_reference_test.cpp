// The filter bank's output for fixed designs and signals, pinned by BLAKE3
// digests of the samples: however the cascade is computed, every sample
// must stay what it was.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/blake3.h"
#include "dsp/effects/effect_factory.h"
#include "dsp/effects/filter_bank_processor.h"
#include "dsp/tests/effect_test_support.h"

namespace sound_app::dsp {
namespace {

using session::Effect;

// A sweep over noise from the raw output of a fixed generator, a different
// mix in each channel.
ChannelList test_signal(std::size_t channels, std::size_t frames, double rate) {
  // The C++ standard fixes this generator's raw output, while its distributions may differ between
  // libraries, so the digests can rely only on the raw values.
  std::mt19937 random(5);
  ChannelList out(channels, std::vector<float>(frames));
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    // The phase grows with the square of time, so the frequency at time t is 30 + 8000t Hz. At 48
    // kHz the 20000 frames last about 0.42 s and reach roughly 3360 Hz.
    const double sweep = std::sin(2 * M_PI * (30.0 + 4000.0 * t) * t);
    for (std::size_t c = 0; c < channels; ++c) {
      // Scales a 32-bit draw to -0.5 up to just under 0.5. Each channel takes its own draw within
      // a frame, so changing the channel count or the loop order changes the noise everywhere.
      const double noise = static_cast<double>(random()) * 0x1p-32 - 0.5;
      out[c][i] = static_cast<float>(0.5 * sweep / static_cast<double>(c + 1) + 0.3 * noise);
    }
  }
  return out;
}

// Hashes the raw float bytes of one channel after another, so a difference in the last bit of a
// single sample changes the digest.
std::string hex_digest(const ChannelList& channels) {
  base::Blake3Hasher hasher;
  for (const auto& channel : channels) {
    hasher.update(std::span(reinterpret_cast<const std::uint8_t*>(channel.data()), channel.size() * sizeof(float)));
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : hasher.finalize()) {
    // The high half of each byte comes first, in lower case, to match the reference strings.
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

struct ReferenceCase {
  std::string name;
  Effect design;
  std::size_t channels;
  float rate;
  std::string blake3;
};

TEST(FilterBankReference, EverySampleIsWhatItAlwaysWas) {
  // Every band is moved off zero and both switches are on, so the whole cascade shapes the output.
  session::Equalizer equalizer;
  equalizer.high_pass = true;
  equalizer.low_pass = true;
  equalizer.low_shelf_db = 4.0F;
  equalizer.band1_db = -6.0F;
  equalizer.band2_db = 3.0F;
  equalizer.band2_q = 4.0F;
  equalizer.band3_db = -2.0F;
  equalizer.high_shelf_db = 5.0F;
  session::GraphicEq graphic{3.0F, -2.0F, 1.0F, 6.0F, -6.0F, 2.0F, -3.0F, 4.0F, -1.0F, 5.0F};
  session::HumRemoval hum;
  hum.harmonics = 20;
  hum.mains_hz = 60.0F;
  session::Filter steep_band{session::FilterKind::BandPass, 700.0F, 2.0F, true};
  const std::vector<ReferenceCase> cases = {
      {"remove_dc_mono", Effect(session::RemoveDc{}), 1, 44100.0F, "d287107bdc021f4b701f79a519835a5c17a3f9eaa4a11be9b15191b54cf3d8e8"},
      {"equalizer_stereo", Effect(equalizer), 2, 48000.0F, "df645495fd225d2933b00b656f7caa462b9bdb19747e6293510d4291be6946ab"},
      {"equalizer_three_channels", Effect(equalizer), 3, 44100.0F, "10681dfaa3355b4349a4d00809294f2a00d4caf8406f295eb117c095cc05ab9b"},
      {"graphic_eq_stereo", Effect(graphic), 2, 44100.0F, "b6d43e26921cba3df4f5e005258b5b503123635336152894fdea5230cfe06acd"},
      {"hum_removal_stereo", Effect(hum), 2, 48000.0F, "6f136a77e4939378ab9feb5880b4ef03849ad4eef3cd0172e946fc27dbb8f11f"},
      {"hum_removal_mono", Effect(hum), 1, 96000.0F, "cc719d358c7de63b65c9088c4d23e120217b7ea01558ace7d57aa45bc4b36f63"},
      {"steep_band_pass_eight_channels", Effect(steep_band), 8, 48000.0F, "88149335ad9a8a96eed65bdfe4811c59a23b9def9a7fdf9f52c414d96e468497"},
  };
  // Calls of uneven lengths, so that the state carries across them.
  const std::vector<std::size_t> lengths = {1, 255, 1024, 7, 3000, 4096};
  for (const ReferenceCase& reference : cases) {
    // Each case gets a new processor, because filter state left over from another case would
    // change the samples.
    FilterBankProcessor processor(sanitized_effect(reference.design), reference.rate);
    ChannelList samples = test_signal(reference.channels, 20000, reference.rate);
    testing::run_split(processor, samples, lengths);
    EXPECT_EQ(hex_digest(samples), reference.blake3) << reference.name;
  }
}

}  // namespace
}  // namespace sound_app::dsp
