// Every operation that splits its work over the thread pool gives the same bits whether
// the pool has one thread or eight.

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cstring>
#include <functional>

#include "dsp/analysis/loudness_report.h"
#include "dsp/analysis/short_noises.h"
#include "dsp/analysis/spectral_region.h"
#include "dsp/analysis/spectrogram.h"
#include "dsp/analysis/spectrum.h"
#include "dsp/noise/declick.h"
#include "dsp/noise/spectral_noise_reduction.h"
#include "dsp/tests/signals.h"

namespace sound_app::dsp {
namespace {

using testing::buffer_of;

// Built afresh for each run, since some operations change the buffer in place. The comparison
// relies on each call giving the same samples.
AudioBuffer fixture() {
  std::vector<float> left = testing::white_noise(0.002, 3 * 48000, 3);
  std::vector<float> right = testing::sine(700.0, 0.4, 48000, 3 * 48000);
  // Mixed in before the clicks are added, so the right channel carries the noise but not the
  // clicks. The modulo wraps the sevenfold index back into the channel.
  for (std::size_t i = 0; i < right.size(); ++i) right[i] += left[(i * 7) % left.size()] * 0.2f;
  const std::vector<float> burst = testing::white_noise(0.6, 96, 4);
  // Eight bursts of 96 frames (2 ms), starting at 1000, 21000 and so on up to 141000; the bound
  // keeps the last one inside the 144000 frames.
  for (std::size_t at = 1000; at + 96 < left.size(); at += 20000) {  // clicks
    for (std::size_t i = 0; i < 96; ++i) left[at + i] += burst[i];
  }
  return buffer_of({left, right, testing::white_noise(0.3, 3 * 48000, 9)}, 48000);
}

// What each operation produces, as bytes to compare.
using Run = std::function<std::vector<float>()>;

// Joins the channels end to end so that one comparison covers them all.
std::vector<float> flatten(const ChannelList& channels) {
  std::vector<float> out;
  for (const auto& channel : channels) out.insert(out.end(), channel.begin(), channel.end());
  return out;
}

std::vector<std::pair<const char*, Run>> operations() {
  return {
      {"measure_loudness",
       [] {
         const LoudnessReport r = measure_loudness(fixture()).value();
         std::vector<float> out = r.dc_offset;
         // Reading integrated_lufs requires a value, so the fixture must stay loud enough to be
         // measured.
         out.insert(out.end(), {r.peak_db, r.true_peak_dbtp, r.rms_db, r.clipped_percent,
                                static_cast<float>(*r.integrated_lufs)});
         return out;
       }},
      {"spectrum_db", [] { return spectrum_db(fixture().channels, 4096).value(); }},
      {"reduce_noise_adaptive",
       [] {
         AudioBuffer b = fixture();
         EXPECT_TRUE(reduce_noise_adaptive(b, 12.0f, 1.5f, 0.5f, 0.0f).has_value());
         return flatten(b.channels);
       }},
      {"declick and declip",
       [] {
         AudioBuffer b = fixture();
         declick_channels(b, 6.0f);
         // Declip works on what declick left, so a difference from either step shows up in the
         // result.
         declip_channels(b, 0.3f);
         return flatten(b.channels);
       }},
      {"attenuate_spectral_region",
       [] {
         AudioBuffer b = fixture();
         // The callback returns a constant and holds no state, so the order in which threads call
         // it cannot matter.
         EXPECT_TRUE(attenuate_spectral_region(
                         b, {30000, 90000, 300, 3000}, [](std::uint64_t, float) { return 0.7f; },
                         SpectralEditMode::Repair, 0.0f, std::nullopt)
                         .has_value());
         return flatten(b.channels);
       }},
      {"spectrogram_columns",
       [] {
         const Stft stft = Stft::create(2048, 512).value();
         const AudioBuffer b = fixture();
         // 256 columns of 2048 / 2 + 1 = 1025 bins, one byte each.
         std::vector<std::uint8_t> bytes(256 * 1025, 0);
         spectrogram_columns(bytes, 1025, b.channels[1], stft, 0, 1.0f / 512.0f, -110.0f);
         // Each byte value from 0 to 255 has an exact float, so widening hides no difference.
         return std::vector<float>(bytes.begin(), bytes.end());
       }},
      {"find_short_noises_job",
       [] {
         std::vector<float> out;
         // The clicks stand out in the first channel alone.
         auto clicks = std::make_shared<AudioBuffer>(fixture());
         clicks->channels.resize(1);
         for (const AnalysisHit& hit : find_short_noises_job(clicks)) {
           // A float holds whole numbers exactly up to 16777216, far beyond the fixture's 144000
           // frames.
           out.insert(out.end(), {static_cast<float>(hit.start), static_cast<float>(hit.end),
                                  hit.low_hz, hit.high_hz});
         }
         return out;
       }},
  };
}

TEST(ThreadCount, OneAndEightThreadsGiveTheSameBits) {
  for (const auto& [name, run] : operations()) {
    std::vector<float> single;
    {
      // The limit lasts as long as this object. It must be gone before the second run, because the
      // lowest of several live limits applies and would hold that run to one thread too.
      const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
      single = run();
    }
    std::vector<float> eight;
    {
      const tbb::global_control many(tbb::global_control::max_allowed_parallelism, 8);
      eight = run();
    }
    // Two empty results would compare equal and prove nothing.
    ASSERT_FALSE(single.empty()) << name;
    // Must stop the test on a mismatch, as memcmp below reads the same number of bytes from both.
    ASSERT_EQ(single.size(), eight.size()) << name;
    // Compares bits, not values: 0.0 and -0.0 count as different, and identical NaNs as equal.
    EXPECT_EQ(std::memcmp(single.data(), eight.data(), single.size() * sizeof(float)), 0) << name;
  }
}

}  // namespace
}  // namespace sound_app::dsp
