/*
 * Compares each size that operator new asks for with a threshold in process-wide atomics, counts
 * the large ones and answers null to them when told to refuse; it defines the same counted_new and
 * counted_delete as call_counter.cpp, so a program links one or the other.
 */
#include "base/testing/large_allocations.h"

#include <atomic>
#include <cstdlib>

#include "base/testing/call_counter.h"

namespace base::testing {
namespace {

// 0 while no watch lives.
constinit std::atomic<std::size_t> watched_bytes{0};
constinit std::atomic<bool> refusing{false};
constinit std::atomic<std::size_t> watched_count{0};

}  // namespace

LargeAllocations::LargeAllocations(std::size_t bytes, Then then) {
  watched_count.store(0);
  refusing.store(then == Then::Refuse);
  // A nonzero threshold switches the watch on, so it is stored after the count and the mode.
  watched_bytes.store(bytes);
}

LargeAllocations::~LargeAllocations() {
  watched_bytes.store(0);
  refusing.store(false);
}

std::size_t LargeAllocations::count() const { return watched_count.load(); }

}  // namespace base::testing

namespace base::testing::realtime {

void* counted_new(std::size_t size, std::size_t alignment) {
  const std::size_t watched = watched_bytes.load(std::memory_order_relaxed);
  if (watched > 0 && size >= watched) {
    watched_count.fetch_add(1, std::memory_order_relaxed);
    if (refusing.load(std::memory_order_relaxed)) return nullptr;
  }
  if (size == 0) size = 1;
  return alignment == 0 ? std::malloc(size) : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void counted_delete(void* pointer) { std::free(pointer); }

}  // namespace base::testing::realtime
