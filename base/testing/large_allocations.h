#pragma once

// Watches the allocations of a whole test program through operator new: those of at least a
// given size, on any thread, are counted while a watch lives, and refused when it says so. A
// program links large_allocations.cpp with base/testing/replaced_new_delete.cpp.

#include <cstddef>

namespace base::testing {

class LargeAllocations {
 public:
  enum class Then { Allocate, Refuse };

  // From now on counts each allocation of `bytes` or more; refused ones fail as the system's
  // would (operator new throws std::bad_alloc).
  explicit LargeAllocations(std::size_t bytes, Then then = Then::Allocate);
  ~LargeAllocations();
  LargeAllocations(const LargeAllocations&) = delete;
  LargeAllocations& operator=(const LargeAllocations&) = delete;

  // The allocations of the watched size asked for so far.
  std::size_t count() const;
};

}  // namespace base::testing
