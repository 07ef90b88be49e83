#pragma once

// Counts calls into the allocator, locks, waits and writes made by the current
// thread while a guard is raised. The definitions in call_counter.cpp replace
// the C library's own for the whole test program, so they only build outside
// the sanitizer tree (ASan owns malloc there); replaced_new_delete.cpp replaces
// the C++ runtime's operator new and delete over counted_new and counted_delete.

#include <cstddef>
#include <string>

namespace sound_app::dsp::realtime {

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

}  // namespace sound_app::dsp::realtime
