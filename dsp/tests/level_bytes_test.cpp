#include "dsp/analysis/level_bytes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <random>

namespace sound_app::dsp {
namespace {

using Bin = std::complex<float>;

// Every bin gives the formula's byte: random bins over the whole range of levels, bins a few
// units of the last place around every step of the level, and values that are not numbers.
TEST(LevelBytesTest, EveryBinGivesTheFormulasByte) {
  struct Settings {
    float scale;
    float floor_db;
  };
  const float kInfinity = std::numeric_limits<float>::infinity();
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  for (const Settings s : {Settings{1.0f / 512.0f, -110.0f}, Settings{1.0f, -60.0f}, Settings{3.0f, -140.0f},
                           Settings{1.0f / 512.0f, -20.0f}, Settings{1e-30f, -110.0f}}) {
    const LevelBytes level_of(s.scale, s.floor_db);
    const auto expect_formula = [&](Bin bin) {
      ASSERT_EQ(level_of(bin), LevelBytes::exact(bin, s.scale, s.floor_db))
          << bin.real() << " " << bin.imag() << " at scale " << s.scale << ", floor " << s.floor_db;
    };
    std::mt19937 random(11);
    std::uniform_real_distribution<float> decades(-12.0f, 6.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    for (int i = 0; i < 200000; ++i) {
      const float modulus = std::pow(10.0f, decades(random));
      expect_formula(std::polar(modulus, angle(random)));
    }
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
        expect_formula(Bin(std::bit_cast<float>(bits), 0.0f));
        expect_formula(std::polar(std::bit_cast<float>(bits), 0.7f));
      }
    }
    for (const Bin bin : {Bin(0, 0), Bin(-0.0f, 0), Bin(1e-40f, 1e-40f), Bin(kNaN, 0), Bin(0, kNaN), Bin(kInfinity, kNaN),
                          Bin(kInfinity, 0), Bin(-kInfinity, 1), Bin(3e38f, 3e38f), Bin(1e20f, 0)}) {
      expect_formula(bin);
    }
  }
}

}  // namespace
}  // namespace sound_app::dsp
