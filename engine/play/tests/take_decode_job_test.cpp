/*
 * Checks that a take's WAV file is read back with its samples and its integrated loudness, using
 * files built byte by byte so that the expected numbers can be worked out.
 */
#include "engine/play/take_decode_job.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "base/testing/temp_folder.h"

namespace sound_app::editor::play {
namespace {

void put32(std::string& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((value >> shift) & 0xff));
}
void put16(std::string& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<char>(value & 0xff));
  bytes.push_back(static_cast<char>(value >> 8));
}

// Ten seconds of a 1 kHz sine at half scale in both channels, as a float WAV.
std::string stereo_sine_wav() {
  constexpr std::uint32_t kRate = 48000;
  constexpr std::uint32_t kFrames = 10 * kRate;
  std::string bytes = "RIFF";
  // 36 is the 44-byte header less the 8 bytes of RIFF tag and size. A frame is two 4-byte samples,
  // hence the 8.
  put32(bytes, 36 + kFrames * 8);
  bytes += "WAVEfmt ";
  put32(bytes, 16);
  // Format 3 marks IEEE float samples in a WAV header.
  put16(bytes, 3);
  put16(bytes, 2);
  put32(bytes, kRate);
  put32(bytes, kRate * 8);
  put16(bytes, 8);
  put16(bytes, 32);
  bytes += "data";
  put32(bytes, kFrames * 8);
  for (std::uint32_t i = 0; i < kFrames; ++i) {
    const float sample = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 1000.0 * i / kRate));
    std::uint32_t bits = 0;
    std::memcpy(&bits, &sample, sizeof bits);
    put32(bytes, bits);
    put32(bytes, bits);
  }
  return bytes;
}

TEST(TakeDecodeJob, ReadsTheTakeBackWithItsIntegratedLoudness) {
  base::testing::TempFolder folder;
  base::testing::write_file(folder / "take.wav", stereo_sine_wav());
  const auto decoded = take_decode_job(folder / "take.wav");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->file.samples.channels.size(), 2u);
  EXPECT_EQ(decoded->file.samples.channels[0].size(), 480000u);
  ASSERT_TRUE(decoded->measured);
  // Each channel has a mean square of 0.5² / 2 = 0.125; the two add up to 0.25, which is about -6
  // dB.
  EXPECT_NEAR(decoded->loudness, -6.0, 0.3);  // a half-scale sine in both channels

  // Keeps the 44 header bytes and puts 480,000 × 8 = 3,840,000 zero bytes in place of the samples,
  // so the sizes in the header still hold. Silence is read back without a loudness.
  base::testing::write_file(folder / "silent.wav", std::string(stereo_sine_wav()).replace(44, std::string::npos, 3840000, '\0'));
  const auto silent = take_decode_job(folder / "silent.wav");
  ASSERT_TRUE(silent);
  EXPECT_FALSE(silent->measured);

  EXPECT_FALSE(take_decode_job(folder / "missing.wav"));
}

}  // namespace
}  // namespace sound_app::editor::play
