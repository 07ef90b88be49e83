#pragma once

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <cstddef>

namespace sound_app::dsp {

// Runs body(i) for every i < count on the data-parallel pool, each index a task of its own
// (fixed partitioning). The split of the work never depends on the number of threads, so
// a body that writes only its own index gives the same results on 1 thread as on 8.
template <typename Body>
void for_each_task(std::size_t count, const Body& body) {
  tbb::parallel_for(
      tbb::blocked_range<std::size_t>(0, count, 1),
      [&body](const tbb::blocked_range<std::size_t>& range) {
        for (std::size_t i = range.begin(); i != range.end(); ++i) body(i);
      },
      tbb::simple_partitioner());
}

// The number of fixed-size pieces of `grain` items that cover `count` items.
constexpr std::size_t piece_count(std::size_t count, std::size_t grain) {
  return (count + grain - 1) / grain;
}

}  // namespace sound_app::dsp
