/*
 * Checks a ring of floats with one writer and one reader end, both made by make_sample_ring.
 * Blocks go in and out whole or not at all, and while nothing is moving the free space and the
 * waiting samples add up to the capacity. Most tests work both ends from one thread to pin down
 * the positions, the wrap and the ownership; the last one runs the ends on two threads at once.
 * The samples count upwards, so a lost, repeated or misplaced one shows up as a wrong value.
 */
#include "engine/sample_ring.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <numeric>
#include <thread>
#include <vector>

namespace sound_app::engine {
namespace {

std::vector<float> counting(float from, std::size_t count) {
  std::vector<float> samples(count);
  std::iota(samples.begin(), samples.end(), from);
  return samples;
}

TEST(SampleRing, MovesWholeBlocksOrNothing) {
  auto [writer, reader] = make_sample_ring(10);
  EXPECT_EQ(writer.free_space(), 10u);
  EXPECT_TRUE(writer.write(counting(0, 6)));
  EXPECT_FALSE(writer.write(counting(6, 5)));  // one too many: nothing goes in
  EXPECT_EQ(writer.free_space(), 4u);
  EXPECT_EQ(reader.waiting(), 6u);

  std::vector<float> out(7, -1.0f);
  EXPECT_FALSE(reader.read(out));  // one more than waits: nothing comes out
  EXPECT_EQ(out, std::vector<float>(7, -1.0f));
  EXPECT_EQ(reader.waiting(), 6u);

  out.resize(4);
  ASSERT_TRUE(reader.read(out));
  EXPECT_EQ(out, counting(0, 4));
  EXPECT_EQ(writer.free_space(), 8u);
  // Two samples are left after the read, and these eight fill the ring to ten. The write runs from
  // position 6 to 14, past the end of the storage.
  EXPECT_TRUE(writer.write(counting(6, 8)));  // exactly full, across the wrap
  EXPECT_EQ(writer.free_space(), 0u);
  EXPECT_EQ(reader.waiting(), 10u);

  out.resize(10);
  ASSERT_TRUE(reader.read(out));
  EXPECT_EQ(out, counting(4, 10));  // read back across the wrap
  EXPECT_EQ(reader.waiting(), 0u);
}

TEST(SampleRing, SkipsAtMostWhatWaits) {
  auto [writer, reader] = make_sample_ring(8);
  ASSERT_TRUE(writer.write(counting(0, 5)));
  reader.skip(3);
  EXPECT_EQ(reader.waiting(), 2u);
  EXPECT_EQ(writer.free_space(), 6u);
  reader.skip(100);
  EXPECT_EQ(reader.waiting(), 0u);
  EXPECT_EQ(writer.free_space(), 8u);
  ASSERT_TRUE(writer.write(counting(5, 2)));
  std::vector<float> out(2);
  ASSERT_TRUE(reader.read(out));
  EXPECT_EQ(out, counting(5, 2));
}

TEST(SampleRing, AReaderRebuiltFromItsPositionsGoesOnWhereItWas) {
  auto [writer, reader] = make_sample_ring(6);
  ASSERT_TRUE(writer.write(counting(0, 4)));
  std::vector<float> out(3);
  ASSERT_TRUE(reader.read(out));
  SampleRingReader again(reader.ring(), reader.cursor());
  // The old reader is dropped so that one reader remains. The new one starts at position 3, with
  // one sample waiting, and the next write brings that to five.
  reader = {};
  ASSERT_TRUE(writer.write(counting(4, 4)));
  out.resize(5);
  ASSERT_TRUE(again.read(out));
  EXPECT_EQ(out, counting(3, 5));
}

TEST(SampleRing, TheLastEndToGoFreesTheRing) {
  auto [writer, reader] = make_sample_ring(4);
  // A weak pointer watches the ring without keeping it alive.
  const std::weak_ptr<SampleRing> watch = reader.ring();
  writer = {};
  EXPECT_FALSE(watch.expired());
  reader = {};
  EXPECT_TRUE(watch.expired());
}

TEST(SampleRing, KeepsTheSharedPositionsOnLinesOfTheirOwn) {
  // Positions that two threads write would slow each other down if they shared a cache line; 128
  // bytes apart they do not.
  EXPECT_GE(sizeof(SampleRing), 3 * 128u);
  EXPECT_EQ(alignof(SampleRing), 128u);
}

// A producer and a consumer on two threads, in blocks of uneven lengths that do
// not divide the capacity: every sample arrives once and in order.
TEST(SampleRing, CarriesEverySampleInOrderBetweenTwoThreads) {
  auto [writer, reader] = make_sample_ring(1000);
  constexpr std::size_t kTotal = 400000;
  constexpr std::size_t kPeriod = 4096;  // sample n carries n % kPeriod, exact in f32
  std::thread producer([&writer = writer] {
    std::vector<float> block;
    std::size_t next = 0;
    std::size_t length = 1;
    while (next < kTotal) {
      block.resize(std::min(length, kTotal - next));
      for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<float>((next + i) % kPeriod);
      }
      // A refused write changes neither the position nor the length, so the same block is built
      // and tried again. Lengths stay at 109 or below, so each block fits once the reader has made
      // room.
      if (writer.write(block)) {
        next += block.size();
        length = length % 97 + 13;
      }
    }
  });
  std::size_t received = 0;
  std::size_t out_of_order = 0;
  std::vector<float> out;
  while (received < kTotal) {
    // This thread alone takes samples out, so the number waiting cannot shrink before the read.
    out.resize(std::min<std::size_t>(reader.waiting(), 301));
    if (out.empty() || !reader.read(out)) continue;
    for (const float sample : out) {
      out_of_order += sample == static_cast<float>(received % kPeriod) ? 0 : 1;
      ++received;
    }
  }
  // The loop above ends once all samples have arrived, so the producer has nothing left to write
  // and the join returns.
  producer.join();
  EXPECT_EQ(out_of_order, 0u);
  EXPECT_EQ(reader.waiting(), 0u);
}

}  // namespace
}  // namespace sound_app::engine
