#pragma once

// Counts calls into the allocator, locks, waits and writes made by the current
// thread while a guard is raised, for the tests that prove real-time code makes
// none. A test program links call_counter.cpp and replaced_new_delete.cpp,
// which replace the C++ runtime's operator new and delete over counted_new and
// counted_delete. Outside the sanitizer tree call_counter.cpp also replaces the
// C library's allocator, lock, wait and write calls for the whole program; in
// it AddressSanitizer owns those, so only operator new and delete are counted.

#include <cstddef>
#include <string>

namespace base::testing::realtime {

enum class Call : std::size_t {
  Malloc,
  Free,
  Calloc,
  Realloc,
  AlignedAlloc,
  OperatorNew,
  OperatorDelete,
  MutexLock,
  ConditionWait,
  SemaphoreWait,
  Write,
  Count,
};

// Raises the guard for the current thread for as long as it lives.
class ForbiddenCallGuard {
 public:
  ForbiddenCallGuard();
  ~ForbiddenCallGuard();
  ForbiddenCallGuard(const ForbiddenCallGuard&) = delete;
  ForbiddenCallGuard& operator=(const ForbiddenCallGuard&) = delete;
};

void reset_counts();
std::size_t total_count();
// "malloc 2, operator new 1" for the calls counted so far; empty when none.
std::string describe_counts();

// Counts one operator new and returns `size` bytes (at least one) aligned to
// `alignment` (0: the default), or null when there is no memory.
void* counted_new(std::size_t size, std::size_t alignment);
// Counts one operator delete and frees `pointer`.
void counted_delete(void* pointer);

}  // namespace base::testing::realtime
