#include "dsp/analysis/level_bytes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <utility>
#include <vector>

namespace sound_app::dsp {
namespace {

using Bin = std::complex<float>;

// Every bin gives the formula's byte, one at a time and in runs: random bins over the whole
// range of levels, bins a few units of the last place around every step of the level, and
// values that are not numbers.
TEST(LevelBytesTest, EveryBinGivesTheFormulasByte) {
  struct Settings {
    float scale;
    float floor_db;
  };
  const float kInfinity = std::numeric_limits<float>::infinity();
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  // The spectrogram's own; steep and gentle slopes; one just gentle enough for the vector
  // form and one just too steep for it; thresholds that cannot be used.
  for (const Settings s : {Settings{1.0f / 512.0f, -110.0f}, Settings{1.0f, -60.0f}, Settings{3.0f, -140.0f},
                           Settings{1.0f / 512.0f, -50.0f}, Settings{1.0f / 512.0f, -46.0f},
                           Settings{1.0f / 512.0f, -20.0f}, Settings{1e-30f, -110.0f}}) {
    SCOPED_TRACE(testing::Message() << "scale " << s.scale << ", floor " << s.floor_db);
    std::vector<Bin> bins;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> decades(-12.0f, 6.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    for (int i = 0; i < 200000; ++i) bins.push_back(std::polar(std::pow(10.0f, decades(random)), angle(random)));
    // Around each step: the modulus where the byte changes, then every float within 64 units
    // of the last place of it.
    for (float modulus = 1e-9f; modulus < 1e7f; modulus *= 1.001f) {
      const std::uint8_t below = LevelBytes::exact(modulus, s.scale, s.floor_db);
      std::uint32_t low = std::bit_cast<std::uint32_t>(modulus);
      std::uint32_t high = std::bit_cast<std::uint32_t>(modulus * 1.001f);
      if (LevelBytes::exact(std::bit_cast<float>(high), s.scale, s.floor_db) == below) continue;
      while (high - low > 1) {
        const std::uint32_t middle = low + (high - low) / 2;
        (LevelBytes::exact(std::bit_cast<float>(middle), s.scale, s.floor_db) == below ? low : high) = middle;
      }
      for (std::uint32_t bits = high - 64; bits <= high + 64; ++bits) {
        bins.emplace_back(std::bit_cast<float>(bits), 0.0f);
        bins.push_back(std::polar(std::bit_cast<float>(bits), 0.7f));
      }
    }
    for (const Bin bin : {Bin(0, 0), Bin(-0.0f, 0), Bin(1e-40f, 1e-40f), Bin(kNaN, 0), Bin(0, kNaN), Bin(kInfinity, kNaN),
                          Bin(kInfinity, 0), Bin(-kInfinity, 1), Bin(3e38f, 3e38f), Bin(1e20f, 0)}) {
      bins.insert(bins.end(), 9, bin);  // a run the width of a vector and more
    }
    const LevelBytes level_of(s.scale, s.floor_db);
    std::vector<std::uint8_t> expected(bins.size());
    for (std::size_t i = 0; i < bins.size(); ++i) {
      expected[i] = LevelBytes::exact(bins[i], s.scale, s.floor_db);
      ASSERT_EQ(level_of(bins[i]), expected[i]) << bins[i].real() << " " << bins[i].imag();
    }
    // Whole, and from odd starts for odd lengths, so that runs end inside a vector.
    for (const auto& [start, length] : {std::pair<std::size_t, std::size_t>{0, bins.size()}, {3, 1025}, {1, 70}, {5, 7}}) {
      std::vector<std::uint8_t> written(length, 0x5a);
      level_of.write(std::span(bins).subspan(start, length), written);
      for (std::size_t i = 0; i < length; ++i) {
        ASSERT_EQ(written[i], expected[start + i]) << bins[start + i].real() << " " << bins[start + i].imag() << " at " << start + i;
      }
    }
  }
}

}  // namespace
}  // namespace sound_app::dsp
