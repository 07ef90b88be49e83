/*
 * Checks to_target_frames against a table of exact results, covering rounding, products wider than
 * 64 bits, saturation and zero rates.
 */
#include "engine/frames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace sound_app::engine {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
// Times 48000 this no longer fits 64 bits, yet converted from 44100 to 48000 the result still
// does, so these rows tell a wide product from early saturation.
constexpr std::uint64_t k2p63 = std::uint64_t{1} << 63;

TEST(ToTargetFrames, CarriesFramesBetweenRates) {
  struct Row {
    std::uint64_t frames;
    std::uint32_t source;
    std::uint32_t target;
    std::uint64_t expected;
  };
  const Row rows[] = {
      {44100, 44100, 48000, 48000},
      {100, 44100, 48000, 108},
      {12345, 48000, 48000, 12345},
      {kMax, 48000, 48000, kMax},
      {1, 48000, 44100, 0},            // rounded down
      {k2p63, 48000, 24000, k2p63 / 2},  // no overflow in the product
      {k2p63 - 1, 44100, 48000, 10039044393855538293u},
      {k2p63 + 12345, 44100, 48000, 10039044393855551731u},
      {kMax, 44100, 48000, kMax},  // past the u64 range: saturates
      {k2p63 / 2, 44100, 88200, k2p63},
      {kMax, 1, 2, kMax},
      {1000, 0, 0, 1000},  // both taken as 1
      {7, 0, 3, 21},
      {7, 3, 0, 2},
  };
  for (const Row& row : rows) {
    // EXPECT lets the remaining rows run after a mismatch, and the message names the failing one.
    EXPECT_EQ(to_target_frames(row.frames, row.source, row.target), row.expected)
        << row.frames << " " << row.source << " -> " << row.target;
  }
}

}  // namespace
}  // namespace sound_app::engine
