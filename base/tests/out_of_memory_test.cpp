/*
 * Checks the two guards against allocations that cannot succeed. unless_out_of_memory runs a
 * callable and passes its result on, value or error alike, but turns an allocation exception into
 * what the second callable returns. try_reserve reports the same kind of failure as false.
 */
#include "base/out_of_memory.h"

#include <gtest/gtest.h>

#include <string>

namespace base {
namespace {

TEST(OutOfMemory, AllocationFailuresBecomeTheErrorValue) {
  const auto out_of_memory = [] { return std::string(kDoesNotFitInMemory); };
  using Result = std::expected<int, std::string>;
  EXPECT_EQ(unless_out_of_memory([] { return Result(3); }, out_of_memory), Result(3));
  EXPECT_EQ(unless_out_of_memory([] { return Result(std::unexpect, "its own"); }, out_of_memory),
            Result(std::unexpect, "its own"));
  EXPECT_EQ(unless_out_of_memory([]() -> Result { throw std::bad_alloc(); }, out_of_memory),
            Result(std::unexpect, "does not fit in memory"));
  // Reserving more than max_size() throws std::length_error and not std::bad_alloc, so this covers
  // the second kind of exception.
  EXPECT_EQ(unless_out_of_memory(
                [] {
                  std::vector<double> huge;
                  huge.reserve(huge.max_size() + 1);
                  return Result(0);
                },
                out_of_memory),
            Result(std::unexpect, "does not fit in memory"));
}

TEST(OutOfMemory, TryReserveRefusesWhatAVectorCannotHold) {
  std::vector<float> samples;
  // The refused request leaves the vector usable, as the next reserve on it shows.
  EXPECT_FALSE(try_reserve(samples, samples.max_size() + 1));
  EXPECT_TRUE(try_reserve(samples, 1000));
  EXPECT_GE(samples.capacity(), 1000u);
}

}  // namespace
}  // namespace base
